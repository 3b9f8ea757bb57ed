// Ward's merges against a plain nearest-neighbour chain over a full matrix and a list of
// live slots: same merges, same node numbers, the same indices to the last bit, ties
// included.
#include "ClassificationWard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using namespace morvix;

namespace {

// Ties go to the chain's previous link, else to the lowest slot; a merge keeps the lower
// slot; merges are then sorted by index (stable) and the nodes renumbered.
std::vector<cah::Fusion> wardReference(const std::vector<double> &w0,
                                       const std::vector<std::vector<double>> &coord) {
    // n is the number of points; d holds the full n-by-n matrix of Ward costs in row-major order,
    // and w is a copy of the weights so that merges can grow them without touching the caller's
    // vector.
    const size_t n = w0.size();
    std::vector<double> d(n * n), w(w0);
    auto at = [&](size_t a, size_t b) -> double & { return d[a * n + b]; };
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            double d2 = 0;
            for (size_t k = 0; k < coord[a].size(); ++k)
                d2 += (coord[a][k] - coord[b][k]) * (coord[a][k] - coord[b][k]);
            // This is the Ward cost of two singletons: w_a*w_b/(w_a+w_b) times their squared
            // Euclidean distance. For example, weights 0.25 and 0.5 at points 1 apart give
            // 0.125/0.75*1 = 1/6. The matrix is filled symmetrically, and the diagonal stays 0 and
            // is never read.
            at(a, b) = at(b, a) = w[a] * w[b] / (w[a] + w[b]) * d2;
        }
    // noeud maps a slot to its node, which is the point's own index or, after a merge, -1 minus
    // the raw merge number. vivants lists the live slots in increasing order, and erase keeps that
    // order. chaine is the nearest-neighbour chain.
    std::vector<int32_t> noeud(n), vivants(n), chaine;
    for (size_t a = 0; a < n; ++a)
        noeud[a] = vivants[a] = static_cast<int32_t>(a);
    struct Brute {
        int32_t a, b;
        double indice;
    };
    std::vector<Brute> brutes;
    while (vivants.size() > 1) {
        if (chaine.empty())
            chaine.push_back(vivants.front());
        const auto a = static_cast<size_t>(chaine.back());
        // The previous link is the first candidate, so the strict < below replaces it only with a
        // strictly nearer slot. Ties therefore stay on the previous link; otherwise the ascending
        // scan of vivants keeps the lowest slot.
        int32_t b = chaine.size() > 1 ? chaine[chaine.size() - 2] : -1;
        const int32_t precedent = b;
        double best = b >= 0 ? at(a, static_cast<size_t>(b)) : 1e300;
        for (int32_t c : vivants)
            if (static_cast<size_t>(c) != a && at(a, static_cast<size_t>(c)) < best) {
                best = at(a, static_cast<size_t>(c));
                b = c;
            }
        // If the nearest slot is not the previous link, the chain grows by one. If it is, a and b
        // are each other's nearest and are merged.
        if (b != precedent) {
            chaine.push_back(b);
            continue;
        }
        // Both ends leave the chain, and the rest of the chain is kept for the next search.
        chaine.resize(chaine.size() - 2);
        const auto ub = static_cast<size_t>(b);
        const size_t garde = std::min(a, ub), ote = std::max(a, ub);
        for (int32_t c : vivants) {
            const auto k = static_cast<size_t>(c);
            // This is the Ward update of the merged cluster's cost to every other live k. It reads
            // the old weights of a and b, so the weight sum further down must come after this
            // loop.
            if (k != a && k != ub)
                at(k, garde) = at(garde, k) =
                    ((w[k] + w[a]) * at(a, k) + (w[k] + w[ub]) * at(ub, k) - w[k] * best) /
                    (w[k] + w[a] + w[ub]);
        }
        // The nodes are recorded before noeud[garde] is overwritten to name the new cluster.
        brutes.push_back({noeud[a], noeud[ub], best});
        vivants.erase(std::find(vivants.begin(), vivants.end(), static_cast<int32_t>(ote)));
        w[garde] = w[a] + w[ub];
        // A negative raw number keeps merges apart from points until they are renumbered after the
        // sort.
        noeud[garde] = -1 - static_cast<int32_t>(brutes.size() - 1);
    }
    std::vector<size_t> ordre(brutes.size());
    for (size_t i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    // A stable sort keeps the chain's order among equal indices, which is how ties are settled.
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](size_t x, size_t y) { return brutes[x].indice < brutes[y].indice; });
    std::vector<int32_t> nouveau(brutes.size()), taille(n + brutes.size(), 1);
    for (size_t s = 0; s < ordre.size(); ++s)
        nouveau[ordre[s]] = static_cast<int32_t>(n + s);
    auto id = [&](int32_t x) { return x >= 0 ? x : nouveau[static_cast<size_t>(-1 - x)]; };
    std::vector<cah::Fusion> f;
    for (size_t s = 0; s < ordre.size(); ++s) {
        const Brute &m = brutes[ordre[s]];
        // The smaller node id goes first. The size is the sum of both sizes, where every point
        // starts at 1 and each merge's size is stored at n+s.
        const int32_t x = std::min(id(m.a), id(m.b)), y = std::max(id(m.a), id(m.b));
        const int32_t e = taille[static_cast<size_t>(x)] + taille[static_cast<size_t>(y)];
        taille[n + s] = e;
        f.push_back({x, y, e, m.indice});
    }
    return f;
}

} // namespace

