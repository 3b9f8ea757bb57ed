#include "segmentation/ChunkScanner.h"

#include "segmentation/ByteClasses.h"
#include "util/BinaryIO.h"
#include "util/SafeFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace morvix::segm {

namespace {

// Input of the scan: raw bytes of a range of the text, refilled so that a whole form is
// always in view; a CR is turned into a line feed as it is read when CRs end the lines.
class ScanBuffer {
  public:
    // More than the longest form, and than the longest tag the verification reads (CR LF
    // pairs included).
    static constexpr size_t kLook = 2 * TagFaults::kMaxTag + 16;
    static constexpr size_t kPad = 64; // readable bytes past the data (hash, form copies)

    // `counted`: the bytes read add to the settings' progress.
    ScanBuffer(int fd, int64_t begin, int64_t end, const ScanSettings &settings,
               bool counted = true)
        : m_fd(fd), m_next(begin), m_stop(end), m_settings(settings),
          m_progress(counted ? settings.progress : nullptr) {
        m_buf.resize((size_t{1} << 20) + kLook + kPad);
        pos = last = m_buf.data();
    }

    // Makes at least kLook bytes available unless the range ends first.
    void refill() {
        if (m_eof || static_cast<size_t>(last - pos) >= kLook)
            return;
        const size_t left = static_cast<size_t>(last - pos);
        std::memmove(m_buf.data(), pos, left);
        pos = m_buf.data();
        last = pos + left;
        while (!m_eof && static_cast<size_t>(last - pos) < kLook) {
            size_t room = m_buf.size() - kPad - static_cast<size_t>(last - m_buf.data());
            if (m_stop >= 0)
                room = static_cast<size_t>(
                    std::min<int64_t>(static_cast<int64_t>(room), m_stop - m_next));
            if (Annulee(m_settings.annulation)) {
                cancelled = true;
                room = 0;
            }
            const int64_t n =
                room == 0 ? 0 : readAt(m_fd, const_cast<unsigned char *>(last), room, m_next);
            if (n < 0)
                failed = true;
            if (n <= 0) {
                m_eof = true;
                break;
            }
            if (m_settings.crLines)
                std::replace(const_cast<unsigned char *>(last),
                             const_cast<unsigned char *>(last) + n,
                             static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n'));
            if (m_progress)
                m_progress->fetch_add(n, std::memory_order_relaxed);
            m_next += n;
            last += n;
        }
        // hashGraphy and the form copies read a little past the data.
        std::memset(const_cast<unsigned char *>(last), 0, kPad);
    }
    // False once the range is read through; refills first when fewer than kLook bytes are
    // in view.
    bool more() {
        if (static_cast<size_t>(last - pos) >= kLook)
            return true;
        refill();
        return pos != last;
    }
    // Next byte with a CR LF pair read as one line feed, or -1 at the end of the range.
    int getFolded() {
        refill();
        if (pos == last)
            return -1;
        int c = *pos++;
        if (c == '\r') {
            refill();
            if (pos != last && *pos == '\n')
                c = *pos++;
        }
        return c;
    }

    // True when the bytes up to `last` end the text.
    bool atTextEnd() const { return m_eof && m_stop < 0; }

    const unsigned char *pos = nullptr;
    const unsigned char *last = nullptr;
    bool failed = false;
    bool cancelled = false;

  private:
    int m_fd;
    int64_t m_next;
    int64_t m_stop;
    const ScanSettings &m_settings;
    std::atomic<int64_t> *m_progress;
    std::vector<unsigned char> m_buf;
    bool m_eof = false;
};

// The items read but not yet written, in text order: forms still to look up (code -1) and
// the codes of the others.
class ItemQueue {
  public:
    struct Item {
        unsigned char bytes[ScanBuffer::kPad]; // a form, with readable bytes past it
        uint32_t hash;
        int32_t code;
        uint8_t n;
    };
    static constexpr size_t kDepth = 16;

    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == kDepth; }
    size_t size() const { return m_count; }
    Item &front() { return m_items[m_head]; }
    Item &back() { return m_items[(m_head + m_count - 1) % kDepth]; }
    void popFront() {
        m_head = (m_head + 1) % kDepth;
        --m_count;
    }
    Item &pushBack() { return m_items[(m_head + m_count++) % kDepth]; }

