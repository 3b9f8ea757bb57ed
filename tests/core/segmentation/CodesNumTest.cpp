// The numeric text's numbers turned into codes on either path: articles' numbers become
// their codes, line ends and numbers past the table stay, whatever the block's length.
#include "segmentation/CodesNum.h"
#include "segmentation/ByteClasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace morvix::segm;

TEST(CodesNum, SameCodesOnEitherPath) {
    std::mt19937 rng(5);
    // Table sizes include zero articles and one close to five million, so large numbers are
    // checked against the bound.
    for (uint32_t nart : {0u, 1u, 7u, 1000u, 4999741u}) {
        std::vector<int32_t> codes(nart + 1);
        for (uint32_t i = 0; i < nart; ++i)
            codes[i] = static_cast<int32_t>(rng() % 5000000);
        // The slot at index nart must never be read, because only values in [0, nart) are
        // replaced.
        codes[nart] = -7; // never taken
        // Lengths below, at and just above 8 (one 256-bit vector of int32) and 61 check full
        // vectors and the leftover tail.
        for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{61}}) {
            std::vector<int32_t> block(n);
            for (int32_t &v : block) {
                const uint32_t r = rng() % 8;
                // The numbers include valid articles, exactly nart, values near INT32_MIN, -1 and
                // values past the table.
                v = r < 4 && nart > 0 ? static_cast<int32_t>(rng() % nart)
                    : r == 4          ? static_cast<int32_t>(nart)
                    : r == 5          ? INT32_MIN + static_cast<int32_t>(rng() % 3)
                    : r == 6          ? -1
                                      : static_cast<int32_t>(nart + 1 + rng() % 100000);
            }
            std::vector<int32_t> expected = block;
            // Only numbers from 0 to nart - 1 become their codes; every other value, negative ones
            // included, is kept as it is.
            for (int32_t &v : expected)
                if (v >= 0 && static_cast<uint32_t>(v) < nart)
                    v = codes[static_cast<size_t>(v)];
            for (ClassifyPath path : {ClassifyPath::Portable, ClassifyPath::Avx2}) {
                // The forced path is restored after each run so that later tests use the automatic
                // choice.
                const ClassifyPath before = ByteClasses::forcePath(path);
                std::vector<int32_t> got = block;
                toCodes(got.data(), got.size(), codes.data(), nart);
                ByteClasses::forcePath(before);
                EXPECT_EQ(got, expected) << nart << " articles, " << n << " numbers";
            }
        }
    }
}