TEST(Ward, SameMergesAsAPlainChainWithTiesAndManyPoints) {
    // Clouds on coarse grids with few distinct weights (many equal costs, duplicate points)
    // and a finer one; sizes past the matrix's successive shrinkings.
    uint32_t x = 27;
    // This is a linear congruential generator seeded with 27, so the clouds are the same on every
    // run. Its low 8 bits are dropped, and the result lies in [0, k).
    auto hasard = [&x](uint32_t k) { return ((x = x * 1664525u + 1013904223u) >> 8) % k; };
    struct Cas {
        // n is the number of points, grille the count of coordinate values per axis, poids the
        // count of distinct weights, and dims the number of axes.
        int32_t n, grille, poids, dims;
    } cas[] = {{2, 3, 1, 1},   {5, 2, 1, 1},        {70, 3, 1, 2}, {300, 4, 2, 2},
               {700, 5, 3, 3}, {1200, 1000, 50, 5}, {257, 1, 1, 2}};
    for (const Cas &c : cas) {
        // Failures are labelled with the point count of the case.
        SCOPED_TRACE(c.n);
        std::vector<double> w(static_cast<size_t>(c.n));
        std::vector<std::vector<double>> coord(static_cast<size_t>(c.n),
                                               std::vector<double>(static_cast<size_t>(c.dims)));
        for (size_t i = 0; i < w.size(); ++i) {
            // Weights are 0.25 times 1 to poids, and coordinates are multiples of 0.5 below
            // 0.5*grille.
            w[i] = 0.25 * (1 + hasard(static_cast<uint32_t>(c.poids)));
            for (double &v : coord[i])
                v = 0.5 * hasard(static_cast<uint32_t>(c.grille));
        }
        const std::vector<cah::Fusion> attendu = wardReference(w, coord);
        const std::vector<cah::Fusion> f = cah::Ward(w, coord);
        // The sizes are checked first, so the loop below never reads past either vector.
        ASSERT_EQ(f.size(), attendu.size());
        for (size_t s = 0; s < f.size(); ++s) {
            ASSERT_EQ(f[s].aine, attendu[s].aine) << s;
            ASSERT_EQ(f[s].cadet, attendu[s].cadet) << s;
            ASSERT_EQ(f[s].effectif, attendu[s].effectif) << s;
            // ASSERT_EQ compares the doubles exactly.
            ASSERT_EQ(f[s].indice, attendu[s].indice) << s; // bit for bit
        }
    }
}
