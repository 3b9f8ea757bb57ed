/*
 * Tests PlagesForme, which returns (start, length) ranges in a displayed concordance line where a
 * form occurs as a whole word. Inside the pole or inside a longer word such as "leur" nothing is
 * returned.
 */
#include "concordance/Surlignage.h"

#include <gtest/gtest.h>

using namespace morvix;

// Whole articles only, never the pole, never the possibly cut word at the line's start.
TEST(Surlignage, ArticlesOfTheContexts) {
    using Plages = std::vector<std::pair<size_t, size_t>>;
    struct Case {
        const char *gauche, *pole, *droite, *forme;
        Plages attendu;
    } cases[] = {
        {"   le roi , le", "roi", "le reine ", "le", {{3, 2}, {12, 2}, {19, 2}}},
        {"e le", "roi", "roi leur ", "le", {{2, 2}}},
        {"le roi", "roi", "", "roi", {{3, 3}}},
        {" roi", "de la ", "la roi ", "la", {{12, 2}}},
        {" roi", "roi", "", "", {}},
    };
    // In the first case the left is 14 characters, the pole starts at 15, and the right starts at
    // 19, giving "le" at 3, 12 and 19.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gauche);
        ElementDocument item;
        item.ligne.gauche = c.gauche;
        item.ligne.pole = c.pole;
        item.ligne.droite = c.droite;
        EXPECT_EQ(PlagesForme(LigneAffichage(item), c.forme), c.attendu);
    }
}
