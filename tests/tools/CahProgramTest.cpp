// The clustering program: Ward's merges on known points and on a real analysis.
#include "ClassificationWard.h"
#include "TestSupport.h"

#include "afc/LimitesAfc.h"
#include "afc/TListePoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace morvix;
using morvix::test::ScopedWorkDir;

TEST(Ward, MergesClosePointsFirstWithWardIndices) {
    // Two pairs on a line, far apart; equal weights.
    std::vector<std::vector<double>> coord = {{0.0}, {10.0}, {1.0}, {12.0}};
    // Worked values: 0 and 1 at distance 1 with weights 1 and 1 give 1*1/2 * 1 = 0.5. Then 10 and
    // 12 give 1/2 * 4 = 2. New nodes are numbered after the four leaves, 4 then 5. aine is the
    // smaller node number, cadet the larger.
    std::vector<cah::Fusion> f = cah::Ward({1, 1, 1, 1}, coord);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].aine, 0);
    EXPECT_EQ(f[0].cadet, 2);
    EXPECT_DOUBLE_EQ(f[0].indice, 0.5);
    EXPECT_EQ(f[1].aine, 1);
    EXPECT_EQ(f[1].cadet, 3);
    EXPECT_DOUBLE_EQ(f[1].indice, 2.0);
    EXPECT_EQ(f[2].aine, 4);
    EXPECT_EQ(f[2].cadet, 5);
    EXPECT_EQ(f[2].effectif, 4);
    // Centroids 0.5 and 11, weights 2 and 2: 2*2/4 * 10.5^2.
    EXPECT_DOUBLE_EQ(f[2].indice, 10.5 * 10.5);
    // The leaf order places each merged pair side by side: 0 with 2, then 1 with 3.
    EXPECT_EQ(cah::OrdreFeuilles(f, 4), (std::vector<int32_t>{0, 2, 1, 3}));
}

TEST(Ward, IndicesSumToTheInertiaOfTheCloud) {
    // Weighted points: the merges add up to the cloud's inertia about its centroid.
    std::vector<double> w = {0.1, 0.3, 0.2, 0.15, 0.25};
    std::vector<std::vector<double>> coord = {{1, 2}, {-1, 0.5}, {3, -2}, {0, 0}, {-2, 1}};
    double cx = 0, cy = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        cx += w[i] * coord[i][0];
        cy += w[i] * coord[i][1];
    }
    double inertie = 0;
    for (size_t i = 0; i < w.size(); ++i)
        inertie += w[i] * ((coord[i][0] - cx) * (coord[i][0] - cx) +
                           (coord[i][1] - cy) * (coord[i][1] - cy));
    // Each Ward index is the between-cluster inertia lost by that merge. The indices therefore add
    // up to the cloud's inertia, and they must never decrease from one merge to the next.
    std::vector<cah::Fusion> f = cah::Ward(w, coord);
    double somme = 0;
    for (size_t s = 0; s < f.size(); ++s) {
        somme += f[s].indice;
        if (s > 0) {
            EXPECT_LE(f[s - 1].indice, f[s].indice);
        }
    }
    EXPECT_NEAR(somme, inertie, 1e-12);
}

