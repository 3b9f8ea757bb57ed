/*
 * Records the markup faults of one stretch of text as compact bytes and writes them out later as
 * report lines. readTag reads a tag and counts its faults with checkTag. A faulty tag is stored as
 * its line increase, a 'T' and its raw bytes, while strayClose stores or extends an 'S' count of
 * closing signs on one line. write decodes the records in stored order and checks each stored tag
 * again, this time with the trace, so the messages are worded only in checkTag.
 */
#include "segmentation/TagFaults.h"

#include <cstring>

namespace morvix::segm {

namespace {

constexpr size_t kMaxPart = 126; // characters of a key or value the segmentation keeps

// The part of a closed tag between `from` and `to` (excluded): does it hold a control
// character, and is it empty once its blanks are removed?
struct PartCheck {
    bool control = false;
    bool empty = true;
    size_t kept = 0; // characters other than blanks
};

// Any byte below 32 counts as a control, and only ' ' counts as a blank, so a tab both marks a
// control and is kept.
PartCheck checkPart(const std::string &tag, size_t from, size_t to) {
    PartCheck r;
    for (size_t i = from; i < to; ++i) {
        auto c = static_cast<unsigned char>(tag[i]);
        if (c < 32)
            r.control = true;
        if (c != ' ') {
            r.empty = false;
            ++r.kept;
        }
    }
    return r;
}

} // namespace

void TagFaults::clear() {
    m_records.clear();
    m_lastLine = 0;
    m_strayRun = 0;
    m_errors = 0;
    m_lines = 0;
    m_lastFaulty = m_openAtEnd = false;
}

// Index 0 is taken as the tag's '<'. A tag may gather several faults, each counted once and, when
// a trace is given, reported with the line and the whole tag.
int32_t TagFaults::checkTag(const std::string &tag, int64_t line64, Trace *trace) {
    const auto line = static_cast<long long>(line64);
    const char *text = tag.c_str();
    const size_t len = tag.size();
    auto at = [&](size_t i) -> char { return i < len ? tag[i] : '\0'; };
    const bool closed = len > 0 && tag.back() == '>';
    int32_t errors = 0;
    auto fault = [&](const char *format) {
        ++errors;
        if (trace)
            trace->append(format, line, text);
    };
    size_t eq = 0;
    if (!closed) {
        fault("\nL%5lld Clé incorrecte \t\t\t\t\t\t\t\t: %s");
    } else {
        eq = tag.find('=');
        if (eq == std::string::npos) {
            fault("\nL%5lld Clé incorrecte (pas d'=)\t\t\t\t\t: %s");
            eq = 0;
        }
    }
    // Key part: a blank may only stand just before the '='.
    size_t i = 0;
    // Example "<a b=c>": the scan stops at the blank at 2 and skips to 3, and 3 differs from eq 4,
    // so this is a fault; "<ab =c>" reaches 4 and passes.
    while (i != eq && at(i) != ' ' && i < len)
        ++i;
    while (at(i) == ' ')
        ++i;
    if (i != eq)
        fault("\nL%5lld Clé incorrecte (espace dans type) \t\t: %s");
    if (at(eq + 1) == '>')
        fault("\nL%5lld Clé incorrecte (pas de contenu) \t\t: %s");
    // Value part: blanks allowed just after '=' and just before the last character.
    const size_t last = len - 1;
    i = eq + 1;
    while (at(i) == ' ')
        ++i;
    // Example "<k=a b>" (eq 2, last 6): the word stops at the blank at 4, the skip reaches 'b' at
    // 5, and 5 differs from 6, so this is a fault.
    while (i < last && at(i) != ' ')
        ++i;
    while (at(i) == ' ')
        ++i;
    if (i != last)
        fault("\nL%5lld Clé incorrecte (espace dans contenu)  : %s");
    // A tag that passes the checks above may still hold a part the base files could not
    // keep: a control character (tab, line feed...) or a part empty once its blanks go.
    if (errors == 0 && closed && eq > 0) {
        PartCheck key = checkPart(tag, 1, eq);
        // The key leaves out the '<' at 0, and the value leaves out the '>' at last.
        PartCheck value = checkPart(tag, eq + 1, last);
        if (key.control || value.control)
            fault("\nL%5lld Clé incorrecte (caractère de contrôle) \t: %s");
        if (key.empty || value.empty)
            fault("\nL%5lld Clé incorrecte (type ou contenu vide) \t: %s");
        if (key.kept > kMaxPart || value.kept > kMaxPart)
            fault("\nL%5lld Clé incorrecte (plus de 126 caractères) \t: %s");
    }
    return errors;
}

const unsigned char *TagFaults::readTag(const unsigned char *p, const unsigned char *last,
                                        bool atEnd, int64_t &line) {
    m_tag.assign(1, '<');
    ++p;
    bool open = true;
    while (m_tag.size() < kMaxTag) {
        if (p == last)
            break;
        int d = *p++;
        if (d == '\r' && p != last && *p == '\n')
            d = *p++;
        // A cutting '<' is kept in m_tag too, so the tag does not end with '>' and checkTag
        // reports it as not closed.
        m_tag.push_back(static_cast<char>(d));
        if (d == '\n')
            ++line;
        if (d == '>') {
            open = false;
            break;
        }
        if (d == '<') {
            --p; // the next tag starts there
            open = false;
            break;
        }
    }
    m_lastFaulty = false;
    // The bytes end inside a tag but the text goes on, so the tag is left unchecked and
    // unrecorded.
    if (open && p == last && !atEnd) {
        m_openAtEnd = true;
        return p;
    }
    // Faults are only counted here; the raw tag is stored, and write checks it again to word the
    // messages.
    const int32_t errors = checkTag(m_tag, line, nullptr);
    if (errors > 0) {
        m_lastFaulty = true;
        m_errors += errors;
        putLine(line);
        m_records.push_back('T');
        putNumber(m_tag.size());
        m_records.append(m_tag);
    }
    return p;
}

void TagFaults::strayClose(int64_t line) {
    // m_strayRun is nonzero only while the last record is a stray run, since putLine resets it and
    // its offset is at least 2 (a line byte and the 'S').
    if (m_strayRun != 0 && line == m_lastLine) {
        uint32_t n;
        std::memcpy(&n, m_records.data() + m_strayRun, 4);
        // A count at UINT32_MAX is left full, and a new run starts on the same line with a line
        // increase of 0.
        if (n < UINT32_MAX) {
            ++n;
            std::memcpy(m_records.data() + m_strayRun, &n, 4);
            return;
        }
    }
    putLine(line);
    m_records.push_back('S');
    m_strayRun = m_records.size();
    const uint32_t one = 1;
    m_records.append(reinterpret_cast<const char *>(&one), 4);
}

// Seven bits at a time, low bits first, with the high bit set while more bytes follow: 300 gives
// 0xAC then 0x02.
void TagFaults::putNumber(uint64_t v) {
    while (v >= 0x80) {
        m_records.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    m_records.push_back(static_cast<char>(v));
}

void TagFaults::putLine(int64_t line) {
    putNumber(static_cast<uint64_t>(line - m_lastLine));
    m_lastLine = line;
    m_strayRun = 0;
}

void TagFaults::write(Trace &trace, int64_t linesBefore) const {
    const char *p = m_records.data();
    const char *end = p + m_records.size();
    auto number = [&p]() {
        uint64_t v = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(*p++);
            v |= uint64_t{b & 0x7Fu} << shift;
            if (b < 0x80)
                return v;
        }
    };
    int64_t line = linesBefore;
    std::string tag;
    while (p < end) {
        line += static_cast<int64_t>(number());
        if (*p++ == 'S') {
            uint32_t n;
            std::memcpy(&n, p, 4);
            p += 4;
            for (uint32_t k = 0; k < n; ++k)
                trace.append("\nL%5lld Clé incorrecte \t\t\t\t\t\t\t\t: Mauvais emplacement de "
                             "balise de fermeture",
                             static_cast<long long>(line));
        } else {
            const auto n = static_cast<size_t>(number());
            tag.assign(p, n);
            p += n;
            checkTag(tag, line, &trace);
        }
    }
}

} // namespace morvix::segm
