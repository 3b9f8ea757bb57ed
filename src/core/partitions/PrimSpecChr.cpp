#include "partitions/PrimSpecChr.h"

#include "base/SegmentStore.h"
#include "base/charg1.h"
#include "partitions/Avancement.h"
#include "partitions/Partition.h"
#include "partitions/Specificite.h"
#include "util/Annulation.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace morvix {

PrimSpecChr::PrimSpecChr(const Partition &partition, int32_t seuilPct, int32_t frqMin)
    : NbParties(partition.NbParties), Nbocc(partition.Base().Nbocc()), Seuil(seuilPct * 0.01),
      FrqMin(frqMin), m_partition(&partition) {}

int32_t PrimSpecChr::FrqTotale(int32_t code) const {
    const charg1 &base = m_partition->Base();
    if (code >= 0 && code < base.Nbart())
        return base.RetourneFrq(code);
    // Segments have no dictionary entry: their frequency is the store's.
    const SegmentStore *store = base.SegmentStoreAttache();
    const int32_t k = code - base.Nbart() - 1;
    if (store && k >= 0 && k < store->NbSegments())
        return store->FrqSeg(k);
    return -1;
}

// The parts' sizes summed from the first part: run (i, j) holds S[j + 1] - S[i] occurrences.
// Nothing is kept per run: a partition of n parts has n(n+1)/2 runs.
struct PrimSpecChr::Runs {
    std::vector<int64_t> S;
};

// One thread's scratch for calculeCode.
struct PrimSpecChr::Travail {
    std::vector<int32_t> prefixe;
    std::vector<double> lnC;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> lignes; // a row block's open columns
    std::vector<std::array<int32_t, 4>> boites;                   // rows a..b, columns c..d
    struct BoiteBornee {
        double borne; // lower bound of the log of ValSpec's sum over the box
        double lnp;   // and of ln P(X = k)
        int32_t a, b, c, d;
    };
    std::vector<BoiteBornee> tas;
    struct Candidat {
        int32_t i, j, k;
        double v;
    };
    std::vector<Candidat> candidats;
};

bool PrimSpecChr::Calcule(ProgressionSpec progression, const Annulation *annulation) {
    const Partition &part = *m_partition;
    const charg1 &base = part.Base();
    m_resultats.clear();
    const auto n = static_cast<size_t>(NbParties);
    if (n == 0)
        return true;

    Runs runs;
    runs.S.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i)
        runs.S[i + 1] = runs.S[i] + part.Taille[i];

    // The codes that pass the minimum frequency, forms first, then segments.
    const SegmentStore *store = base.SegmentStoreAttache();
    struct Tache {
        int32_t code, F;
    };
    std::vector<Tache> taches;
    for (int32_t e = 0; e < base.Nbform(); ++e)
        if (const int32_t F = base.RetourneFrq(e); F > FrqMin)
            taches.push_back({e, F});
    const auto nbFormes = static_cast<int32_t>(taches.size());
    if (store)
        for (int32_t e = base.Nbart() + 1; e <= base.NbTotEntites(); ++e)
            if (const int32_t F = FrqTotale(e); F > FrqMin)
                taches.push_back({e, F});
    detail::Avancement avancement(progression, static_cast<int64_t>(taches.size()));

    // Codes are independent: threads take them in turn, and this thread reports the
    // progress and gathers the results in code order.
    std::vector<ResSpecChr> resultats(taches.size());
    const size_t fils = threadsFor(m_fils);
    std::vector<Travail> travaux(fils);
    std::vector<std::vector<FrqNonNulle>> frqs(fils);
    const bool fini = runInOrder(
        taches.size(), fils,
        [&](size_t t, size_t f) {
            const Tache &tache = taches[t];
            if (static_cast<int32_t>(t) < nbFormes) {
                calculeCode(tache.code, tache.F, part.LigneForme(tache.code), runs, travaux[f],
                            resultats[t]);
            } else {
                part.FrqPartiesNonNulles(tache.code, frqs[f]);
                calculeCode(tache.code, tache.F, frqs[f], runs, travaux[f], resultats[t]);
            }
        },
        [&](size_t t) { avancement.pas(static_cast<int32_t>(t) < nbFormes ? 0 : 1); },
        [annulation] { return Annulee(annulation); });
    if (!fini) {
        m_resultats.clear();
        return false;
    }
    for (const ResSpecChr &r : resultats)
        if (r.Coeff != 0)
            m_resultats.push_back(r);
    return true;
}