  private:
    std::array<Item, kDepth> m_items;
    size_t m_head = 0;
    size_t m_count = 0;
};

// The items of a scan on their way to the table and the scratch file. Items wait in a short
// queue: a form is looked up only once several more items have been read, its table entry
// prefetched when it was read, so that the memory latencies of the look-ups overlap each
// other and the scan. Every item goes through the queue, which keeps the text's order; it is
// emptied before a tag (its parts are looked up at once) and at the end.
struct ItemSink {
    ArticleTable &table;
    Int32Writer &txn;
    int64_t &items;
    int64_t &occurrences;
    ItemQueue queue;

    bool pop() {
        ItemQueue::Item &item = queue.front();
        int32_t code = item.code;
        if (code < 0) {
            code = table.lookUp('0', item.bytes, item.n, item.hash);
            if (code < 0)
                return false;
            ++occurrences;
        }
        queue.popFront();
        txn.put(code);
        ++items;
        return true;
    }
    // Empties the queue, but for a last form still unread past when `keepLastForm`.
    bool drain(bool keepLastForm = false) {
        const size_t keep = keepLastForm && !queue.empty() && queue.back().code < 0 ? 1 : 0;
        while (queue.size() > keep)
            if (!pop())
                return false;
        return true;
    }
    ItemQueue::Item *push() {
        if (queue.full() && !pop())
            return nullptr;
        return &queue.pushBack();
    }
    bool pushCode(int32_t code) {
        ItemQueue::Item *item = push();
        if (item)
            item->code = code;
        return item != nullptr;
    }
    // A form of `n` bytes at `s`, with readable bytes past it, copied: a refill may move it.
    bool pushForm(const unsigned char *s, size_t n) {
        const uint32_t h = hashGraphy('0', s, n);
        table.prefetch(h);
        ItemQueue::Item *item = push();
        if (!item)
            return false;
        std::memcpy(item->bytes, s, sizeof item->bytes); // fixed size: no call
        item->n = static_cast<uint8_t>(n);
        item->hash = h;
        item->code = -1;
        return true;
    }
};

// Bytes in view from which scanBlocks() goes on: its stretch, the block past it, the longest
// form past that and what a refill keeps in view, so that it never reads where the byte
// loop would have refilled first.
constexpr size_t kStretchBlocks = 16;
constexpr size_t kBlocksInView = ByteClasses::kBlock * (kStretchBlocks + 2) + ScanBuffer::kLook;

enum class BlockExit { InView, Tag, Overflow };

inline unsigned lowestBit(uint64_t v) { return static_cast<unsigned>(__builtin_ctzll(v)); }

// What the items of their own add up to besides their codes.
struct OtherCounts {
    int64_t &lineEnds;
    std::array<int64_t, 256> &punctuation;
    TagFaults &faults;
    bool verifying;
};

// Scans from in.pos, a stretch of 64-byte blocks at a time, while enough bytes are in view:
// forms are the runs of word characters (cut every 59 bytes), each other byte but a blank is
// an item of its own (counted in `counts` as the byte-by-byte scan counts it). Stops after a
// '<' (Tag, in.pos past it), or with in.pos at an item boundary once fewer bytes are in view
// (InView). The items of a stretch are all read, then its forms hashed and their table slots
// prefetched, before the first is looked up; the queue is empty at both ends.
[[gnu::always_inline]] inline BlockExit scanBlocks(ScanBuffer &in, const ByteClasses &classes,
                                                   const bool *word, ItemSink &sink,
                                                   OtherCounts counts) {
    constexpr size_t kBlock = ByteClasses::kBlock;
    constexpr size_t kMaxItems = kStretchBlocks * kBlock + 1;
    if (!sink.drain())
        return BlockExit::Overflow;
    struct Form {
        const unsigned char *s;
        uint32_t hash;
        uint32_t n;
    };
    // The stretch's forms, and for each its place among the items. Every item is written
    // without a branch on its kind (they mix unpredictably); a form's place is then kept.
    Form forms[kMaxItems];
    uint32_t place[kMaxItems];
    int32_t codes[kMaxItems];
    uint64_t w[kStretchBlocks + 1];
    uint64_t o[kStretchBlocks + 1];
    ArticleTable &table = sink.table;
    int64_t lineEnds = counts.lineEnds;
    const unsigned char *base = in.pos;
    // carry: the byte before the block is a word character of a form already taken;
    // forced: the form starts (after a cut) that the masks do not show.
    uint64_t carry = 0;
    uint64_t forced = 0;
    BlockExit exit = BlockExit::InView;
    while (exit == BlockExit::InView && static_cast<size_t>(in.last - base) >= kBlocksInView) {
        classes.classify(base, kStretchBlocks + 1, w, o);
        size_t count = 0;
        size_t formCount = 0;
        for (size_t k = 0; k < kStretchBlocks && exit == BlockExit::InView; ++k) {
            const uint64_t wk = w[k];
            uint64_t starts = (wk & ~((wk << 1) | carry)) | o[k] | forced;
            forced = 0;
            carry = wk >> 63;
            const unsigned char *block = base + k * kBlock;
            while (starts != 0) {
                const unsigned i = lowestBit(starts);
                starts &= starts - 1;
                const unsigned char *p = block + i;
                const unsigned char c = *p;
                // '<', '>' and line feeds are never word characters.
                if (c == '<') {
                    in.pos = p + 1;
                    exit = BlockExit::Tag;
                    break;
                }
                const auto isWord = static_cast<size_t>((wk >> i) & 1);
                // 0 for a byte that is not a word character.
                const uint64_t rest = ~wk >> i;
                const uint64_t next = ~w[k + 1];
                size_t n = rest != 0 ? lowestBit(rest)
                                     : kBlock - i + (next != 0 ? lowestBit(next) : kBlock);
                if (n > kMaxForme) {
                    n = kMaxForme;
                    const size_t j = i + kMaxForme;
                    if (j < kBlock)
                        starts |= uint64_t{1} << j;
                    else
                        forced = uint64_t{1} << (j - kBlock);
                }
                if (c == '>' && counts.verifying)
                    counts.faults.strayClose(lineEnds + 1);
                const bool lineEnd = c == '\n';
                lineEnds += static_cast<int64_t>(lineEnd);
                counts.punctuation[c] += static_cast<int64_t>(!isWord && !lineEnd);
                codes[count] = isWord != 0 ? 0 : lineEnd ? kCodeFinLigne : kBaseDelim - c;
                forms[formCount] = {p, 0, static_cast<uint32_t>(n)};
                place[formCount] = static_cast<uint32_t>(count);
                formCount += isWord;
                ++count;
            }
        }
        for (size_t j = 0; j < formCount; ++j) {
            forms[j].hash = hashGraphy('0', forms[j].s, forms[j].n);
            table.prefetch(forms[j].hash);
        }
        for (size_t j = 0; j < formCount; ++j) {
            const int32_t code = table.lookUp('0', forms[j].s, forms[j].n, forms[j].hash);
            if (code < 0) {
                sink.txn.put(codes, place[j]);
                counts.lineEnds = lineEnds;
                return BlockExit::Overflow;
            }
            codes[place[j]] = code;
        }
        sink.txn.put(codes, count);
        sink.occurrences += static_cast<int64_t>(formCount);
        sink.items += static_cast<int64_t>(count);
        base += kStretchBlocks * kBlock;
    }
    counts.lineEnds = lineEnds;
    if (exit == BlockExit::Tag)
        return exit;
    if (forced != 0) {
        in.pos = base + lowestBit(forced);
    } else {
        const unsigned char *p = base;
        if (carry != 0)
            while (word[*p])
                ++p;
        in.pos = p;
    }
    return BlockExit::InView;
}

BlockExit scanBlocksPortable(ScanBuffer &in, const ByteClasses &classes, const bool *word,
                             ItemSink &sink, OtherCounts counts) {
    return scanBlocks(in, classes, word, sink, counts);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVIX_TARGET_BMI __attribute__((target("avx2,bmi,bmi2")))
#else
#define MORVIX_TARGET_BMI
#endif

// The same with the bit instructions that come with AVX2 (shifts by a register, lowest bit).
MORVIX_TARGET_BMI BlockExit scanBlocksBmi(ScanBuffer &in, const ByteClasses &classes,
                                          const bool *word, ItemSink &sink, OtherCounts counts) {
    return scanBlocks(in, classes, word, sink, counts);
}

#undef MORVIX_TARGET_BMI

// Reads the tags of the rest of the buffer, `lineEnds` counted so far, as the verification
// does: line feeds, closing signs outside tags and tags.
void verifyRest(ScanBuffer &in, int64_t lineEnds, TagFaults &faults) {
    while (true) {
        if (!in.more())
            break;
        const unsigned char c = *in.pos++;
        if (c == '\n') {
            ++lineEnds;
        } else if (c == '>') {
            faults.strayClose(lineEnds + 1);
        } else if (c == '<') {
            int64_t line = lineEnds + 1;
            in.pos = faults.readTag(in.pos - 1, in.last, in.atTextEnd(), line);
            lineEnds = line - 1;
            if (faults.openAtEnd())
                break;
        }
    }
    faults.setLines(lineEnds);
}

} // namespace

ScanStatus ChunkScanner::verify(int fd, int64_t begin, int64_t end) {
    return verifyRange(fd, begin, end, true);
}

ScanStatus ChunkScanner::verifyRange(int fd, int64_t begin, int64_t end, bool counted) {
    m_faults.clear();
    ScanBuffer in(fd, begin, end, m_settings, counted);
    verifyRest(in, 0, m_faults);
    if (in.cancelled)
        return ScanStatus::Cancelled;
    return in.failed ? ScanStatus::ReadError : ScanStatus::Ok;
}

// The distinct articles a range of text is likely to hold: its vocabulary grows about as the
// square root of its length (16 √bytes is above what novels and speeches give).
int32_t ChunkScanner::expectedArticles(int fd, int64_t begin, int64_t end) {
    struct stat st {};
    if (end < 0)
        end = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : begin;
    const double bytes = static_cast<double>(std::max<int64_t>(end - begin, 0));
    return static_cast<int32_t>(std::min(16.0 * std::sqrt(bytes), double{INT32_MAX / 4}));
}

ScanStatus ChunkScanner::scan(int fd, int64_t begin, int64_t end, int scratchFd) {
    m_faults.clear();
    const ScanStatus status = scanRange(fd, begin, end, scratchFd);
    switch (status) {
    case ScanStatus::Overflow:
    case ScanStatus::TagTooLong:
    case ScanStatus::WriteError:
        // The scan stopped short: the verification still reads the whole chunk.
        if (m_settings.verify)
            if (const ScanStatus v = verifyRange(fd, begin, end, false); v != ScanStatus::Ok)
                return v;
        return status;
    case ScanStatus::Ok:
    case ScanStatus::OpenTagAtEnd:
        m_faults.setLines(m_lineEnds);
        return status;
    default:
        return status;
    }
}

ScanStatus ChunkScanner::scanRange(int fd, int64_t begin, int64_t end, int scratchFd) {
    m_table.reset(m_settings.maxart, m_settings.poolLimit, expectedArticles(fd, begin, end));
    m_punct.fill(0);
    m_items = m_occurrences = m_lineEnds = m_errorLine = 0;
    Int32Writer txn;
    if (!txn.adopt(scratchFd))
        return ScanStatus::WriteError;
    ScanBuffer in(fd, begin, end, m_settings);
    const ByteClasses classes(m_settings.word, m_settings.blank);

    // Outside tags a CR is ignored like any control character, so the raw bytes give the
    // same items as the text read with CR LF folded; tags are read folded.
    unsigned char tag[kMaxPartieBalise + 8] = {};
    const bool *word = m_settings.word.data();
    const bool *blank = m_settings.blank.data();
    const bool verifying = m_settings.verify;
    ItemSink sink{m_table, txn, m_items, m_occurrences, {}};
    // The code of a line feed or of a delimiter other than '<', counted.
    auto other = [&](unsigned char c) -> int32_t {
        if (c == '\n') {
            ++m_lineEnds;
            return kCodeFinLigne;
        }
        if (c == '>' && verifying)
            m_faults.strayClose(m_lineEnds + 1);
        ++m_punct[c];
        return kBaseDelim - c;
    };
    const bool blocks = m_settings.blocks;
    const bool bmi = ByteClasses::path() == ClassifyPath::Avx2;
    while (true) {
        bool atTag = false;
        if (blocks && static_cast<size_t>(in.last - in.pos) >= kBlocksInView) {
            const OtherCounts counts{m_lineEnds, m_punct, m_faults, verifying};
            const BlockExit exit = bmi ? scanBlocksBmi(in, classes, word, sink, counts)
                                       : scanBlocksPortable(in, classes, word, sink, counts);
            if (exit == BlockExit::Overflow)
                return ScanStatus::Overflow;
            atTag = exit == BlockExit::Tag;
        }
        if (!atTag) {
            // Byte by byte near the end of what is in view.
            if (!in.more())
                break;
            const unsigned char c = *in.pos++;
            if (word[c]) {
                const unsigned char *start = in.pos - 1;
                const unsigned char *limit = std::min(in.last, start + kMaxForme);
                const unsigned char *q = in.pos;
                while (q < limit && word[*q])
                    ++q;
                in.pos = q;
                if (!sink.pushForm(start, static_cast<size_t>(q - start)))
                    return ScanStatus::Overflow;
                continue;
            }
            if (blank[c])
                continue;
            if (c != '<') {
                if (!sink.pushCode(other(c)))
                    return ScanStatus::Overflow;
                continue;
            }
        }
        // A tag, its '<' just read.
        if (!sink.drain())
            return ScanStatus::Overflow;
        if (verifying) {
            // A sound tag reads the same in both ways; after a faulty one, the base will
            // not be written and only the verification goes on.
            int64_t line = m_lineEnds + 1;
            const unsigned char *next = m_faults.readTag(in.pos - 1, in.last, in.atTextEnd(), line);
            if (m_faults.lastFaulty()) {
                in.pos = next;
                verifyRest(in, line - 1, m_faults);
                if (in.cancelled)
                    return ScanStatus::Cancelled;
                return in.failed ? ScanStatus::ReadError : ScanStatus::Faulty;
            }
        }
        // Key up to '=', content up to '>', blanks dropped.
        for (char prefix : {'2', '3'}) {
            const int stop = prefix == '2' ? '=' : '>';
            size_t n = 0;
            int d;
            while ((d = in.getFolded()) != -1 && d != stop) {
                if (d == '\n')
                    ++m_lineEnds;
                if (d == ' ')
                    continue;
                if (n == kMaxPartieBalise) {
                    m_errorLine = m_lineEnds + 1;
                    return ScanStatus::TagTooLong;
                }
                tag[n++] = static_cast<unsigned char>(d);
            }
            if (d == -1) {
                // An unclosed tag at the end of an unverified text gives nothing; at the
                // end of a chunk, the cut was inside a tag.
                if (end >= 0 && !in.failed && !in.cancelled)
                    return ScanStatus::OpenTagAtEnd;
                break;
            }
            int32_t idx = m_table.lookUp(prefix, tag, n);
            if (idx < 0)
                return ScanStatus::Overflow;
            txn.put(idx);
            ++m_items;
        }
    }
    // A limit met before the text stopped being read is what stops the scan.
    if (in.cancelled || in.failed) {
        if (!sink.drain(true))
            return ScanStatus::Overflow;
        return in.cancelled ? ScanStatus::Cancelled : ScanStatus::ReadError;
    }
    if (!sink.drain())
        return ScanStatus::Overflow;
    if (!txn.close())
        return ScanStatus::WriteError;
    m_table.finishFrequencies();
    return ScanStatus::Ok;
}

} // namespace morvix::segm
