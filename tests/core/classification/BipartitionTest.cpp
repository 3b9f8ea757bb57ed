/*
 * Checks the bipartition steps against independent computations on random presence tables.
 * MeilleureCoupure must pick the cut of a given row order with the largest chi-square. Reaffecte
 * must climb to a local best while keeping both groups at a minimum size. PremierFacteur must
 * match the first factor of a dense correspondence analysis and give the same coordinates whatever
 * its thread count. Chi2Manuel recomputes each chi-square from the groups' column sums, so the
 * reference values share no code with the functions under test.
 */
#include "classification/Bipartition.h"
#include "classification/PremierFacteur.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

using namespace morvix;

namespace {

// A random presence table: every row holds at least one column.
std::vector<std::vector<int32_t>> TableAleatoire(uint32_t graine, int32_t lignes, int32_t colonnes,
                                                 double densite) {
    std::mt19937 rng(graine);
    std::bernoulli_distribution present(densite);
    std::uniform_int_distribution<int32_t> une(0, colonnes - 1);
    std::vector<std::vector<int32_t>> t(static_cast<size_t>(lignes));
    for (auto &ligne : t) {
        for (int32_t c = 0; c < colonnes; ++c)
            if (present(rng))
                ligne.push_back(c);
        if (ligne.empty())
            ligne.push_back(une(rng));
    }
    return t;
}

// The textbook chi-square, sum of (observed - expected)^2 / expected over the 2 x p table of
// column sums of the two groups.
double Chi2Manuel(const SousTable &t, const std::vector<uint8_t> &dansTete) {
    const auto p = static_cast<size_t>(t.NbColonnes());
    std::vector<double> h(p, 0), q(p, 0);
    // Each row adds 1 to its group's count for every column it holds, so dansTete must have one
    // entry per row of the table.
    for (int32_t i = 0; i < t.NbLignes(); ++i)
        for (const int32_t c : t.Ligne(i))
            (dansTete[static_cast<size_t>(i)] ? h : q)[static_cast<size_t>(c)] += 1;
    const double tete = std::accumulate(h.begin(), h.end(), 0.0);
    const double queue = std::accumulate(q.begin(), q.end(), 0.0);
    const double total = tete + queue;
    // With one group empty, every expected count on that side is zero, so 0 is returned before any
    // division by it.
    if (tete == 0 || queue == 0)
        return 0;
    double chi2 = 0;
    for (size_t j = 0; j < p; ++j) {
        const double col = h[j] + q[j];
        // Expected counts split each column total in proportion to the group totals; for example,
        // tete 30, queue 70 and a column of 10 give 3 and 7.
        const double eh = tete * col / total, eq = queue * col / total;
        chi2 += (h[j] - eh) * (h[j] - eh) / eh + (q[j] - eq) * (q[j] - eq) / eq;
    }
    return chi2;
}

// Marks the first k rows of ordre as head; for example, ordre {2, 0, 1} with k 1 and n 3 gives {0,
// 0, 1}, the mask of the cut at k.
std::vector<uint8_t> Tete(const std::vector<int32_t> &ordre, int32_t k, int32_t n) {
    std::vector<uint8_t> d(static_cast<size_t>(n), 0);
    for (int32_t i = 0; i < k; ++i)
        d[static_cast<size_t>(ordre[static_cast<size_t>(i)])] = 1;
    return d;
}

} // namespace

TEST(BipartitionTest, ChosenCutIsTheBestOfAllCuts) {
    for (uint32_t graine = 1; graine <= 30; ++graine) {
        SCOPED_TRACE(graine);
        // Size and minimum vary with the seed: seed 3 gives n 15 and minimum 4, so the cuts k = 4
        // to 11 are tried.
        const int32_t n = 12 + static_cast<int32_t>(graine % 20);
        const SousTable t = SousTableDeLignes(TableAleatoire(graine, n, 9, 0.3));
        std::vector<int32_t> ordre(static_cast<size_t>(n));
        std::iota(ordre.begin(), ordre.end(), 0);
        std::shuffle(ordre.begin(), ordre.end(), std::mt19937(graine));
        const int32_t minimum = 1 + static_cast<int32_t>(graine % 5);
        int32_t meilleur = -1;
        double chi2Meilleur = -1;
        for (int32_t k = minimum; k <= n - minimum; ++k) {
            const double chi2 = Chi2Manuel(t, Tete(ordre, k, n));
            // The relative margin keeps the earliest k among cuts that are equal up to rounding,
            // so MeilleureCoupure is expected to resolve such ties towards the smallest head.
            if (chi2 > chi2Meilleur * (1 + 1e-12)) {
                meilleur = k;
                chi2Meilleur = chi2;
            }
        }
        const Coupure c = MeilleureCoupure(t, ordre, minimum);
        EXPECT_EQ(c.tete, meilleur);
        EXPECT_NEAR(c.chi2, chi2Meilleur, 1e-9 * chi2Meilleur);
        // Recomputing with Chi2Groupes on the returned head ties the reported value to the head
        // actually chosen.
        EXPECT_NEAR(Chi2Groupes(t, Tete(ordre, c.tete, n)), chi2Meilleur, 1e-9 * chi2Meilleur);
    }
}

