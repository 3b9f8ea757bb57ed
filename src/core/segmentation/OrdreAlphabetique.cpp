#include "segmentation/OrdreAlphabetique.h"

#include "util/FrenchCollator.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

} // namespace

void TriAlphabetique(std::span<int32_t> indices,
                     const std::function<std::string_view(int32_t)> &graphie) {
    if (indices.size() < 2)
        return;
    std::vector<unsigned char> buckets(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        std::string_view g = graphie(indices[i]);
        buckets[i] = g.empty() ? 0 : kFolding[static_cast<unsigned char>(g[0])];
    }
    // Collation keys only for the articles that share their bucket, on every core when many.
    std::array<int32_t, 256> counts{};
    for (unsigned char b : buckets)
        ++counts[b];
    std::vector<size_t> keyed;
    for (size_t i = 0; i < indices.size(); ++i)
        if (counts[buckets[i]] > 1)
            keyed.push_back(i);
    std::vector<std::string> keys(indices.size());
    const size_t workers = keyed.size() < 20000 ? 1 : usefulThreads();
    runInParallel(workers, [&](size_t w) {
        FrenchCollator collator;
        for (size_t k = w; k < keyed.size(); k += workers)
            keys[keyed[k]] = collator.sortKey(graphie(indices[keyed[k]]));
    });
    // The bucket and the key's first bytes as one number: most comparisons end there, with
    // the outcome of the full comparison (a shorter key is padded with zero bytes, which
    // ties with the longer key's own zero bytes and falls through to the full comparison).
    std::vector<std::pair<uint64_t, uint64_t>> heads(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        uint64_t first = 0;
        const std::string &k = keys[i];
        for (size_t j = 0; j < 7; ++j)
            first = first << 8 | (j < k.size() ? static_cast<unsigned char>(k[j]) : 0u);
        uint64_t second = 0;
        for (size_t j = 7; j < 15; ++j)
            second = second << 8 | (j < k.size() ? static_cast<unsigned char>(k[j]) : 0u);
        heads[i] = {uint64_t{buckets[i]} << 56 | first, second};
    }
    std::vector<size_t> order(indices.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (heads[a] != heads[b])
            return heads[a] < heads[b];
        return keys[a] < keys[b];
    });
    std::vector<int32_t> sorted(indices.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = indices[order[i]];
    std::copy(sorted.begin(), sorted.end(), indices.begin());
}

} // namespace morvix
