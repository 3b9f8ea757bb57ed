// Reading the factor and eigenvalue files back, and refusing malformed ones.
#include "afc/TListePoints.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

using namespace morvix;
using morvix::test::ScopedWorkDir;
using morvix::test::writeFile;

namespace {

// Three points, three factors: flag, id, mass, distance, 3 coords, 3 ctr, 3 cos2.
const std::vector<std::string> kPoints = {
    "1 0 250.5 120.25 100 -20 5 300 10 1 0.8 0.15 0.05",
    "1 1 400 80 -60.5 40 0 500 200 0 0.6 0.4 0",
    "0 2 349.5 10 -10 -15 0 0 0 0 0.3 0.7 0",
};

// Builds a points file as the reader sees it. The header line ends with a bare line feed; the "one
// factor" case shows it holds the point count, then the factor count. Each point line then ends
// with CR LF, so every file here mixes both line ends. For example, fichier({"x"}) gives "3
// 3\nx\r\n".
std::string fichier(const std::vector<std::string> &lignes, const std::string &tete = "3 3") {
    std::string s = tete + "\n";
    for (const std::string &l : lignes)
        s += l + "\r\n";
    return s;
}

} // namespace

// Points are placed by their identifier, the second field, not by the line they sit on, so
// reordered lines must give identical arrays. Fact holds one column per value kind, indexed by
// point identifier: Fact[0..2] are the coordinates, Fact[3..5] the contributions and Fact[6..8]
// the squared cosines. Point 2 reads "-10 -15 0" as coordinates, so Fact[1][2] is -15; point 1
// reads "500 200 0" as contributions, so Fact[4][1] is 200.
TEST(TListePoints, LinesInAnyOrderFillTheSamePoints) {
    ScopedWorkDir dir;
    writeFile("a.txt", fichier(kPoints));
    writeFile("b.txt", fichier({kPoints[2], kPoints[0], kPoints[1]}));
    TListePoints a("a.txt", 3), b("b.txt", 3);
    ASSERT_TRUE(a.Valide()) << a.Erreur();
    ASSERT_TRUE(b.Valide()) << b.Erreur();
    EXPECT_EQ(a.Fact, b.Fact);
    EXPECT_EQ(a.Masse, b.Masse);
    EXPECT_EQ(a.Actif, (std::vector<unsigned char>{1, 1, 0}));
    EXPECT_DOUBLE_EQ(a.Masse[0], 250.5);
    EXPECT_DOUBLE_EQ(a.Distance[0], 120.25);
    EXPECT_DOUBLE_EQ(a.Fact[1][2], -15); // coordinate on factor 2
    EXPECT_DOUBLE_EQ(a.Fact[4][1], 200); // contribution to factor 2
    EXPECT_DOUBLE_EQ(a.Fact[6][0], 0.8); // squared cosine on factor 1
    // The default axes are the first two factors. Factor 1 coordinates 100, -60.5 and -10 give
    // MinX -60.5 and MaxX 100; factor 2 coordinates -20, 40 and -15 give MinY -20 and MaxY 40.
    EXPECT_DOUBLE_EQ(a.MinX, -60.5);
    EXPECT_DOUBLE_EQ(a.MaxX, 100);
    EXPECT_DOUBLE_EQ(a.MinY, -20);
    EXPECT_DOUBLE_EQ(a.MaxY, 40);
}

// Under a locale with a decimal comma, strtod-style parsing would stop "250.5" at the point, so
// the reader must not depend on LC_NUMERIC. setlocale returns null when the French locale is not
// installed; the test then runs under "C" and its message says which locale was in force. The
// locale is put back before the check, so a failed expectation leaves later tests under "C".
TEST(TListePoints, ReadsNumbersWhateverTheLocale) {
    ScopedWorkDir dir;
    writeFile("a.txt", fichier(kPoints));
    const char *fr = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    TListePoints a("a.txt", 3);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(a.Valide()) << (fr ? "fr_FR" : "C") << a.Erreur();
}