TEST(Ward, SameMergesAsTheClosestPairMergedEachTime) {
    // Random weighted clouds: the chain's merges, node numbers and indices are those of
    // merging the closest pair of clusters (by centroids and weights) at each step.
    uint32_t x = 2026;
    // A linear congruential step. Its top 24 bits are divided by 2^24, giving a value in [0, 1).
    auto hasard = [&x] { return ((x = x * 1664525u + 1013904223u) >> 8) / double(1 << 24); };
    for (int n : {2, 3, 17, 120}) {
        SCOPED_TRACE(n);
        std::vector<double> w(static_cast<size_t>(n));
        std::vector<std::vector<double>> coord(static_cast<size_t>(n), std::vector<double>(3));
        for (int i = 0; i < n; ++i) {
            // Weights are at least 0.1, so no cluster has zero weight.
            w[static_cast<size_t>(i)] = 0.1 + hasard();
            for (double &c : coord[static_cast<size_t>(i)])
                c = hasard() * 10;
        }
        // Clusters: weight, centroid, node.
        struct Groupe {
            double poids;
            std::vector<double> centre;
            int32_t noeud, effectif;
        };
        std::vector<Groupe> g;
        for (int i = 0; i < n; ++i)
            g.push_back({w[static_cast<size_t>(i)], coord[static_cast<size_t>(i)], i, 1});
        std::vector<cah::Fusion> attendu;
        // Brute-force reference: at each step, merge the pair with the smallest wa*wb/(wa+wb)*d2.
        // The strict < keeps the first such pair in scan order when values tie.
        while (g.size() > 1) {
            size_t ba = 0, bb = 1;
            double best = 1e300;
            for (size_t a = 0; a < g.size(); ++a)
                for (size_t b = a + 1; b < g.size(); ++b) {
                    double d2 = 0;
                    for (size_t k = 0; k < 3; ++k)
                        d2 += (g[a].centre[k] - g[b].centre[k]) * (g[a].centre[k] - g[b].centre[k]);
                    const double v = g[a].poids * g[b].poids / (g[a].poids + g[b].poids) * d2;
                    if (v < best) {
                        best = v;
                        ba = a;
                        bb = b;
                    }
                }
            // The merged cluster gets node n plus the number of merges so far, the numbering the
            // program uses.
            Groupe m{g[ba].poids + g[bb].poids, std::vector<double>(3),
                     n + static_cast<int32_t>(attendu.size()), g[ba].effectif + g[bb].effectif};
            for (size_t k = 0; k < 3; ++k)
                m.centre[k] =
                    (g[ba].poids * g[ba].centre[k] + g[bb].poids * g[bb].centre[k]) / m.poids;
            attendu.push_back({std::min(g[ba].noeud, g[bb].noeud),
                               std::max(g[ba].noeud, g[bb].noeud), m.effectif, best});
            // bb is greater than ba, so erasing bb first leaves index ba pointing at the same
            // cluster, which the merge then replaces.
            g.erase(g.begin() + static_cast<std::ptrdiff_t>(bb));
            g[ba] = m;
        }
        const std::vector<cah::Fusion> f = cah::Ward(w, coord);
        ASSERT_EQ(f.size(), attendu.size());
        for (size_t s = 0; s < f.size(); ++s) {
            EXPECT_EQ(f[s].aine, attendu[s].aine) << s;
            EXPECT_EQ(f[s].cadet, attendu[s].cadet) << s;
            EXPECT_EQ(f[s].effectif, attendu[s].effectif) << s;
            // The tolerance is relative because indices range widely across merges.
            EXPECT_NEAR(f[s].indice, attendu[s].indice, 1e-9 * attendu[s].indice) << s;
        }
    }
}

TEST(Qz5cah, ClustersTheActivePartsOfAnAnalysis) {
    ScopedWorkDir dir;
    // Masses per mille, coordinates in thousandths; part 2 is supplementary.
    morvix::test::writeFile("facteurs.txt", "4 2\n"
                                            "1 0 250 100 100 0 500 0 1 0\n"
                                            "1 1 250 110 110 0 500 0 1 0\n"
                                            "0 2 100 50 0 50 0 0 0 1\n"
                                            "1 3 500 300 -300 0 0 0 1 0\n");
    ASSERT_EQ(morvix::test::runCommand(std::string(MORVIX_BIN_DIR) + "/qz5cah"), 0);
    std::string cah = morvix::test::readFile("cah.txt");
    // The Latin-1 é is written as \xE9 and the literal is split after it. Otherwise the hex escape
    // would swallow the letter "e" that follows.
    EXPECT_NE(cah.find("3 parties class\xE9"
                       "es sur 2 facteurs"),
              std::string::npos)
        << cah;
    EXPECT_NE(cah.find("non class\xE9"
                       "es (suppl\xE9mentaires ou de masse nulle) : 2"),
              std::string::npos);
    // First merge: parts 0 and 1, node 4.
    EXPECT_NE(cah.find("       4      0      1         2"), std::string::npos) << cah;
    EXPECT_NE(cah.find("Dendrogramme"), std::string::npos);

    // A link planted under the result's name is refused, the file it points to untouched.
    std::remove("cah.txt");
    morvix::test::writeFile("victime", "intact");
    ASSERT_EQ(::symlink("victime", "cah.txt"), 0);
    std::string err;
    EXPECT_EQ(morvix::test::runCommand(std::string(MORVIX_BIN_DIR) + "/qz5cah", nullptr, &err), 1);
    EXPECT_NE(err.find("cah.txt est un lien symbolique"), std::string::npos) << err;
    EXPECT_EQ(morvix::test::readFile("victime"), "intact");
}

