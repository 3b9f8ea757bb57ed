/*
 * Implements the article table's storage: resetting and sizing, inserting, doubling the
 * open-addressing table, and the read-only batch lookup and merge that combine per-chunk tables. A
 * new article appends its prefix, bytes and terminator to the pool and a record to the
 * creation-ordered list, and fills the empty slot lookUp stopped at; frequencies run in the slots
 * until finishFrequencies copies them into the records. Combining calls findAll on another chunk's
 * table first, then merge, which adds frequencies to extra, inserts through lookUp, or, when
 * unindexed, appends records and pool bytes only.
 */
#include "segmentation/ArticleTable.h"

#include <algorithm>

namespace morvix::segm {

void ArticleTable::reset(int32_t maxart, size_t poolLimit, int32_t expected) {
    m_maxart = maxart;
    m_poolLimit = poolLimit;
    m_overflow = Overflow::None;
    // Expected count clamped to at least 512 and at most maxart; e.g. expected 0 plans 512
    // articles.
    const auto planned = static_cast<size_t>(std::clamp(expected, 1 << 9, std::max(maxart, 1)));
    m_articles.clear();
    // At least min(maxart, 65536) records are reserved whatever the expected count.
    m_articles.reserve(std::max(planned, static_cast<size_t>(std::clamp(maxart, 1, 1 << 16))));
    m_pool.clear();
    // About 12 pool bytes per planned article but at least 1 MiB, and never above the pool limit.
    m_pool.reserve(std::min(poolLimit, std::max<size_t>(planned * 12, size_t{1} << 20)));
    // create() grows the table once it is half full.
    size_t size = 1024;
    // Example: 512 planned articles need at least 1026 slots, giving 2048; create grows only past
    // 1024 articles.
    while (size < planned * 2 + 2)
        size *= 2;
    allocate(size);
}

void ArticleTable::allocate(size_t size) {
    // Fresh zeroed pages give slots with ref 0, which lookUp and find take as empty.
    m_slots = ZeroedPages(size * sizeof(Slot));
    m_table = static_cast<Slot *>(m_slots.data());
    m_size = size;
    // The mask replaces a modulo because size is a power of two.
    m_mask = static_cast<uint32_t>(size - 1);
}

bool ArticleTable::hasRoom(size_t length) {
    // The pool test adds one byte for the terminator after the prefixed graphy.
    if (static_cast<int64_t>(m_articles.size()) >= m_maxart) {
        m_overflow = Overflow::Articles;
        return false;
    }
    if (m_pool.size() + length + 1 > m_poolLimit) {
        m_overflow = Overflow::Pool;
        return false;
    }
    return true;
}

int32_t ArticleTable::create(uint32_t slot, char prefix, const unsigned char *s, size_t n,
                             uint32_t h, int32_t count) {
    // n + 1 counts the prefix; hasRoom adds the terminator, matching the n + 2 bytes appended
    // below.
    if (!hasRoom(n + 1))
        return -1;
    auto idx = static_cast<int32_t>(m_articles.size());
    m_articles.push_back(
        Article{static_cast<uint32_t>(m_pool.size()), static_cast<uint32_t>(n + 1), count});
    m_pool.push_back(prefix);
    m_pool.insert(m_pool.end(), s, s + n);
    m_pool.push_back('\0');
    Slot &e = m_table[slot];
    e.hash = h;
    // Stored as index + 1 so that 0 stays the mark of an empty slot.
    e.ref = static_cast<uint32_t>(idx) + 1;
    e.frequency = count;
    // Prefixed graphies of up to 19 bytes are kept in the slot; longer ones leave length 0 and
    // same() compares them in the pool.
    if (n + 1 <= Slot::kInline) {
        e.length = static_cast<uint8_t>(n + 1);
        e.bytes[0] = prefix;
        std::memcpy(e.bytes + 1, s, n);
    }
    // Growing after the insert keeps the table at most half full, which keeps probe runs short and
    // ensures an empty slot always ends a probe.
    if (m_articles.size() * 2 > m_size)
        grow();
    return idx;
}

void ArticleTable::grow() {
    // The old pages stay alive in `old` until every slot has been copied out of them.
    ZeroedPages old = std::move(m_slots);
    const auto *from = static_cast<const Slot *>(old.data());
    const size_t oldSize = m_size;
    allocate(oldSize * 2);
    for (size_t i = 0; i < oldSize; ++i) {
        const Slot &e = from[i];
        if (e.ref == 0)
            continue;
        // Reinsertion uses the stored hash, so no graphy is hashed again; collisions probe
        // linearly as in lookUp.
        uint32_t slot = e.hash & m_mask;
        while (m_table[slot].ref != 0)
            slot = (slot + 1) & m_mask;
        m_table[slot] = e;
    }
}

void ArticleTable::finishFrequencies() {
    // Articles merged without indexing have no slot and keep the frequency copied from the other
    // table.
    for (size_t i = 0; i < m_size; ++i)
        if (const Slot &e = m_table[i]; e.ref != 0)
            m_articles[e.ref - 1].frequency = e.frequency;
}

namespace {

// A graphy copied out of a pool with room past it, since hashGraphy reads whole words.
struct Padded {
    unsigned char bytes[256 + 8];
    size_t n;
    Padded(std::string_view g) : n(std::min(g.size(), sizeof bytes - 8)) {
        std::memcpy(bytes, g.data(), n);
        // The 8 zero bytes after the copy give hashGraphy and sameShort the whole words they read
        // past the graphy's end.
        std::memset(bytes + n, 0, 8);
    }
};

} // namespace

void ArticleTable::findAll(const ArticleTable &other, size_t from, size_t to,
                           std::vector<int32_t> &found) const {
    // A few at a time: their slots are asked for before the first is compared, so that the
    // memory latencies overlap.
    constexpr size_t kAhead = 8;
    uint32_t hashes[kAhead];
    // Example: 19 articles are handled in batches of 8, 8 and 3.
    for (size_t i = from; i < to; i += kAhead) {
        const size_t n = std::min(kAhead, to - i);
        for (size_t j = 0; j < n; ++j) {
            const Article &a = other.m_articles[i + j];
            const Padded g(other.graphy(a));
            hashes[j] = hashGraphy(other.prefixOf(a), g.bytes, g.n);
            prefetch(hashes[j]);
        }
        for (size_t j = 0; j < n; ++j) {
            const Article &a = other.m_articles[i + j];
            const Padded g(other.graphy(a));
            // found must already hold at least `to` entries.
            found[i + j] = find(other.prefixOf(a), g.bytes, g.n, hashes[j]);
        }
    }
}

bool ArticleTable::merge(const ArticleTable &other, const std::vector<int32_t> &found,
                         std::vector<int64_t> &extra, std::vector<int32_t> &map, bool indexed) {
    map.resize(other.m_articles.size());
    for (size_t i = 0; i < other.m_articles.size(); ++i) {
        const Article &a = other.m_articles[i];
        // A non-negative entry means the article existed here before this merge; extra must then
        // have room for that creation number.
        if (found[i] >= 0) {
            map[i] = found[i];
            extra[static_cast<size_t>(found[i])] += a.frequency;
            continue;
        }
        if (indexed) {
            const Padded g(other.graphy(a));
            const char prefix = other.prefixOf(a);
            const int32_t idx =
                lookUp(prefix, g.bytes, g.n, hashGraphy(prefix, g.bytes, g.n), a.frequency);
            if (idx < 0)
                return false;
            map[i] = idx;
            continue;
        }
        // a.length counts prefix and bytes; hasRoom adds the terminator.
        if (!hasRoom(a.length))
            return false;
        map[i] = static_cast<int32_t>(m_articles.size());
        m_articles.push_back(Article{static_cast<uint32_t>(m_pool.size()), a.length, a.frequency});
        const char *g = other.m_pool.data() + a.offset;
        // Copies length + 1 bytes starting at the prefix, so the terminator comes along.
        m_pool.insert(m_pool.end(), g, g + a.length + 1); // prefix, bytes and terminator
    }
    return true;
}

void ArticleTable::dropIndex() {
    // Assigning an empty ZeroedPages releases the slots; with a null table, lookUp and find must
    // not be called until reset.
    m_slots = ZeroedPages();
    m_table = nullptr;
    m_size = 0;
    m_mask = 0;
}

// (`v = {}` would keep the capacity: it assigns an empty list.)
void ArticleTable::release() {
    std::vector<Article>().swap(m_articles);
    dropIndex();
    // graphy() views into the pool are invalid once it is released.
    std::vector<char>().swap(m_pool);
}

} // namespace morvix::segm