// Each case differs from a sound file by one defect. The constructor's second argument must agree
// with the file: 4 against a file of three points and three factors is refused. "header beyond the
// file" is a bare header with no point lines, passed with -1.
TEST(TListePoints, MalformedFilesAreRefused) {
    struct Cas {
        const char *nom;
        std::string texte;
        int32_t nbParties;
    };
    const std::vector<Cas> cas = {
        {"missing file", "", 3},
        {"identifier outside", fichier({kPoints[0], kPoints[1], "0 3 1 1 1 1 1 1 1 1 1 1 1"}), 3},
        {"negative identifier", fichier({kPoints[0], kPoints[1], "0 -1 1 1 1 1 1 1 1 1 1 1 1"}), 3},
        {"identifier repeated", fichier({kPoints[0], kPoints[1], kPoints[1]}), 3},
        {"other number of parts", fichier(kPoints), 4},
        {"one factor", "3 1\n1 0 1 1 1 1 1\n1 1 1 1 2 1 1\n1 2 1 1 3 1 1\n", 3},
        {"value not a number", fichier({kPoints[0], kPoints[1], "0 2 1 1 1 x 1 1 1 1 1 1 1"}), 3},
        {"value infinite", fichier({kPoints[0], kPoints[1], "0 2 1 1 1 inf 1 1 1 1 1 1 1"}), 3},
        {"missing value", fichier({kPoints[0], kPoints[1], "0 2 1 1 1 1 1 1 1 1 1 1"}), 3},
        {"extra value", fichier({kPoints[0], kPoints[1], "0 2 1 1 1 1 1 1 1 1 1 1 1 1"}), 3},
        {"missing line", fichier({kPoints[0], kPoints[1]}), 3},
        {"flag other than 0 or 1", fichier({kPoints[0], kPoints[1], "7 2 1 1 1 1 1 1 1 1 1 1 1"}),
         3},
        {"bad header", fichier(kPoints, "trois 3"), 3},
        // A header claiming more than the file holds is refused before any reservation
        // (2512 points of 52522 factors would take gigabytes).
        {"header beyond the file", "2512 52522", -1},
        // Values beyond the stated bounds: a large finite coordinate crashed the clustering.
        {"coordinate of 1e200", fichier({kPoints[0], kPoints[1], "0 2 1 1 1e200 1 1 1 1 1 1 1 1"}),
         3},
        {"coordinate beyond 1e9",
         fichier({kPoints[0], kPoints[1], "0 2 1 1 1 -1.5e9 1 1 1 1 1 1 1"}), 3},
        {"mass beyond 1000", fichier({kPoints[0], kPoints[1], "0 2 1000.5 1 1 1 1 1 1 1 1 1 1"}),
         3},
        {"negative mass", fichier({kPoints[0], kPoints[1], "0 2 -1 1 1 1 1 1 1 1 1 1 1"}), 3},
        {"negative distance", fichier({kPoints[0], kPoints[1], "0 2 1 -1 1 1 1 1 1 1 1 1 1"}), 3},
        {"a folder", "", 3},
        {"equal bounds on factor 2",
         fichier({"1 0 1 1 1 5 0 1 1 1 1 1 1", "1 1 1 1 2 5 0 1 1 1 1 1 1",
                  "1 2 1 1 3 5 0 1 1 1 1 1 1"}),
         3},
    };
    // Every refusal must leave the object as if nothing was read: no points, no factor columns and
    // a non-empty message. A fresh work directory per case keeps one case's f.txt from reaching
    // the next.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ScopedWorkDir dir;
        // An empty text means no file is written, which is how the missing-file and folder cases
        // start.
        if (!c.texte.empty())
            writeFile("f.txt", c.texte);
        // A directory under the file's name must be refused like a missing file, not read.
        if (std::string(c.nom) == "a folder")
            std::filesystem::create_directory("f.txt");
        TListePoints t("f.txt", c.nbParties);
        EXPECT_FALSE(t.Valide());
        EXPECT_FALSE(t.Erreur().empty());
        EXPECT_EQ(t.NbPoints, 0);
        EXPECT_TRUE(t.Fact.empty());
    }
}

