// The merge table of cah.txt read back, and the dendrogram's layout and cuts.
#include "afc/Dendrogramme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvix;

namespace {

// Four classified parts (0 … 3) and one left out (4), as qz5cah writes them, CR LF.
const char *const kCah = "Classification ascendante hi\xe9rarchique (crit\xe8re de Ward)\r\n"
                         "4 parties class\xe9\x65s sur 2 facteurs\r\n"
                         "Parties non class\xe9\x65s (suppl\xe9mentaires ou de masse nulle) : 4\r\n"
                         "\r\n"
                         "Fusions (indice : accroissement de l'inertie intra-classe)\r\n"
                         "   Noeud   A\xeen\xe9  Cadet  Effectif        Indice\r\n"
                         "       5      0      2         2      1.000000\r\n"
                         "       6      1      3         2      2.000000\r\n"
                         "       7      5      6         4     10.000000\r\n"
                         "Somme des indices : 13.000000\r\n"
                         "\r\n"
                         "Dendrogramme\r\n";

// Parses a text through AnalyseCah and reports its error message when parsing fails. The result is
// returned as far as it was filled.
ResultatCah lu(const std::string &texte) {
    ResultatCah r;
    std::string erreur;
    EXPECT_TRUE(AnalyseCah(texte, r, erreur)) << erreur;
    return r;
}

} // namespace

// 5 points: four classified, plus part 4 listed as not classified.
TEST(Dendrogramme, ReadsTheMergeTableAndLaysTheTreeOut) {
    const ResultatCah r = lu(kCah);
    EXPECT_EQ(r.NbPoints, 5);
    EXPECT_EQ(r.NonClasses, std::vector<int32_t>{4});
    ASSERT_EQ(r.Fusions.size(), 3u);
    EXPECT_EQ(r.Fusions[2], (FusionCah{7, 5, 6, 4, 10.0}));

    // Seven nodes: four leaves, then the merges numbered 5 to 7 at indices 4 to 6. A merge sits
    // midway between its children. For example, merge 5 over leaf ranks 0 and 1 sits at 0.5, merge
    // 6 over ranks 2 and 3 at 2.5, and merge 7 over 0.5 and 2.5 at 1.5.
    const Dendrogramme d(r);
    // The order comes from descending from the last merge, 7 to 5 to (0, 2), then 6 to (1, 3).
    EXPECT_EQ(d.Feuilles(), (std::vector<int32_t>{0, 2, 1, 3}));
    ASSERT_EQ(d.Noeuds().size(), 7u);
    EXPECT_DOUBLE_EQ(d.Noeuds()[4].Position, 0.5);
    EXPECT_DOUBLE_EQ(d.Noeuds()[5].Position, 2.5);
    EXPECT_DOUBLE_EQ(d.Noeuds()[6].Position, 1.5);
    EXPECT_DOUBLE_EQ(d.HauteurMax(), 10.0);
}

// For 2 to 4 classes the cut lies midway between merge heights: (2 + 10) / 2 = 6, (1 + 2) / 2 =
// 1.5 and (0 + 1) / 2 = 0.5. For one class it lies above the top merge at 10.
TEST(Dendrogramme, ACutMakesClassesNumberedInLeafOrder) {
    const Dendrogramme d(lu(kCah));
    const struct {
        int32_t k;
        double hauteur;
        std::vector<int32_t> classes; // by leaf rank: parts 0, 2, 1, 3
    } cas[] = {{1, 10.5, {0, 0, 0, 0}},
               {2, 6.0, {0, 0, 1, 1}},
               {3, 1.5, {0, 0, 1, 2}},
               {4, 0.5, {0, 1, 2, 3}}};
    for (const auto &c : cas) {
        EXPECT_DOUBLE_EQ(d.HauteurPourClasses(c.k), c.hauteur) << c.k;
        // Classes are numbered by first appearance in leaf order. At 6.0, leaves 0 and 2 form
        // class 0, and 1 and 3 form class 1.
        EXPECT_EQ(d.Classes(c.hauteur), c.classes) << c.k;
    }
    // The widest gap is between 2 and 10: two classes.
    EXPECT_EQ(ClassesSuggerees(d), 2);
    // Merges above the cut belong to no class; those below to their leaves' class.
    EXPECT_EQ(d.ClassesNoeuds(1.5), (std::vector<int32_t>{0, 0, 1, 2, 0, -1, -1}));
}

// Each case breaks the tree another way: a child merged twice, a node number that skips, a child
// used before it exists, a negative index, more merges than the points allow, or a huge point
// count.
TEST(Dendrogramme, RefusesTablesThatAreNotATree) {
    const std::string tete = "Fusions\n   Noeud   Aine  Cadet  Effectif        Indice\n";
    const struct {
        const char *quoi;
        std::string texte;
    } cas[] = {
        {"no table", "Dendrogramme\n"},
        {"empty table", tete + "Somme des indices : 0\n"},
        {"child used twice", tete + "3 0 1 2 1.0\n4 0 2 2 2.0\n"},
        {"node out of sequence", tete + "3 0 1 2 1.0\n5 3 2 3 2.0\n"},
        {"child not made yet", tete + "3 0 4 2 1.0\n4 3 2 3 2.0\n"},
        {"negative index", tete + "3 0 1 2 -1.0\n4 3 2 3 2.0\n"},
        {"too many merges", tete + "2 0 1 2 1.0\n3 2 1 3 2.0\n"},
        {"absurd point count", tete + "2000000000 0 1 2 1.0\n"},
    };
    for (const auto &c : cas) {
        ResultatCah r;
        std::string erreur;
        EXPECT_FALSE(AnalyseCah(c.texte, r, erreur)) << c.quoi;
        EXPECT_FALSE(erreur.empty()) << c.quoi;
    }
    ResultatCah r;
    std::string erreur;
    // A missing file is refused with its path named in the message.
    EXPECT_FALSE(LitCah("absent/cah.txt", r, erreur));
    EXPECT_NE(erreur.find("absent/cah.txt"), std::string::npos);
    // The error speaks of a regular file ("fichier ordinaire"), so the device is refused for what
    // it is.
    EXPECT_FALSE(LitCah("/dev/zero", r, erreur)); // read without end, once
    EXPECT_NE(erreur.find("fichier ordinaire"), std::string::npos) << erreur;
}