void PrimSpecChr::calculeCode(int32_t code, int32_t F, std::span<const FrqNonNulle> frq,
                              const Runs &runs, Travail &w, ResSpecChr &resultat) const {
    const auto n = static_cast<size_t>(NbParties);
    std::vector<int32_t> &prefixe = w.prefixe;
    std::vector<double> &lnC = w.lnC;
    prefixe.assign(n + 1, 0);
    for (const FrqNonNulle &c : frq)
        prefixe[static_cast<size_t>(c.Indice) + 1] = c.Frq;
    for (size_t p = 0; p < n; ++p)
        prefixe[p + 1] += prefixe[p];

    const double T = Nbocc, dF = F;
    const double lnT = LnFact(T), lnF = LnFact(dF), lnTmF = LnFact(T - dF);
    // ln P(X = k) = lnTmF - lnT + lnC(F, k) + sum_{m<k} ln(t - m) + sum_{m<F-k} ln(T - t - m).
    // Since ln(1 - x) >= -x / (1 - x), sum_{m<k} ln(t - m) >= k ln t - k(k-1) / (2(t-k+1)),
    // and the same for the second sum: a lower bound of the point probability that costs no
    // factorial. The tail is at least the point probability, so a run whose bound already
    // makes it non-specific, or no stronger than the best run so far, needs no ValSpec.
    // `marge` covers the rounding of both computations and the series of LnFact.
    const int32_t kMax = std::min(F, static_cast<int32_t>(prefixe[n]));
    lnC.resize(static_cast<size_t>(kMax) + 1);
    for (int32_t k = 0; k <= kMax; ++k)
        lnC[static_cast<size_t>(k)] = lnF - LnFact(k) - LnFact(dF - k);
    const double c0 = lnTmF - lnT;
    const double marge = 1e-5 + 1e-13 * lnT;
    // A threshold of 0 leaves specific only the runs whose probability underflows to 0.
    const double lnSeuil =
        std::log(std::max(Seuil, std::numeric_limits<double>::denorm_min())) + 1e-9;
    constexpr double kLn10 = 2.302585092994046;
    const double kLnPlancher = std::log(1e-50);
    const int64_t *S = runs.S.data();
    auto taille = [S](size_t i, size_t j) { return static_cast<double>(S[j + 1] - S[i]); };

    // The bound of one run of size t holding k occurrences.
    auto borneRun = [&](double t, int32_t k) {
        const double dk = k, reste = dF - dk, horsRun = T - t;
        if (reste > horsRun) // inconsistent counts: no bound
            return -HUGE_VAL;
        double borne = c0 + lnC[static_cast<size_t>(k)];
        if (k > 0)
            borne += dk * std::log(t) - dk * (dk - 1.0) / (2.0 * (t - dk + 1.0));
        if (reste > 0.0)
            borne +=
                reste * std::log(T - t) - reste * (reste - 1.0) / (2.0 * (horsRun - reste + 1.0));
        return borne;
    };
    // A bound of every run of size t1 … t2 holding k1 … k2 occurrences: each term of the
    // run's bound is monotonic in k and t, or concave in k, so it is bounded by its value at
    // a corner. Runs without a form occurrence between them share most of their bound, which
    // makes it tight.
    auto borneBoite = [&](double t1, double t2, int32_t k1, int32_t k2) {
        const double d1 = k1, d2 = k2, reste1 = dF - d1, reste2 = dF - d2;
        if (t1 - d2 + 1.0 <= 0.0 || T - t2 - reste1 + 1.0 <= 0.0)
            return -HUGE_VAL;
        double borne = c0 + std::min(lnC[static_cast<size_t>(k1)], lnC[static_cast<size_t>(k2)]);
        if (k1 > 0)
            borne += d1 * std::log(t1);
        if (k2 > 1)
            borne -= d2 * (d2 - 1.0) / (2.0 * (t1 - d2 + 1.0));
        if (reste2 > 0.0)
            borne += reste2 * std::log(T - t2);
        if (reste1 > 1.0)
            borne -= reste1 * (reste1 - 1.0) / (2.0 * (T - t2 - reste1 + 1.0));
        return borne;
    };

    // The same bound from the exact point probabilities at the four corners: ln P(X = k) is
    // concave in k for a given t and in t for a given k (the hypergeometric law is
    // log-concave in both), so over the box it is least at a corner. Dearer (a dozen
    // factorial logarithms), it is taken where the cheap bound fails: for frequent forms,
    // whose cheap bound is loose by a term in k^3 / t^2.
    auto borneExacte = [&](double t1, double t2, int32_t k1, int32_t k2) {
        if (t1 - k2 < 0.0 || T - t2 - (dF - k1) < 0.0)
            return -HUGE_VAL;
        const double lt[2] = {LnFact(t1), LnFact(t2)}, lr[2] = {LnFact(T - t1), LnFact(T - t2)};
        const double tt[2] = {t1, t2};
        const int32_t kk[2] = {k1, k2};
        double borne = HUGE_VAL;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) {
                const double t = tt[a], k = kk[b];
                borne = std::min(borne, c0 + lnC[static_cast<size_t>(kk[b])] + lt[a] -
                                            LnFact(t - k) + lr[a] - LnFact(T - dF - t + k));
            }
        return borne;
    };
    // A bound of the sum ValSpec walks for every run of the box, from a bound lnp of its first
    // term. The walk's ratios only decrease along it (log-concavity), so its first L terms sum
    // to at least p (1 + r + ... + r^(L-1)), r being the ratio of the L-th step at the box's
    // least favourable corner; the walk may stop at a term below 1e-10, leaving out less than
    // L 1e-10 (taken twice, for rounding). Runs below the mode walk down, the others up: each
    // direction present counts.
    auto borneQueue = [&](double t1, double t2, int32_t k1, int32_t k2, double lnp) {
        // The walk starts from p, never below 1e-50, and always takes its first step.
        const double p = std::max(std::exp(lnp), 1e-50);
        auto somme = [&](auto ratio) {
            double r = ratio(2);
            double meilleure = p * (1.0 + (r > 0.0 ? r : 0.0));
            for (const int L : {4, 16, 64}) {
                r = ratio(L);
                if (!(r > 0.0))
                    r = 0.0;
                double rL = r; // r^L by squaring
                for (int e = 1; e < L; e *= 2)
                    rL *= rL;
                const double g = r >= 1.0 ? L : (1.0 - rL) / (1.0 - r);
                meilleure = std::max(meilleure, p * g - L * 2e-10);
            }
            return meilleure;
        };
        double s = HUGE_VAL;
        if ((dF + 1.0) * (t1 + 1.0) / (T + 2.0) <= k2)
            s = std::min(s, somme([&](int L) {
                             const double j = k2 + L - 2;
                             const double den = (j + 1.0) * (T - dF - t1 + j + 1.0);
                             return den > 0.0 ? (dF - j) * (t1 - j) / den : 0.0;
                         }));
        if ((dF + 1.0) * (t2 + 1.0) / (T + 2.0) > k1)
            s = std::min(s, somme([&](int L) {
                             const double j = k1 - L + 2;
                             const double den = (dF - j + 1.0) * (t2 - j + 1.0);
                             return j > 0.0 && den > 0.0 ? j * (T - dF - t2 + j) / den : 0.0;
                         }));
        return s == HUGE_VAL ? lnp : std::max(lnp, std::log(s));
    };
    // The least and largest sizes and counts of the runs (i, j), a <= i <= b,
    // max(i, c) <= j <= d, for c >= a.
    struct Coins {
        double t1, t2;
        int32_t k1, k2;
    };
    auto coins = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b),
                   uc = static_cast<size_t>(c), ud = static_cast<size_t>(d);
        const bool audela = c >= b;
        return Coins{audela ? taille(ub, uc) : 0.0, taille(ua, ud),
                     audela ? prefixe[uc + 1] - prefixe[ub] : 0, prefixe[ud + 1] - prefixe[ua]};
    };
    // Whether a box is better cut across its rows than across its last parts: where the sizes
    // spread most.
    auto coupeLignes = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        return S[static_cast<size_t>(b)] - S[static_cast<size_t>(a)] >=
               S[static_cast<size_t>(d) + 1] - S[static_cast<size_t>(c) + 1];
    };
    // Whether no run of the box can beat the best one so far.
    auto exclue = [&](double t1, double t2, int32_t k1, int32_t k2, double limite) {
        return borneBoite(t1, t2, k1, k2) - marge > limite ||
               borneExacte(t1, t2, k1, k2) - marge > limite;
    };

    double plafond = 0.0, uLimite = lnSeuil;
    ResSpecChr r{code, 0, 0, 0, 0};
    // Evaluates run (i, j); false once no run can beat the best one any more.
    auto evalue = [&](size_t i, size_t j, int32_t k) {
        const double t = taille(i, j);
        if (borneRun(t, k) - marge > uLimite)
            return true;
        const double v = detail::ValSpecAuDela(T, t, dF, k, Seuil, lnT, lnTmF, LnFact(T - t), lnF,
                                               LnFact(t), plafond);
        if (!(std::fabs(v) > plafond))
            return true;
        r.f = k;
        r.Coeff = ArrondiSpec(v);
        r.Premiere = static_cast<int32_t>(i);
        r.Derniere = static_cast<int32_t>(j);
        // A later run replaces this one only if it is stronger by more than the rounding
        // of the sums of LnFact terms.
        plafond = std::fabs(v) * (1.0 + 1e-9);
        uLimite = std::min(lnSeuil, (1.0 + 1e-6 - plafond) * kLn10);
        // No magnitude exceeds 51: nothing can beat this run any more.
        return !(plafond > 51.0 + 1e-9);
    };
    // The runs are visited row by row (first part i, then last part j), and only a run that
    // beats the best one so far changes anything; such a run beats by more than 1e-9 every run
    // visited before it. So with the strongest magnitude M known, a run of magnitude at most
    // u = M (1 - 1e-6) acts only through u: the runs above u, replayed in visiting order,
    // leave the same best run as the full visit from the first one that beats by more than
    // 1e-9 both u and every run above u before it. These runs are found first, the boxes of
    // runs taken in the order of their bounds (the most promising first, which raises u
    // soonest). When none qualifies (near-ties all the way up) or too many runs come near M,
    // the ordered visit decides. A run whose record would end the visit (magnitude 51) makes
    // every run after it irrelevant.
    auto rechercheBornee = [&]() -> bool {
        constexpr double kEcart = 1e-6;
        constexpr size_t kMaxCandidats = size_t{1} << 16;
        using Boite = Travail::BoiteBornee;
        auto &tas = w.tas;
        auto &candidats = w.candidats;
        tas.clear();
        candidats.clear();
        double meilleur = 0.0, u = 0.0, limiteU = (1.0 + 1e-6) * kLn10,
               limite = std::min(lnSeuil, limiteU);
        // The sum bound is compared with the threshold only above the floor of 1e-50, which
        // applies after the threshold test.
        auto exclueQueue = [&](double bq, double lnp) {
            return bq - marge > limiteU || (lnp >= kLnPlancher && bq - marge > lnSeuil);
        };
        // The earliest run found whose record would end the visit.
        int32_t si = std::numeric_limits<int32_t>::max(), sj = si;
        auto apres = [&](int32_t i, int32_t j) { return i > si || (i == si && j > sj); };
        auto plusTot = [](const Boite &x, const Boite &y) { return x.borne > y.borne; };
        auto ajoute = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
            c = std::max(c, a);
            if (c > d || apres(a, c))
                return;
            const auto [t1, t2, k1, k2] = coins(a, b, c, d);
            const double bb = borneBoite(t1, t2, k1, k2);
            if (bb - marge > limite)
                return;
            const double be = borneExacte(t1, t2, k1, k2);
            if (be - marge > limite)
                return;
            const double lnp = std::max(bb, be), bq = borneQueue(t1, t2, k1, k2, lnp);
            if (exclueQueue(bq, lnp))
                return;
            tas.push_back({bq, lnp, a, b, c, d});
            std::push_heap(tas.begin(), tas.end(), plusTot);
        };
        ajoute(0, static_cast<int32_t>(n) - 1, 0, static_cast<int32_t>(n) - 1);
        while (!tas.empty()) {
            std::pop_heap(tas.begin(), tas.end(), plusTot);
            const Boite x = tas.back();
            tas.pop_back();
            if (exclueQueue(x.borne, x.lnp) || apres(x.a, x.c))
                continue;
            const int64_t lignes = x.b - x.a + 1, colonnes = x.d - x.c + 1;
            if (lignes * colonnes <= 16) {
                for (int32_t i = x.a; i <= x.b; ++i)
                    for (int32_t j = std::max(x.c, i); j <= x.d && !apres(i, j); ++j) {
                        const auto ui = static_cast<size_t>(i), uj = static_cast<size_t>(j);
                        const int32_t k = prefixe[uj + 1] - prefixe[ui];
                        const double t = taille(ui, uj);
                        const double br = borneRun(t, k);
                        if (br - marge > limite || exclueQueue(borneQueue(t, t, k, k, br), br))
                            continue;
                        const double v = detail::ValSpecAuDela(T, t, dF, k, Seuil, lnT, lnTmF,
                                                               LnFact(T - t), lnF, LnFact(t), u);
                        const double m = std::fabs(v);
                        if (!(m > u))
                            continue;
                        if (candidats.size() == kMaxCandidats)
                            return false;
                        candidats.push_back({i, j, k, v});
                        if (m * (1.0 + 1e-9) > 51.0 + 1e-9 && (i < si || (i == si && j < sj))) {
                            si = i;
                            sj = j;
                        }
                        if (m > meilleur) {
                            meilleur = m;
                            u = m * (1.0 - kEcart);
                            limiteU = (1.0 + 1e-6 - u) * kLn10;
                            limite = std::min(lnSeuil, limiteU);
                        }
                    }
                continue;
            }
            if (lignes > 1 && (colonnes == 1 || coupeLignes(x.a, x.b, x.c, x.d))) {
                const int32_t m = x.a + (x.b - x.a) / 2;
                ajoute(x.a, m, x.c, x.d);
                ajoute(m + 1, x.b, x.c, x.d);
            } else {
                const int32_t m = x.c + (x.d - x.c) / 2;
                ajoute(x.a, x.b, x.c, m);
                ajoute(x.a, x.b, m + 1, x.d);
            }
        }
        // Boxes do not overlap: each run appears once.
        std::sort(candidats.begin(), candidats.end(),
                  [](const Travail::Candidat &x, const Travail::Candidat &y) {
                      return x.i != y.i ? x.i < y.i : x.j < y.j;
                  });
        double avant = u;
        bool sur = false;
        for (const Travail::Candidat &z : candidats) {
            if (apres(z.i, z.j))
                break;
            const double m = std::fabs(z.v);
            if (!(m > u))
                continue;
            if (!sur) {
                if (!(m > avant * (1.0 + 1e-9))) {
                    avant = std::max(avant, m);
                    continue;
                }
                sur = true;
            } else if (!(m > plafond)) {
                continue;
            }
            r = {code, z.k, ArrondiSpec(z.v), z.i, z.j};
            plafond = m * (1.0 + 1e-9);
            if (plafond > 51.0 + 1e-9)
                return true;
        }
        if (!sur)
            return meilleur == 0.0;
        return si == std::numeric_limits<int32_t>::max();
    };
    // The ordered visit: any run that a bound proves unable to beat the best one so far may be
    // left out. A block of rows is first cut into boxes of runs (rows a…b, last parts c…d)
    // bounded at once with the best run known when the block starts (the bound only gets
    // stricter after); the boxes left open are then visited row by row in that order, in
    // blocks of runs that grow while their bound rules them out.
    auto parcoursOrdonne = [&] {
        constexpr size_t kLignesBloc = 64;
        w.lignes.resize(kLignesBloc);
        for (size_t i0 = 0; i0 < n; i0 += kLignesBloc) {
            const size_t i1 = std::min(n, i0 + kLignesBloc) - 1;
            for (auto &l : w.lignes)
                l.clear();
            w.boites.assign(1, {static_cast<int32_t>(i0), static_cast<int32_t>(i1),
                                static_cast<int32_t>(i0), static_cast<int32_t>(n - 1)});
            while (!w.boites.empty()) {
                const auto [a, b, c0Boite, d] = w.boites.back();
                w.boites.pop_back();
                const int32_t c = std::max(c0Boite, a);
                if (c > d)
                    continue;
                const auto [t1, t2, k1, k2] = coins(a, b, c, d);
                if (exclue(t1, t2, k1, k2, uLimite))
                    continue;
                const int64_t lignes = b - a + 1, colonnes = d - c + 1;
                if (lignes == 1 || lignes * colonnes <= 256) {
                    for (int32_t i = a; i <= b; ++i)
                        if (std::max(c, i) <= d)
                            w.lignes[static_cast<size_t>(i) - i0].emplace_back(std::max(c, i), d);
                    continue;
                }
                if (coupeLignes(a, b, c, d)) {
                    const int32_t m = a + (b - a) / 2;
                    w.boites.push_back({a, m, c, d});
                    w.boites.push_back({m + 1, b, c, d});
                } else {
                    const int32_t m = c + (d - c) / 2;
                    w.boites.push_back({a, b, c, m});
                    w.boites.push_back({a, b, m + 1, d});
                }
            }
            for (size_t i = i0; i <= i1; ++i) {
                auto &ouvertes = w.lignes[i - i0];
                std::sort(ouvertes.begin(), ouvertes.end());
                const int32_t avant = prefixe[i];
                for (const auto &[c, d] : ouvertes) {
                    size_t bloc = 8;
                    for (auto j1 = static_cast<size_t>(c); j1 <= static_cast<size_t>(d);) {
                        const size_t j2 = std::min(static_cast<size_t>(d), j1 + bloc - 1);
                        const int32_t k1 = prefixe[j1 + 1] - avant, k2 = prefixe[j2 + 1] - avant;
                        if (j2 > j1 && exclue(taille(i, j1), taille(i, j2), k1, k2, uLimite)) {
                            j1 = j2 + 1;
                            bloc = std::min<size_t>(bloc * 2, 1024);
                            continue;
                        }
                        for (size_t j = j1; j <= j2; ++j)
                            if (!evalue(i, j, prefixe[j + 1] - avant))
                                return;
                        j1 = j2 + 1;
                        bloc = 8;
                    }
                }
            }
        }
    };
    if (!rechercheBornee()) {
        r = {code, 0, 0, 0, 0};
        plafond = 0.0;
        parcoursOrdonne();
    }
    if (r.Coeff != 0) {
        // An under-use at an end is an over-use of the rest; a run covering every part has no
        // complement and stays as it is.
        const int32_t derniere = NbParties - 1;
        if (r.Coeff < 0 && !(r.Premiere == 0 && r.Derniere == derniere)) {
            if (r.Premiere == 0) {
                r.Coeff = -r.Coeff;
                r.Premiere = r.Derniere + 1;
                r.Derniere = derniere;
            } else if (r.Derniere == derniere) {
                r.Coeff = -r.Coeff;
                r.Derniere = r.Premiere - 1;
                r.Premiere = 0;
            }
        }
    }
    resultat = r;
}

