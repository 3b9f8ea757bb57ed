#include "segmentation/OrdreAlphabetique.h"

#include "util/FrenchCollator.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace morvix {

namespace {

// First-letter folding of the accented lower-case initials for the alphabetical buckets.
constexpr std::array<unsigned char, 256> makeFolding() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    t[0xE7] = 'c';
    t[0xF1] = 'n';
    for (int c : {0xEC, 0xED, 0xEE, 0xEF})
        t[static_cast<size_t>(c)] = 'i';
    for (int c : {0xE8, 0xE9, 0xEA, 0xEB})
        t[static_cast<size_t>(c)] = 'e';
    for (int c : {0xF2, 0xF3, 0xF4, 0xF6})
        t[static_cast<size_t>(c)] = 'o';
    for (int c : {0xF9, 0xFA, 0xFB, 0xFC})
        t[static_cast<size_t>(c)] = 'u';
    for (int c : {0xE0, 0xE1, 0xE2, 0xE4, 0xE5})
        t[static_cast<size_t>(c)] = 'a';
    return t;
}
constexpr std::array<unsigned char, 256> kFolding = makeFolding();

// Below this many articles one core sorts faster than several.
constexpr size_t kParallelMin = 20000;
// Articles a worker takes at a time.
constexpr size_t kBlock = 512;

struct Entry {
    uint64_t head; // bucket, then the key's first 7 bytes
    uint64_t next; // the key's next 8 bytes
    std::string_view key;
    int32_t value;
};

unsigned char byteAt(std::string_view s, size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// A strict total order: articles of one group have distinct graphies, hence distinct keys,
// so that any sort gives the one order.
constexpr auto before = [](const Entry &a, const Entry &b) {
    if (a.head != b.head)
        return a.head < b.head;
    if (a.next != b.next)
        return a.next < b.next;
    return a.key < b.key;
};

// Elements a[0, i) and b[0, p - i) are the p first of their merge.
size_t coRank(size_t p, std::span<const Entry> a, std::span<const Entry> b) {
    size_t lo = p > b.size() ? p - b.size() : 0, hi = std::min(p, a.size());
    while (lo < hi) {
        const size_t i = lo + (hi - lo) / 2;
        if (before(a[i], b[p - i - 1]))
            lo = i + 1;
        else
            hi = i;
    }
    return lo;
}

// Sorts on `threads` cores: runs sorted at once, then merged in rounds, each merge shared out
// by the place of its output.
void sortEntries(std::vector<Entry> &entries, size_t threads) {
    const size_t n = entries.size();
    threads = std::clamp<size_t>(threads, 1, n);
    if (threads == 1) {
        std::sort(entries.begin(), entries.end(), before);
        return;
    }
    std::vector<size_t> bounds(threads + 1);
    for (size_t t = 0; t <= threads; ++t)
        bounds[t] = n * t / threads;
    runInParallel(threads, [&](size_t t) {
        std::sort(entries.begin() + static_cast<ptrdiff_t>(bounds[t]),
                  entries.begin() + static_cast<ptrdiff_t>(bounds[t + 1]), before);
    });
    std::vector<Entry> other(n);
    std::vector<Entry> *from = &entries, *to = &other;
    while (bounds.size() > 2) {
        struct Task {
            size_t first, middle, last; // runs [first, middle) and [middle, last)
            size_t out, outEnd;         // the share of the merged output, from `first`
        };
        std::vector<Task> tasks;
        std::vector<size_t> next;
        const size_t merges = bounds.size() / 2; // a run left alone is copied
        const size_t shares = std::max<size_t>(1, threads / merges);
        for (size_t r = 0; r + 1 < bounds.size(); r += 2) {
            next.push_back(bounds[r]);
            const size_t last = r + 2 < bounds.size() ? bounds[r + 2] : bounds[r + 1];
            const size_t middle = bounds[r + 1];
            const size_t length = last - bounds[r];
            for (size_t s = 0; s < shares; ++s)
                tasks.push_back(
                    {bounds[r], middle, last, length * s / shares, length * (s + 1) / shares});
        }
        next.push_back(n);
        runInParallel(tasks.size(), [&](size_t k) {
            const Task &t = tasks[k];
            const std::span<const Entry> all(*from);
            const auto a = all.subspan(t.first, t.middle - t.first);
            const auto b = all.subspan(t.middle, t.last - t.middle);
            const size_t i = coRank(t.out, a, b), iEnd = coRank(t.outEnd, a, b);
            std::merge(a.begin() + static_cast<ptrdiff_t>(i),
                       a.begin() + static_cast<ptrdiff_t>(iEnd),
                       b.begin() + static_cast<ptrdiff_t>(t.out - i),
                       b.begin() + static_cast<ptrdiff_t>(t.outEnd - iEnd),
                       to->begin() + static_cast<ptrdiff_t>(t.first + t.out), before);
        });
        bounds = std::move(next);
        std::swap(from, to);
    }
    if (from != &entries)
        entries.swap(*from);
}

} // namespace