// Axis indices are 0-based factors. Y cannot take index 0 while X shows it, and 3 is past the
// three factors, so both calls fail and leave the axes unchanged. Factor 3 holds 5, 0, 0, so once
// Y moves to it MinY is 0 and MaxY is 5. X can then take index 1, whose coordinates -20, 40 and
// -15 give MinX -20.
TEST(TListePoints, AxesRefuseTheOtherAxisFactorAndFlatFactors) {
    ScopedWorkDir dir;
    writeFile("a.txt", fichier(kPoints)); // factor 3 holds 5, 0, 0
    TListePoints t("a.txt");
    ASSERT_TRUE(t.Valide()) << t.Erreur();
    EXPECT_FALSE(t.ChoisitAxeY(0)); // shown horizontally
    EXPECT_EQ(t.FacteurY(), 1);
    EXPECT_FALSE(t.ChoisitAxeX(3));
    EXPECT_TRUE(t.ChoisitAxeY(2));
    EXPECT_DOUBLE_EQ(t.MinY, 0);
    EXPECT_DOUBLE_EQ(t.MaxY, 5);
    EXPECT_TRUE(t.ChoisitAxeX(1));
    EXPECT_EQ(&t.X(), &t.Fact[1]);
    EXPECT_DOUBLE_EQ(t.MinX, -20);

    // Factor 3 of this file is 7 for every point, so its bounds would be equal; choosing it for Y
    // is refused and Y stays on index 1.
    writeFile("plat.txt", fichier({"1 0 1 1 1 5 7 1 1 1 1 1 1", "1 1 1 1 2 4 7 1 1 1 1 1 1",
                                   "1 2 1 1 3 6 7 1 1 1 1 1 1"}));
    TListePoints p("plat.txt");
    ASSERT_TRUE(p.Valide());
    EXPECT_FALSE(p.ChoisitAxeY(2)); // every point at 7
    EXPECT_EQ(p.FacteurY(), 1);
}

// The file checked is the file read: a FIFO put in the place of a sound file never blocks the
// reading, which reads the sound file or refuses the FIFO.
TEST(TListePoints, AFifoSwappedInIsRefusedNotWaitedFor) {
    ScopedWorkDir dir;
    // The lambda runs while f.txt is exchanged with a FIFO and must return each time. The loader
    // may therefore only succeed, or fail with a message naming a regular file ("fichier
    // ordinaire"). LitValeursPropres runs on the same path only to show that it returns too; its
    // result is not checked.
    morvix::test::readWhileSwappingInAFifo("f.txt", fichier(kPoints), 20000, [] {
        TListePoints t("f.txt", 3);
        if (!t.Valide()) {
            EXPECT_NE(t.Erreur().find("fichier ordinaire"), std::string::npos) << t.Erreur();
        }
        std::vector<int64_t> v;
        LitValeursPropres("f.txt", v);
    });
}

// The first integer is the count, and that many values follow, separated by any whitespace, so "2
// 5 6" reads as 5 and 6. A missing or empty file, fewer values than announced, a non-number, a
// negative count or a negative value is a failure.
TEST(LitValeursPropres, ReadsTheCountThenTheValues) {
    ScopedWorkDir dir;
    struct Cas {
        const char *texte; // nullptr: no file
        bool ok;
        std::vector<int64_t> valeurs;
    };
    const std::vector<Cas> cas = {
        {"3\n74759\n10017\n414\n", true, {74759, 10017, 414}},
        {"2 5 6", true, {5, 6}},
        {"0\n", true, {}},
        {nullptr, false, {}},
        {"", false, {}},
        {"3\n1\n2\n", false, {}},
        {"2\n1\nx\n", false, {}},
        {"-1\n", false, {}},
        {"2\n5\n-3\n", false, {}},
    };
    for (const Cas &c : cas) {
        // Removing the previous case's file is what makes the nullptr case a truly missing file.
        std::remove("vp.txt");
        if (c.texte)
            writeFile("vp.txt", c.texte);
        // v starts as {99} so that both outcomes are shown to replace it: a success holds exactly
        // the values read, and a failure leaves v empty.
        std::vector<int64_t> v{99};
        EXPECT_EQ(LitValeursPropres("vp.txt", v), c.ok) << (c.texte ? c.texte : "(none)");
        EXPECT_EQ(v, c.valeurs);
    }
}