void PrimSpecChr::Trie(int32_t ordre) {
    if (ordre < 0 || ordre > 9)
        return;
    const charg1 &base = m_partition->Base();
    auto trie = [&](auto cle) {
        const bool desc = ordre % 2 == 1;
        std::stable_sort(m_resultats.begin(), m_resultats.end(),
                         [&](const ResSpecChr &a, const ResSpecChr &b) {
                             return desc ? cle(b) < cle(a) : cle(a) < cle(b);
                         });
    };
    switch (ordre / 2) {
    case 0: {
        // Alphabetical rank; a segment, which has none, by the ranks of its forms (after the
        // form it begins with, before the longer segments it begins). Keys made once.
        const SegmentStore *store = base.SegmentStoreAttache();
        std::vector<std::pair<std::vector<int32_t>, ResSpecChr>> cles;
        cles.reserve(m_resultats.size());
        for (const ResSpecChr &r : m_resultats) {
            std::vector<int32_t> rangs;
            if (r.Code >= 0 && r.Code < base.Nbart()) {
                rangs.push_back(base.Lexg(r.Code));
            } else if (store != nullptr && r.Code > base.Nbart() &&
                       r.Code - base.Nbart() - 1 < store->NbSegments()) {
                for (int32_t forme : store->Formes(r.Code - base.Nbart() - 1)) {
                    rangs.push_back(base.Lexg(forme));
                }
            }
            cles.emplace_back(std::move(rangs), r);
        }
        const bool desc = ordre % 2 == 1;
        std::stable_sort(cles.begin(), cles.end(), [desc](const auto &a, const auto &b) {
            return desc ? b.first < a.first : a.first < b.first;
        });
        for (size_t k = 0; k < cles.size(); ++k) {
            m_resultats[k] = cles[k].second;
        }
        break;
    }
    case 1:
        trie([&](const ResSpecChr &r) { return FrqTotale(r.Code); });
        break;
    case 2:
        trie([](const ResSpecChr &r) { return std::make_pair(r.Premiere, r.Derniere); });
        break;
    case 3:
        trie([](const ResSpecChr &r) { return r.f; });
        break;
    default:
        trie([](const ResSpecChr &r) { return r.Coeff; });
        break;
    }
}

Accroissements AccroissementsSpecifiques(Partition &partition, int32_t seuilPct, int32_t frqMin,
                                         ProgressionSpec progression,
                                         const Annulation *annulation) {
    Accroissements a;
    const std::vector<bool> selec = partition.Selec;
    const std::vector<bool> cochee = partition.Cochee;
    partition.Seuil = seuilPct;
    partition.FrqMin = frqMin;
    for (int32_t q = 0; q < partition.NbParties; ++q) {
        if (cochee[static_cast<size_t>(q)] && selec[static_cast<size_t>(q)]) {
            a.Partie = q;
            break;
        }
    }
    if (a.Partie < 0)
        return a;
    a.Entete = std::string("Partie : ") + partition.Libelle(a.Partie);
    for (int32_t q = a.Partie + 1; q < partition.NbParties; ++q)
        partition.Cochee[static_cast<size_t>(q)] = false;
    a.Spec = std::make_unique<PrimSpec>(partition, 1);
    a.Spec->SetProgression(std::move(progression));
    if (!a.Spec->Calcule(annulation)) {
        a.Spec.reset();
        a.Annulee = true;
    }
    partition.Selec = selec;
    partition.Cochee = cochee;
    return a;
}

} // namespace morvix