void TriAlphabetique(std::span<int32_t> indices,
                     const std::function<std::string_view(int32_t)> &graphie, size_t threads,
                     const std::function<std::string_view(int32_t)> &cleConnue) {
    const size_t n = indices.size();
    if (n < 2)
        return;
    const size_t workers = threads > 0 ? threads : (n < kParallelMin ? 1 : usefulThreads());
    // Blocks of articles taken in turn by the workers: the keys made ahead, mostly those of
    // the first articles, then leave none of them idle.
    const size_t blocks = (n + kBlock - 1) / kBlock;
    std::atomic<size_t> nextBlock{0};
    auto eachBlock = [&](auto &&work) {
        nextBlock.store(0);
        runInParallel(workers, [&](size_t w) {
            for (size_t b; (b = nextBlock.fetch_add(1)) < blocks;)
                for (size_t i = b * kBlock; i < std::min(n, (b + 1) * kBlock); ++i)
                    work(w, i);
        });
    };
    std::vector<unsigned char> buckets(n);
    eachBlock([&](size_t, size_t i) {
        const std::string_view g = graphie(indices[i]);
        buckets[i] = g.empty() ? 0 : kFolding[static_cast<unsigned char>(g[0])];
    });
    std::array<int32_t, 256> counts{};
    for (unsigned char b : buckets)
        ++counts[b];
    // Collation keys only for the articles that share their bucket and have none yet, each
    // worker's end to end in an arena of its own.
    struct Made {
        uint32_t worker = UINT32_MAX, from = 0, length = 0;
    };
    std::vector<Entry> entries(n);
    std::vector<std::string> arenas(workers);
    std::vector<Made> made(n);
    std::vector<std::optional<FrenchCollator>> collators(workers);
    eachBlock([&](size_t w, size_t i) {
        Entry &e = entries[i];
        e = {uint64_t{buckets[i]} << 56, 0, {}, indices[i]};
        if (counts[buckets[i]] < 2)
            return;
        if (cleConnue)
            e.key = cleConnue(indices[i]);
        if (!e.key.empty())
            return;
        if (!collators[w])
            collators[w].emplace();
        const size_t from = arenas[w].size();
        collators[w]->appendSortKey(graphie(indices[i]), arenas[w]);
        made[i] = {static_cast<uint32_t>(w), static_cast<uint32_t>(from),
                   static_cast<uint32_t>(arenas[w].size() - from)};
    });
    // The bucket and the key's first bytes as numbers: most comparisons end there, with the
    // outcome of the full comparison (a shorter key is padded with zero bytes, which tie with
    // the longer key's own zero bytes and fall through to the full comparison).
    eachBlock([&](size_t, size_t i) {
        Entry &e = entries[i];
        if (const Made m = made[i]; m.worker != UINT32_MAX)
            e.key = std::string_view(arenas[m.worker]).substr(m.from, m.length);
        for (size_t j = 0; j < 7; ++j)
            e.head |= uint64_t{byteAt(e.key, j)} << (48 - 8 * j);
        for (size_t j = 7; j < 15; ++j)
            e.next = e.next << 8 | byteAt(e.key, j);
    });
    sortEntries(entries, workers);
    for (size_t i = 0; i < n; ++i)
        indices[i] = entries[i].value;
}

} // namespace morvix
