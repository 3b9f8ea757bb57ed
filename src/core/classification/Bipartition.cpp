/*
 * Splits the rows of a sparse table into a head and a tail so as to maximise the chi-square of the
 * head/tail table. Every function keeps per-column head counts h and the head total H, and scores
 * them with Chi2 from Q and H. MeilleureCoupure takes the best prefix of a given row order.
 * Reaffecte then moves single rows across while each move gains enough, and Chi2Groupes scores a
 * grouping from scratch.
 */
#include "classification/Bipartition.h"

#include <cassert>

namespace morvix {

namespace {

// For a head holding H of the T cells, with Q = sum over columns of h_j^2 / c_j, the
// chi-square of the head/tail table is T^2 / (H (T - H)) x (Q - H^2 / T).
double Chi2(double q, double h, double total) {
    // An empty or full head is scored 0, which also keeps the division away from zero.
    if (h <= 0 || h >= total)
        return 0;
    return total * total / (h * (total - h)) * (q - h * h / total);
}

// Q and H of the head counts.
double SommeQ(const SousTable &t, const std::vector<int32_t> &h) {
    double q = 0;
    for (size_t j = 0; j < h.size(); ++j) {
        const auto x = static_cast<double>(h[j]);
        q += x * x / static_cast<double>(t.sommeColonne[j]);
    }
    return q;
}

} // namespace

Coupure MeilleureCoupure(const SousTable &table, std::span<const int32_t> ordre, int32_t minimum) {
    const auto n = static_cast<int32_t>(ordre.size());
    assert(minimum >= 1 && 2 * minimum <= n && "a cut needs minimum rows on each side");
    const auto total = static_cast<double>(table.total);
    std::vector<int32_t> h(static_cast<size_t>(table.NbColonnes()), 0);
    double q = 0, tete = 0;
    Coupure meilleure{minimum, -1};
    // k is the head size. Stopping at n - minimum keeps minimum rows in the tail, and sizes below
    // minimum only accumulate counts.
    for (int32_t k = 1; k <= n - minimum; ++k) {
        const int32_t i = ordre[static_cast<size_t>(k - 1)];
        for (const int32_t c : table.Ligne(i)) {
            int32_t &x = h[static_cast<size_t>(c)];
            // One more cell in column c turns x^2/c into (x+1)^2/c, so Q grows by (2x+1)/c: x=2
            // and c=10 add 0.5.
            q += static_cast<double>(2 * x + 1) /
                 static_cast<double>(table.sommeColonne[static_cast<size_t>(c)]);
            ++x;
        }
        tete += table.SommeLigne(i);
        if (k < minimum)
            continue;
        const double chi2 = Chi2(q, tete, total);
        if (chi2 > meilleure.chi2)
            meilleure = {k, chi2};
    }
    if (meilleure.chi2 < 0)
        meilleure.chi2 = 0;
    return meilleure;
}

double Chi2Groupes(const SousTable &table, const std::vector<uint8_t> &dansTete) {
    std::vector<int32_t> h(static_cast<size_t>(table.NbColonnes()), 0);
    double tete = 0;
    for (int32_t i = 0; i < table.NbLignes(); ++i)
        if (dansTete[static_cast<size_t>(i)] != 0) {
            for (const int32_t c : table.Ligne(i))
                ++h[static_cast<size_t>(c)];
            tete += table.SommeLigne(i);
        }
    return Chi2(SommeQ(table, h), tete, static_cast<double>(table.total));
}

Reaffectation Reaffecte(const SousTable &table, std::vector<uint8_t> &dansTete, int32_t minimum,
                        int32_t toursMax) {
    const auto total = static_cast<double>(table.total);
    std::vector<int32_t> h(static_cast<size_t>(table.NbColonnes()), 0);
    double tete = 0;
    int32_t lignesTete = 0;
    for (int32_t i = 0; i < table.NbLignes(); ++i)
        if (dansTete[static_cast<size_t>(i)] != 0) {
            for (const int32_t c : table.Ligne(i))
                ++h[static_cast<size_t>(c)];
            tete += table.SommeLigne(i);
            ++lignesTete;
        }
    Reaffectation r;
    while (r.tours < toursMax) {
        ++r.tours;
        // Q is summed afresh each round so that rounding does not build up over the moves.
        double q = SommeQ(table, h);
        double chi2 = Chi2(q, tete, total);
        int32_t deplaces = 0;
        for (int32_t i = 0; i < table.NbLignes(); ++i) {
            const bool versQueue = dansTete[static_cast<size_t>(i)] != 0;
            // reste is the number of rows left on the row's current side after the move.
            const int32_t reste = versQueue ? lignesTete - 1 : table.NbLignes() - lignesTete - 1;
            if (reste < minimum)
                continue;
            double dq = 0;
            for (const int32_t c : table.Ligne(i)) {
                const auto x = static_cast<double>(h[static_cast<size_t>(c)]);
                const auto cj = static_cast<double>(table.sommeColonne[static_cast<size_t>(c)]);
                // Leaving the head changes x^2 by 1-2x and joining it changes x^2 by 2x+1, each
                // divided by the column sum.
                dq += versQueue ? (1 - 2 * x) / cj : (2 * x + 1) / cj;
            }
            const double ligne = table.SommeLigne(i);
            const double teteApres = versQueue ? tete - ligne : tete + ligne;
            const double chi2Apres = Chi2(q + dq, teteApres, total);
            // A move must raise chi-square by more than kGainMinimal times itself. It is applied
            // at once, so later rows of the same round see the new counts.
            if (!(chi2Apres > chi2 + kGainMinimal * chi2))
                continue;
            for (const int32_t c : table.Ligne(i))
                h[static_cast<size_t>(c)] += versQueue ? -1 : 1;
            dansTete[static_cast<size_t>(i)] = versQueue ? 0 : 1;
            lignesTete += versQueue ? -1 : 1;
            tete = teteApres;
            q += dq;
            chi2 = chi2Apres;
            ++deplaces;
        }
        r.deplacements += deplaces;
        r.chi2 = chi2;
        if (deplaces == 0)
            break;
    }
    // The result is scored afresh from the counts, so it carries no rounding from the incremental
    // Q; when no round ran, it is scored directly from dansTete.
    if (r.tours == 0)
        r.chi2 = Chi2Groupes(table, dansTete);
    else
        r.chi2 = Chi2(SommeQ(table, h), tete, total);
    return r;
}

} // namespace morvix