// Reassignment never lowers the chi-square, keeps the minimum on each side and ends where no
// single allowed move raises it any more.
TEST(BipartitionTest, ReassignmentOnlyRaisesAndEndsAtALocalBest) {
    for (uint32_t graine = 1; graine <= 30; ++graine) {
        SCOPED_TRACE(graine);
        const int32_t n = 15 + static_cast<int32_t>(graine % 17);
        const SousTable t = SousTableDeLignes(TableAleatoire(graine * 7, n, 11, 0.25));
        const int32_t minimum = 1 + static_cast<int32_t>(graine % 4);
        std::vector<uint8_t> tete(static_cast<size_t>(n), 0);
        // The start puts n / 2 rows in the head, at positions shuffled by the seed.
        std::fill(tete.begin(), tete.begin() + n / 2, 1);
        std::shuffle(tete.begin(), tete.end(), std::mt19937(graine));
        const double avant = Chi2Manuel(t, tete);
        const Reaffectation r = Reaffecte(t, tete, minimum, 50);
        const double apres = Chi2Manuel(t, tete);
        EXPECT_GE(apres, avant * (1 - 1e-12));
        EXPECT_NEAR(r.chi2, apres, 1e-9 * apres);
        const auto dansTete = std::count(tete.begin(), tete.end(), 1);
        EXPECT_GE(dansTete, minimum);
        EXPECT_GE(n - dansTete, minimum);
        // The local-best check is made only when the run stopped before the 50 passes given to
        // Reaffecte.
        if (r.tours < 50)
            for (int32_t i = 0; i < n; ++i) {
                const bool versQueue = tete[static_cast<size_t>(i)] != 0;
                // A move is allowed only if the side it leaves keeps the minimum; with minimum 3
                // and 3 rows in the head, no head row may move.
                if ((versQueue ? dansTete : n - dansTete) - 1 < minimum)
                    continue;
                std::vector<uint8_t> autre = tete;
                autre[static_cast<size_t>(i)] = versQueue ? 0 : 1;
                EXPECT_LE(Chi2Manuel(t, autre), apres * (1 + 1e-9)) << i;
            }
    }
}

// The first factor against a dense correspondence analysis of the same small table.
TEST(PremierFacteurTest, MatchesADenseAnalysis) {
    for (uint32_t graine = 1; graine <= 10; ++graine) {
        SCOPED_TRACE(graine);
        const SousTable t = SousTableDeLignes(TableAleatoire(graine, 25, 10, 0.35));
        const auto n = static_cast<Eigen::Index>(t.NbLignes());
        const auto p = static_cast<Eigen::Index>(t.NbColonnes());
        Eigen::MatrixXd x = Eigen::MatrixXd::Zero(n, p);
        for (Eigen::Index i = 0; i < n; ++i)
            for (const int32_t c : t.Ligne(static_cast<int32_t>(i)))
                x(i, c) = 1;
        const double total = x.sum();
        const Eigen::VectorXd r = x.rowwise().sum() / total, c = x.colwise().sum() / total;
        // These are the standardised residuals of correspondence analysis, Dr^-1/2 (P - r c^T)
        // Dc^-1/2. The square of the largest singular value is the first eigenvalue, and Dr^-1/2
        // times the first left singular vector gives the row coordinates up to scale.
        const Eigen::MatrixXd s = r.cwiseSqrt().cwiseInverse().asDiagonal() *
                                  (x / total - r * c.transpose()) *
                                  c.cwiseSqrt().cwiseInverse().asDiagonal();
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(s, Eigen::ComputeThinU);
        const Eigen::VectorXd attendu =
            r.cwiseSqrt().cwiseInverse().asDiagonal() * svd.matrixU().col(0);

        const Facteur f = PremierFacteur(t, 1);
        ASSERT_TRUE(f.ok);
        EXPECT_NEAR(f.valeurPropre, svd.singularValues()(0) * svd.singularValues()(0), 1e-10);
        // Proportional up to a factor, and the largest magnitude positive.
        Eigen::Index iMax = 0;
        // The scale is taken at the entry of largest magnitude, and the tolerance is relative to
        // that entry, so small coordinates are not judged against their own size.
        for (Eigen::Index i = 0; i < n; ++i)
            if (std::abs(attendu(i)) > std::abs(attendu(iMax)))
                iMax = i;
        const double facteur = f.coordonnees[static_cast<size_t>(iMax)] / attendu(iMax);
        EXPECT_GT(f.coordonnees[static_cast<size_t>(iMax)], 0);
        for (Eigen::Index i = 0; i < n; ++i)
            EXPECT_NEAR(f.coordonnees[static_cast<size_t>(i)], facteur * attendu(i),
                        1e-8 * std::abs(facteur * attendu(iMax)));
    }
}

TEST(PremierFacteurTest, SameCoordinatesForAnyNumberOfThreadsAndForIdenticalRows) {
    // The last row is a copy of row 7. EXPECT_EQ demands bit-for-bit equality, both between one
    // and two threads and between the two identical rows.
    auto lignes = TableAleatoire(5, 40000, 60, 0.12);
    lignes[39999] = lignes[7];
    const SousTable t = SousTableDeLignes(lignes);
    const Facteur un = PremierFacteur(t, 1), deux = PremierFacteur(t, 2);
    ASSERT_TRUE(un.ok && deux.ok);
    EXPECT_EQ(un.coordonnees, deux.coordonnees);
    EXPECT_EQ(un.coordonnees[7], un.coordonnees[39999]);
}