// The merge table stays aligned for the largest values the reader accepts: identifiers
// past a million, coordinates of 1e9 thousandths (indices of 10^12 units).
TEST(Qz5cah, LargeIdentifiersAndIndicesKeepTheColumnsAligned) {
    struct Cas {
        int32_t nbPoints;
        double coordonnee;
        size_t largeur; // of every line of the table
    } cas[] = {{3, 100, 46}, {3, 1e9, 52}, {1'000'002, 100, 48}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nbPoints);
        TListePoints points;
        points.NbPoints = c.nbPoints;
        points.NbFact = 2;
        points.Fact.assign(6, {});
        const auto np = static_cast<size_t>(c.nbPoints);
        points.Fact[0].assign(np, 0.0);
        points.Fact[1].assign(np, 0.0);
        points.Masse.assign(np, 0.0);
        points.Actif.assign(np, 0);
        // The three last parts are classified: one at the origin, two far out.
        for (size_t p = np - 3, k = 0; p < np; ++p, ++k) {
            points.Actif[p] = 1;
            points.Masse[p] = 300;
            // k = 0 places a part at the origin, k = 1 at +coordonnee, and k = 2 at -coordonnee.
            points.Fact[0][p] = k == 0 ? 0 : (k == 1 ? 1 : -1) * c.coordonnee;
            points.Fact[1][p] = k == 0 ? 1 : 0;
        }
        std::string texte, erreur;
        ASSERT_TRUE(cah::TexteCah(points, texte, erreur)) << erreur;
        const size_t debut = texte.find("   Noeud");
        ASSERT_NE(debut, std::string::npos) << texte;
        const size_t fin = texte.find("Somme", debut);
        std::vector<std::string> lignes;
        // Collects each line from the "   Noeud" header up to "Somme". That is the header plus two
        // merges of three parts, three lines in all.
        for (size_t p = debut; p < fin; p = texte.find('\n', p) + 1)
            lignes.push_back(texte.substr(p, texte.find('\n', p) - p));
        ASSERT_EQ(lignes.size(), 3u) << texte;
        for (const std::string &l : lignes)
            EXPECT_EQ(l.size(), c.largeur) << "[" << l << "]";
        EXPECT_NE(lignes[0].find("Indice"), std::string::npos);
    }
}

TEST(Qz5cah, WithoutReadableFactorsItFailsAndWritesNothing) {
    // Missing, one factor, and a large finite coordinate (it crashed the clustering).
    for (const char *contenu :
         {"", "2 1\n1 0 500 1 1 1 1\n1 1 500 1 2 1 1\n",
          "3 2\n1 0 300 1 1e200 1 1 1 1 1\n1 1 300 1 2 2 1 1 1 1\n1 2 400 1 3 1 1 1 1 1\n"}) {
        ScopedWorkDir dir;
        // An empty text means no factor file is written at all.
        if (*contenu)
            morvix::test::writeFile("facteurs.txt", contenu);
        std::string err;
        EXPECT_NE(morvix::test::runCommand(std::string(MORVIX_BIN_DIR) + "/qz5cah", nullptr, &err),
                  0);
        EXPECT_NE(err.find("qz5cah: "), std::string::npos);
        EXPECT_FALSE(morvix::test::fileExists("cah.txt"));
    }
}

