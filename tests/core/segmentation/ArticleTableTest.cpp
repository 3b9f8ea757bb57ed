// The articles' hash table: creation numbers and frequencies whatever the collisions and the
// growth of the table (past the sizes that ask for huge pages), and its limits.
#include "segmentation/ArticleTable.h"
#include "util/ZeroedPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace morvix;
using segm::ArticleTable;

namespace {

// A graphy with the readable bytes past it that the hash asks for.
std::string padded(const std::string &g) { return g + std::string(8, '\0'); }

const unsigned char *bytes(const std::string &s) {
    return reinterpret_cast<const unsigned char *>(s.data());
}

} // namespace

TEST(ArticleTable, CreationOrderAndFrequenciesThroughCollisionsAndGrowth) {
    // Every graphy on one hash (a single probe chain), then enough others that the table
    // grows to tens of megabytes; long graphies live in the pool, short ones in the slots.
    ArticleTable t;
    t.reset(400000, size_t{400000} * 40);
    std::vector<std::string> graphies;
    for (int i = 0; i < 600; ++i)
        graphies.push_back(i % 3 == 0 ? "forme-longue-au-dela-des-slots-" + std::to_string(i)
                                      : "c" + std::to_string(i));
    for (int round = 1; round <= 3; ++round)
        for (size_t i = 0; i < graphies.size(); ++i) {
            const std::string g = padded(graphies[i]);
            ASSERT_EQ(t.lookUp('0', bytes(g), graphies[i].size(), 42), static_cast<int32_t>(i));
        }
    for (int i = 0; i < 300000; ++i) {
        const std::string g = "m" + std::to_string(i);
        const std::string p = padded(g);
        ASSERT_EQ(t.lookUp('0', bytes(p), g.size()), static_cast<int32_t>(600 + i));
    }
    // The same bytes under another prefix are another article.
    const std::string c1 = padded("c1");
    EXPECT_EQ(t.lookUp('3', bytes(c1), 2, 42), 300600);
    EXPECT_EQ(t.find('0', bytes(c1), 2, 42), 1);
    EXPECT_EQ(t.find('0', bytes(c1), 1, 42), -1);
    t.finishFrequencies();
    const auto &a = t.articles();
    ASSERT_EQ(a.size(), 300601u);
    EXPECT_EQ(a[0].frequency, 3);
    EXPECT_EQ(a[599].frequency, 3);
    EXPECT_EQ(a[600].frequency, 1);
    EXPECT_EQ(t.graphy(a[3]), graphies[3]);
    EXPECT_EQ(t.prefixOf(a[300600]), '3');
    EXPECT_EQ(t.overflow(), ArticleTable::Overflow::None);
}

TEST(ArticleTable, LimitsOfArticlesAndPool) {
    const std::string a = padded("abc"), b = padded("defg");
    ArticleTable t;
    t.reset(1, 100);
    EXPECT_EQ(t.lookUp('0', bytes(a), 3), 0);
    EXPECT_EQ(t.lookUp('0', bytes(a), 3), 0); // a known article past the limit still counts
    EXPECT_EQ(t.lookUp('0', bytes(b), 4), -1);
    EXPECT_EQ(t.overflow(), ArticleTable::Overflow::Articles);
    t.reset(10, 5 + 5); // "0abc\0" fits, "0defg\0" would make 11 bytes
    EXPECT_EQ(t.lookUp('0', bytes(a), 3), 0);
    EXPECT_EQ(t.lookUp('0', bytes(b), 4), -1);
    EXPECT_EQ(t.overflow(), ArticleTable::Overflow::Pool);
    t.reset(10, 100); // a reset table is empty again
    EXPECT_EQ(t.lookUp('0', bytes(b), 4), 0);
    EXPECT_EQ(t.overflow(), ArticleTable::Overflow::None);
}

TEST(ArticleTable, SizedAheadSameArticlesAndLimits) {
    // A table sized for fewer articles than come grows; one sized for more than MAXART
    // still stops at MAXART and at its pool limit.
    for (int32_t expected : {0, 100, 5000, 1 << 22}) {
        SCOPED_TRACE(expected);
        ArticleTable t;
        t.reset(20000, size_t{20000} * 40, expected);
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 20000; ++i) {
                const std::string g = "f" + std::to_string(i);
                ASSERT_EQ(t.lookUp('0', bytes(padded(g)), g.size()), i);
            }
        const std::string extra = padded("g");
        EXPECT_EQ(t.lookUp('0', bytes(extra), 1), -1);
        EXPECT_EQ(t.overflow(), ArticleTable::Overflow::Articles);
        t.finishFrequencies();
        EXPECT_EQ(t.articles()[19999].frequency, 2);
        t.reset(10, 5 + 5, expected);
        EXPECT_EQ(t.lookUp('0', bytes(padded("abc")), 3), 0);
        EXPECT_EQ(t.lookUp('0', bytes(padded("defg")), 4), -1);
        EXPECT_EQ(t.overflow(), ArticleTable::Overflow::Pool);
    }
}

TEST(ZeroedPages, ZeroedWritableAndAlignedWhenLarge) {
    for (size_t size : {size_t{1}, size_t{4097}, (size_t{2} << 20) + 1, size_t{5} << 20}) {
        ZeroedPages p(size);
        ASSERT_NE(p.data(), nullptr);
        EXPECT_EQ(p.size(), size);
        auto *c = static_cast<unsigned char *>(p.data());
        EXPECT_EQ(c[0], 0);
        EXPECT_EQ(c[size - 1], 0);
        c[0] = c[size - 1] = 1; // both ends writable
        if (size >= size_t{2} << 20) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % (size_t{2} << 20), 0u);
        }
        ZeroedPages moved = std::move(p);
        EXPECT_EQ(p.data(), nullptr);
        EXPECT_EQ(static_cast<unsigned char *>(moved.data())[size - 1], 1);
    }
    EXPECT_EQ(ZeroedPages(0).data(), nullptr);
}
