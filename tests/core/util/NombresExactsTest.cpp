// Numbers written for other programs: shortest exact texts, and shown texts that already
// say a value.
#include "util/NombresExacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace morvix;

TEST(NombresExacts, ShortestTextReadsBackAsTheSameDouble) {
    const struct {
        double v;
        const char *texte;
    } cas[] = {{181.1847, "181.1847"},
               {0.1, "0.1"},
               {-0.5, "-0.5"},
               {1e300, "1e+300"},
               {42, "42"},
               {1.0 / 3, "0.3333333333333333"},
               {0, "0"},
               {NAN, "nan"},
               {-INFINITY, "-inf"}};
    for (const auto &c : cas) {
        // 1.0 / 3 needs 16 digits to read back as the same double, while 181.1847 needs no more
        // digits than it was written with.
        EXPECT_EQ(ReelCourt(c.v), c.texte);
        if (std::isfinite(c.v)) {
            // Only finite values are read back: stod of "nan" gives a NaN, which never compares
            // equal to itself.
            EXPECT_EQ(std::stod(ReelCourt(c.v)), c.v);
        }
    }
}

TEST(NombresExacts, ShownTextsThatSayTheValue) {
    const struct {
        const char *texte;
        double v;
        bool exact;
    } cas[] = {{"181.18", 181.1847, false}, {"181.1847", 181.1847, true},
               {" 12 ", 12, true},          {"+12", 12, true},
               {"0,5", 0.5, true},          {"***", 57, false},
               {"1 234", 1234, false},      {"", 0, false},
               {"12abc", 12, false}};
    // Surrounding blanks, a plus sign and a decimal comma are accepted; a grouping blank, trailing
    // letters, an empty text, stars, or a rounded text such as 181.18 for 181.1847 are not.
    for (const auto &c : cas)
        EXPECT_EQ(DitExactement(c.texte, c.v), c.exact) << c.texte;
}