TEST(LimiteFacteurs, OneLimitForTheAnalysisTheClusteringAndTheReaders) {
    // The most factors one may ask: the analysis takes the request and describes the factors
    // that can be non-zero (two for 3 x 3), every reader takes as many.
    const std::string tete = "t\n   3   3   5   1   0\n   0   1   2\n111\n(6x,5A4,3F5.0)\n"
                             "    0 a                        5    1    2\n"
                             "    1 b                        1    6    2\n"
                             "    2 c                        2    1    7\n";
    auto lanceAfc = [](std::string *err) {
        return morvix::test::runCommand(std::string(MORVIX_BIN_DIR) + "/qz5afc", nullptr, err);
    };
    {
        ScopedWorkDir dir;
        morvix::test::writeFile("coran.don",
                                tete + std::to_string(kMaxFacteurs) + "   0   0   4 150   0   0\n");
        std::string err;
        ASSERT_EQ(lanceAfc(&err), 0) << err;
        TListePoints points("facteurs.txt", 3);
        ASSERT_TRUE(points.Valide()) << points.Erreur();
        EXPECT_EQ(points.NbFact, 2);
        std::vector<int64_t> vp;
        EXPECT_TRUE(LitValeursPropres("vp.txt", vp));
        EXPECT_EQ(vp.size(), 2u);
        // A hand-built factor file that declares kMaxFacteurs factors. Every reader and qz5cah
        // must accept it at the limit.
        std::string facteurs = "3 " + std::to_string(kMaxFacteurs) + "\n";
        for (int32_t p = 0; p < 3; ++p) {
            facteurs += "1 " + std::to_string(p) + " 333 1 " + std::to_string(p + 1);
            for (int32_t k = 1; k < 3 * kMaxFacteurs; ++k)
                facteurs += k == 1 ? " " + std::to_string(3 - p) : std::string(" 0");
            facteurs += "\n";
        }
        morvix::test::writeFile("facteurs.txt", facteurs);
        TListePoints maximum("facteurs.txt", 3);
        ASSERT_TRUE(maximum.Valide()) << maximum.Erreur();
        EXPECT_EQ(maximum.NbFact, kMaxFacteurs);
        EXPECT_EQ(morvix::test::runCommand(std::string(MORVIX_BIN_DIR) + "/qz5cah", nullptr, &err),
                  0)
            << err;
    }
    // One more: refused by the analysis, with the limit in its message, and by the readers.
    ScopedWorkDir dir;
    morvix::test::writeFile("coran.don",
                            tete + std::to_string(kMaxFacteurs + 1) + "   0   0   4 150   0   0\n");
    std::string err;
    // One factor above the limit makes the analysis exit 1, name the limit, and write no factor
    // file.
    EXPECT_EQ(lanceAfc(&err), 1);
    EXPECT_NE(err.find("au plus " + std::to_string(kMaxFacteurs)), std::string::npos) << err;
    EXPECT_FALSE(morvix::test::fileExists("facteurs.txt"));
    // The same excess, declared in a factor file, is refused by TListePoints.
    std::string facteurs = "1 " + std::to_string(kMaxFacteurs + 1) + "\n1 0";
    for (int32_t k = 0; k < 3 * (kMaxFacteurs + 1) + 2; ++k)
        facteurs += " 0";
    morvix::test::writeFile("facteurs.txt", facteurs + "\n");
    TListePoints trop("facteurs.txt");
    EXPECT_FALSE(trop.Valide());
    EXPECT_NE(trop.Erreur().find("au plus"), std::string::npos) << trop.Erreur();
    // It is refused by the eigenvalue reader as well.
    std::string valeurs = std::to_string(kMaxFacteurs + 1) + "\n";
    for (int32_t k = 0; k <= kMaxFacteurs; ++k)
        valeurs += "1\n";
    morvix::test::writeFile("vp.txt", valeurs);
    std::vector<int64_t> vp;
    EXPECT_FALSE(LitValeursPropres("vp.txt", vp));
}
