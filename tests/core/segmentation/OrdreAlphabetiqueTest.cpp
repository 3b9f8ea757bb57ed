// The alphabetical order on several cores and with keys made ahead: the order of one core,
// on dictionaries whose keys tie over their first bytes, with accented and upper-case forms.
#include "segmentation/OrdreAlphabetique.h"
#include "segmentation/ArticleTable.h"
#include "segmentation/KeysAhead.h"
#include "util/FrenchCollator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace morvix;

namespace {

// Forms sharing long beginnings (past the bytes compared as numbers), accented variants of
// one another, capitals and single-letter initials, in a shuffled creation order.
std::vector<std::string> dictionary(size_t n, unsigned seed) {
    const std::vector<std::string> stems = {"anticonstitutionnellement",
                                            "\xE9l\xE9ments",
                                            "elements",
                                            "Elements",
                                            "\xC9l\xE9ment",
                                            "c\xF4te",
                                            "cote",
                                            "cot\xE9",
                                            "c\xF4t\xE9",
                                            "\x9C"
                                            "uvre",
                                            "oeuvre",
                                            "zz",
                                            "\xE0",
                                            "a"};
    std::mt19937 rng(seed);
    std::vector<std::string> out;
    for (size_t i = 0; out.size() < n; ++i) {
        std::string g = stems[i % stems.size()];
        if (i >= stems.size())
            g += std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 3)) + std::to_string(i);
        out.push_back(g);
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::vector<int32_t> sorted(const std::vector<std::string> &forms, size_t threads,
                            const std::function<std::string_view(int32_t)> &known = {}) {
    std::vector<int32_t> order(forms.size());
    std::iota(order.begin(), order.end(), 0);
    TriAlphabetique(
        order, [&](int32_t i) { return std::string_view(forms[static_cast<size_t>(i)]); }, threads,
        known);
    return order;
}

const unsigned char *bytes(const std::string &s) {
    return reinterpret_cast<const unsigned char *>(s.data());
}

} // namespace

TEST(OrdreAlphabetique, SameOrderOnAnyNumberOfCoresAndWithKeysMadeAhead) {
    for (size_t n : {size_t{2}, size_t{17}, size_t{3000}, size_t{25000}}) {
        const std::vector<std::string> forms = dictionary(n, static_cast<unsigned>(n));
        const std::vector<int32_t> one = sorted(forms, 1);
        for (size_t threads : {2, 3, 5, 0})
            EXPECT_EQ(sorted(forms, threads), one) << n << " forms, " << threads << " threads";
        // Keys made ahead for every other form; the others are made by the sort.
        FrenchCollator collator;
        std::vector<std::string> keys(n);
        for (size_t i = 0; i < n; i += 2)
            keys[i] = collator.sortKey(forms[i]);
        EXPECT_EQ(sorted(forms, 2,
                         [&](int32_t i) { return std::string_view(keys[static_cast<size_t>(i)]); }),
                  one)
            << n;
        // Within one initial byte the collation keys rise.
        for (size_t i = 1; i < one.size(); ++i) {
            const std::string &a = forms[static_cast<size_t>(one[i - 1])];
            const std::string &b = forms[static_cast<size_t>(one[i])];
            if (!a.empty() && !b.empty() && a[0] == b[0]) {
                EXPECT_LT(collator.sortKey(a), collator.sortKey(b)) << a << " / " << b;
            }
        }
    }
}

TEST(OrdreAlphabetique, KeysAheadOnlyFromChunksScannedWhileOthersStillScan) {
    const std::vector<std::string> forms = dictionary(1500, 7);
    segm::ArticleTable first, second;
    first.reset(10000, 400000);
    second.reset(10000, 400000);
    for (size_t i = 0; i < forms.size(); ++i) {
        const std::string g = forms[i] + std::string(8, '\0');
        (i % 3 ? first : second).lookUp('0', bytes(g), forms[i].size());
    }
    FrenchCollator collator;
    auto check = [&](const segm::KeysAhead &ahead, size_t k, const segm::ArticleTable &t,
                     bool made) {
        for (size_t i = 0; i < t.articles().size(); ++i) {
            const std::string_view key = ahead.key(k, static_cast<int32_t>(i));
            if (made) {
                EXPECT_EQ(key, collator.sortKey(t.graphy(t.articles()[i]))) << k << " " << i;
            } else {
                EXPECT_TRUE(key.empty()) << k << " " << i;
            }
        }
    };
    // The second chunk ends first: its keys are made, none of the first's, which ends last.
    segm::KeysAhead ahead;
    ahead.reset(2);
    ahead.scanned(1, &second);
    ahead.scanned(0, &first);
    check(ahead, 1, second, true);
    check(ahead, 0, first, false);
    // A chunk that did not end cleanly opens nothing; the first one's keys are made.
    ahead.reset(3);
    ahead.scanned(0, &first);
    ahead.scanned(1, nullptr);
    ahead.scanned(2, &second);
    check(ahead, 0, first, true);
    EXPECT_TRUE(ahead.key(1, 0).empty());
    check(ahead, 2, second, false);
    // Chunks ending on threads of their own while a third still scans: any key made is the
    // graphy's key, the first's all made.
    ahead.reset(3);
    std::atomic<int> ended{0};
    std::thread last([&] {
        while (ended.load() < 2)
            std::this_thread::yield();
        ahead.scanned(2, nullptr);
    });
    std::thread one([&] {
        ahead.scanned(1, &second);
        ++ended;
    });
    ahead.scanned(0, &first);
    ++ended;
    one.join();
    last.join();
    check(ahead, 0, first, true);
    for (size_t i = 0; i < second.articles().size(); ++i)
        if (const auto key = ahead.key(1, static_cast<int32_t>(i)); !key.empty()) {
            EXPECT_EQ(key, collator.sortKey(second.graphy(second.articles()[i])));
        }
    // After the scans a helper goes on with the later chunks only (the first one's table is
    // being merged into), until stopped.
    auto help = [&](size_t opensFirst, size_t opensLast) {
        ahead.reset(3);
        ahead.scanned(2, nullptr);
        ahead.scanned(opensFirst, opensFirst == 0 ? &first : &second);
        ahead.scanned(opensLast, opensLast == 0 ? &first : &second);
        ahead.startHelping();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ahead.stopHelping();
    };
    help(1, 0); // the second's keys made in the scan, the first's not the helper's
    check(ahead, 0, first, false);
    check(ahead, 1, second, true);
    help(0, 1); // the first's made in the scan, the second's the helper's
    check(ahead, 0, first, true);
    for (size_t i = 0; i < second.articles().size(); ++i)
        if (const auto key = ahead.key(1, static_cast<int32_t>(i)); !key.empty()) {
            EXPECT_EQ(key, collator.sortKey(second.graphy(second.articles()[i])));
        }
}
