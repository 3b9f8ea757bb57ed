/*
 * Computes the specificity coefficient of each form in every checked part of a partition and, when
 * a segment store is attached, of each segment, with the checked parts taken together as the
 * reference. The constructor does all the work: forms part by part on several threads, then
 * segments from a table gathered once, then a sort of each part's results, which land in one
 * PrimSpec per checked part. The results are then regrouped by code into one row per form or
 * segment, so CoeffsCode and CoeffPartie answer for a code across all parts. Cancellation leaves
 * no specs and no parts, and the row table stays empty.
 */
#include "partitions/CalcSpecTot.h"

#include "base/charg1.h"
#include "partitions/Avancement.h"
#include "partitions/Partition.h"
#include "partitions/Specificite.h"
#include "util/Annulation.h"
#include "util/ParallelRun.h"

#include <algorithm>
#include <cstdint>

namespace morvix {

namespace {

// The segments' frequencies in the parts, gathered once from the store: per segment its
// frequency over the reference parts, and per part the segments occurring there.
struct SegmentsParPartie {
    std::vector<int32_t> FRef;              // per segment index k (code Nbart + 1 + k)
    std::vector<int64_t> Debut;             // per part, into Cellules
    std::vector<FrqNonNulle> Cellules;      // (segment index, frequency), ascending index
    std::vector<std::vector<int32_t>> ParF; // segment indexes by reference frequency
    std::vector<int32_t> ValeursF;          // the distinct reference frequencies, ascending
};

// Transposes the store's per-segment rows into per-part cells with a counting sort: it counts each
// part's cells at index q+1, takes prefix sums, then scatters. Example: part 0 with 2 cells and
// part 1 with 1 give offsets {0,2,3}.
SegmentsParPartie rassembleSegments(const Partition &part, int32_t frqMin) {
    SegmentsParPartie s;
    const charg1 &base = part.Base();
    // Segment k has code Nbart+1+k, so the segments are every entity after the articles.
    const int32_t nbseg = base.NbTotEntites() - base.Nbart();
    const auto np = static_cast<size_t>(part.NbParties);
    s.FRef.assign(static_cast<size_t>(nbseg), 0);
    std::vector<std::vector<FrqNonNulle>> lignes(static_cast<size_t>(nbseg));
    std::vector<int64_t> parPartie(np + 1, 0);
    for (int32_t k = 0; k < nbseg; ++k) {
        std::vector<FrqNonNulle> &l = lignes[static_cast<size_t>(k)];
        part.FrqPartiesNonNulles(base.Nbart() + 1 + k, l);
        int32_t F = 0;
        for (const FrqNonNulle &c : l) {
            F += part.Cochee[static_cast<size_t>(c.Indice)] ? c.Frq : 0;
            // Counted at q+1 so that the prefix sums below turn the counts into start offsets.
            ++parPartie[static_cast<size_t>(c.Indice) + 1];
        }
        s.FRef[static_cast<size_t>(k)] = F;
    }
    for (size_t q = 0; q < np; ++q)
        parPartie[q + 1] += parPartie[q];
    // Copied before the scatter, which then uses parPartie's entries as advancing cursors.
    s.Debut = parPartie;
    s.Cellules.resize(static_cast<size_t>(parPartie[np]));
    // Segments are scattered in ascending k, so each part's cells come by ascending segment index.
    for (int32_t k = 0; k < nbseg; ++k)
        for (const FrqNonNulle &c : lignes[static_cast<size_t>(k)])
            s.Cellules[static_cast<size_t>(parPartie[static_cast<size_t>(c.Indice)]++)] = {k,
                                                                                           c.Frq};
    std::vector<std::pair<int32_t, int32_t>> parF; // (F, segment) of the eligible segments
    for (int32_t k = 0; k < nbseg; ++k)
        if (s.FRef[static_cast<size_t>(k)] >= frqMin)
            parF.emplace_back(s.FRef[static_cast<size_t>(k)], k);
    // Sorting the (F, segment) pairs groups equal frequencies, with segments ascending inside each
    // group. Example: (2,5),(2,9),(4,1) give ValeursF {2,4} and ParF {{5,9},{1}}.
    std::sort(parF.begin(), parF.end());
    for (size_t x = 0; x < parF.size(); ++x) {
        if (x == 0 || parF[x].first != parF[x - 1].first) {
            s.ValeursF.push_back(parF[x].first);
            s.ParF.emplace_back();
        }
        s.ParF.back().push_back(parF[x].second);
    }
    return s;
}

} // namespace

CalcSpecTot::CalcSpecTot(const Partition &partition, ProgressionSpec progression,
                         const Annulation *annulation, size_t fils)
    : m_progression(std::move(progression)), m_partition(&partition), m_fils(threadsFor(fils)) {
    calcule(annulation);
}

void CalcSpecTot::calcule(const Annulation *annulation) {
    const Partition &part = *m_partition;
    const charg1 &base = part.Base();
    int64_t tailleRef = 0;
    // Only checked parts get a PrimSpec and count in the reference; result column i stands for
    // m_numParties[i], not for part number q.
    for (int32_t q = 0; q < part.NbParties; ++q)
        if (part.Cochee[static_cast<size_t>(q)]) {
            m_numParties.push_back(q);
            tailleRef += part.Taille[static_cast<size_t>(q)];
        }
    const size_t np = m_numParties.size();
    for (size_t i = 0; i < np; ++i)
        m_specs.push_back(std::make_unique<PrimSpec>(part, 1));
    // With no checked part nothing is computed and the row table stays empty.
    if (np == 0)
        return;
    const int32_t frqMin = m_specs[0]->FrqMinimale();
    // The threshold is held as a percentage: 5 becomes 0.05.
    const double s = m_specs[0]->SeuilPct() * 0.01;
    const double T = static_cast<double>(tailleRef);
    // LnFact of the reference size serves every coefficient; the per-part and per-frequency terms
    // are computed where they change.
    const double lnT = LnFact(T);
    auto annule = [&] {
        m_annulee = true;
        m_specs.clear();
        m_numParties.clear();
    };
    auto arret = [annulation] { return morvix::Annulee(annulation); };

    // Reference frequency of every form.
    const int32_t nbform = base.Nbform();
    std::vector<int32_t> fRef(static_cast<size_t>(nbform), 0);
    // A form's reference frequency sums its frequencies over the checked parts only.
    for (int32_t j = 0; j < nbform; ++j)
        for (const FrqNonNulle &c : part.LigneForme(j))
            fRef[static_cast<size_t>(j)] += part.Cochee[static_cast<size_t>(c.Indice)] ? c.Frq : 0;

    // Parts are independent: each on the next free thread, the progress reported here in
    // part order. Each part's target is that part alone: k is its own frequency, so only the
    // forms that occur there can get a result (PrimSpec requires k != 0 of a form).
    int64_t cellules = 0;
    for (int32_t q : m_numParties)
        cellules += static_cast<int64_t>(part.ColonnePartie(q).size()) + 1;
    detail::Avancement formes(m_progression, cellules);
    // runInOrder runs the parts on m_fils threads and calls the second function in part order; a
    // false result means the stop test ended it early.
    const bool formesFinies = runInOrder(
        np, m_fils,
        [&](size_t i, size_t) {
            const int32_t q = m_numParties[i];
            const double t = part.Taille[static_cast<size_t>(q)];
            const double lnTmt = LnFact(T - t), lnt = LnFact(t);
            std::vector<ResSpec> &res = m_specs[i]->m_resultats;
            for (const FrqNonNulle &c : part.ColonnePartie(q)) {
                const int32_t F = fRef[static_cast<size_t>(c.Indice)];
                // Forms rarer in the reference than the minimal frequency get no coefficient, and
                // a coefficient rounded to 0 is not stored.
                if (F < frqMin)
                    continue;
                const double dF = F;
                const int32_t coeff = ArrondiSpec(detail::ValSpecPre(
                    T, t, dF, c.Frq, s, lnT, LnFact(T - dF), lnTmt, LnFact(dF), lnt));
                if (coeff != 0)
                    res.push_back({c.Indice, F, c.Frq, coeff});
            }
        },
        [&](size_t i) {
            formes.pas(0, static_cast<int64_t>(part.ColonnePartie(m_numParties[i]).size()) + 1);
        },
        arret);
    if (!formesFinies)
        return annule();

    // Segments: those occurring in the part as the forms; an absent one (k = 0) has a
    // coefficient that depends on its reference frequency only, computed once per value.
    const int32_t premier = base.Nbart() + 1;
    int32_t nbseg = 0;
    if (base.SegmentStoreAttache()) {
        const SegmentsParPartie seg = rassembleSegments(part, frqMin);
        if (morvix::Annulee(annulation))
            return annule();
        nbseg = static_cast<int32_t>(seg.FRef.size());
        // A part's work is its present segments, plus one coefficient per distinct reference
        // frequency, plus one.
        auto travail = [&](int32_t q) {
            return seg.Debut[static_cast<size_t>(q) + 1] - seg.Debut[static_cast<size_t>(q)] +
                   static_cast<int64_t>(seg.ValeursF.size()) + 1;
        };
        int64_t total = 0;
        for (int32_t q : m_numParties)
            total += travail(q);
        detail::Avancement segments(m_progression, total);
        // Per thread, the part that last saw each segment.
        std::vector<std::vector<size_t>> vus(m_fils);
        const bool segmentsFinis = runInOrder(
            np, m_fils,
            [&](size_t i, size_t f) {
                std::vector<size_t> &vu = vus[f];
                // Filled once per thread with SIZE_MAX, which no part index equals. Stamping with
                // the part index i then marks the segments seen in the current part, with no
                // clearing between parts on the same thread.
                vu.resize(seg.FRef.size(), SIZE_MAX);
                const auto q = static_cast<size_t>(m_numParties[i]);
                const double t = part.Taille[q];
                const double lnTmt = LnFact(T - t), lnt = LnFact(t);
                auto coefficient = [&](int32_t F, int32_t k) {
                    const double dF = F;
                    return ArrondiSpec(detail::ValSpecPre(T, t, dF, k, s, lnT, LnFact(T - dF),
                                                          lnTmt, LnFact(dF), lnt));
                };
                std::vector<ResSpec> &res = m_specs[i]->m_resultats;
                // Present segments are stamped even when too rare, so they are never treated as
                // absent below.
                for (int64_t x = seg.Debut[q]; x < seg.Debut[q + 1]; ++x) {
                    const FrqNonNulle c = seg.Cellules[static_cast<size_t>(x)];
                    vu[static_cast<size_t>(c.Indice)] = i;
                    const int32_t F = seg.FRef[static_cast<size_t>(c.Indice)];
                    if (F < frqMin)
                        continue;
                    const int32_t coeff = coefficient(F, c.Frq);
                    if (coeff != 0)
                        res.push_back({premier + c.Indice, F, c.Frq, coeff});
                }
                // An absent segment's coefficient depends only on F, so it is computed once per
                // distinct frequency and copied to every eligible segment with that F not stamped
                // for this part. Example: with ValeursF {2,4}, two coefficients serve all the
                // absent segments.
                for (size_t v = 0; v < seg.ValeursF.size(); ++v) {
                    const int32_t F = seg.ValeursF[v];
                    const int32_t coeff = coefficient(F, 0);
                    if (coeff == 0)
                        continue;
                    for (int32_t k : seg.ParF[v])
                        if (vu[static_cast<size_t>(k)] != i)
                            res.push_back({premier + k, F, 0, coeff});
                }
            },
            [&](size_t i) { segments.pas(1, travail(m_numParties[i])); }, arret);
        if (!segmentsFinis)
            return annule();
    }

    // The order of PrimSpec: decreasing coefficient, then code.
    runInOrder(
        np, m_fils,
        [&](size_t i, size_t) {
            std::vector<ResSpec> &res = m_specs[i]->m_resultats;
            // This pass has no stop test, so cancellation does not interrupt it; ties on the
            // coefficient go by ascending code.
            std::sort(res.begin(), res.end(), [](const ResSpec &a, const ResSpec &b) {
                return a.Coeff != b.Coeff ? a.Coeff > b.Coeff : a.Code < b.Code;
            });
        },
        [](size_t) {}, {});

    // The rows: every part's results scattered part after part, so each row comes by
    // ascending part.
    m_nbform = nbform;
    m_premierSegment = premier;
    // Forms take rows 0..nbform-1 and segments the rows after them; without a segment store nbseg
    // stays 0, so segment codes map to no row.
    m_debutLigne.assign(static_cast<size_t>(nbform) + static_cast<size_t>(nbseg) + 1, 0);
    // A counting sort again: counts at row+1, prefix sums, then a scatter. Parts are scattered in
    // column order, so each row is ascending by column, as CoeffPartie's binary search needs.
    for (size_t i = 0; i < np; ++i)
        for (const ResSpec &r : m_specs[i]->m_resultats)
            ++m_debutLigne[static_cast<size_t>(ligne(r.Code)) + 1];
    for (size_t l = 1; l < m_debutLigne.size(); ++l)
        m_debutLigne[l] += m_debutLigne[l - 1];
    m_coeffs.resize(static_cast<size_t>(m_debutLigne.back()));
    // One cursor per row, starting at that row's offset.
    std::vector<int64_t> suivante(m_debutLigne.begin(), m_debutLigne.end() - 1);
    for (size_t i = 0; i < np; ++i)
        for (const ResSpec &r : m_specs[i]->m_resultats)
            m_coeffs[static_cast<size_t>(suivante[static_cast<size_t>(ligne(r.Code))]++)] = {
                static_cast<int32_t>(i), r.Coeff};
}

// A form keeps its code as row and segment code Nbart+1+k maps to row nbform+k; any other code,
// including one between the forms and the first segment, gives -1.
int32_t CalcSpecTot::ligne(int32_t code) const {
    if (code >= 0 && code < m_nbform)
        return code;
    const int64_t k = int64_t{code} - m_premierSegment;
    const int64_t nbLignes = static_cast<int64_t>(m_debutLigne.size()) - 1;
    return k >= 0 && m_nbform + k < nbLignes ? static_cast<int32_t>(m_nbform + k) : -1;
}

std::span<const CoeffColonne> CalcSpecTot::CoeffsCode(int32_t code) const {
    // Before the row table exists (no checked part, or a cancelled run) every code gives an empty
    // span.
    const int32_t l = m_debutLigne.empty() ? -1 : ligne(code);
    if (l < 0)
        return {};
    const auto ul = static_cast<size_t>(l);
    return {m_coeffs.data() + m_debutLigne[ul],
            static_cast<size_t>(m_debutLigne[ul + 1] - m_debutLigne[ul])};
}

// Binary search on the column within the code's row. The result is 0 when the column is absent,
// the same value as a coefficient that rounded to zero and was never stored.
int32_t CalcSpecTot::CoeffPartie(int32_t code, int32_t i) const {
    const std::span<const CoeffColonne> l = CoeffsCode(code);
    auto it = std::lower_bound(l.begin(), l.end(), i,
                               [](const CoeffColonne &c, int32_t v) { return c.Colonne < v; });
    return it != l.end() && it->Colonne == i ? it->Coeff : 0;
}

} // namespace morvix
