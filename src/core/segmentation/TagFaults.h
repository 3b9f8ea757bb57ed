// The faults of the «<key=value>» markup in one stretch of text, as the verification reads
// it: tags read up to their '>', the next '<' or 250 characters, closing signs outside any
// tag. Each stretch (a chunk of the scan, or the whole text) keeps its own faults with lines
// counted from its start; the report writes them in text order with the lines before added.
#pragma once

#include "util/Trace.h"

#include <cstdint>
#include <string>

namespace morvix::segm {

class TagFaults {
  public:
    static constexpr size_t kMaxTag = 250;

    void clear();

    // Reads the tag whose '<' is at `p`, with a CR LF pair read as one line feed, from bytes
    // that end at `last`; `line` (from 1) is the line of the '<' and becomes that of the
    // tag's end. Returns where the text goes on: after the tag, or at a '<' that cut it.
    // `atEnd` tells whether `last` ends the text: otherwise a tag still open there sets
    // openAtEnd() and is not checked.
    const unsigned char *readTag(const unsigned char *p, const unsigned char *last, bool atEnd,
                                 int64_t &line);
    // A closing sign outside any tag (reported, not counted as an error).
    void strayClose(int64_t line);

    // True when the last tag read had errors.
    bool lastFaulty() const { return m_lastFaulty; }
    bool openAtEnd() const { return m_openAtEnd; }
    int32_t errors() const { return m_errors; }
    // Line ends of the stretch, set by its reader once it is read through.
    int64_t lines() const { return m_lines; }
    void setLines(int64_t n) { m_lines = n; }

    // Writes the report lines into `trace`, lines shifted by `linesBefore`.
    void write(Trace &trace, int64_t linesBefore) const;

    // The errors of one tag as read (ending with '>' when closed); each is reported into
    // `trace` when given.
    static int32_t checkTag(const std::string &tag, int64_t line, Trace *trace);

  private:
    void putNumber(uint64_t v);
    void putLine(int64_t line);

    // The report as records, a few bytes each (a text of nothing but faults stays within a
    // small multiple of its size): the line's increase, then 'S' and a count of closing
    // signs on that line, or 'T', the tag's length and its bytes.
    std::string m_records;
    int64_t m_lastLine = 0;
    size_t m_strayRun = 0; // offset of the 4-byte count of the last stray run, or 0
    std::string m_tag;
    int32_t m_errors = 0;
    int64_t m_lines = 0;
    bool m_lastFaulty = false;
    bool m_openAtEnd = false;
};

} // namespace morvix::segm
