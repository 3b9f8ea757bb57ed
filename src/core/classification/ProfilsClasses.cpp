/*
 * Describes each class by the forms and tags over-represented in its segments, and ranks the
 * class's segments by how typical they are. CalculeProfils groups the classified segments by class
 * and counts, over all of them, the segments holding each element. Threads then take the classes
 * in turn through ProfilClasse, which counts the class's own segments, keeps the elements with a
 * positive signed chi-square and scores each segment by its forms' chi-squares. Each class writes
 * only its own slots of r.profils and r.typiques.
 */
#include "classification/ProfilsClasses.h"

#include "util/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace morvix {

// Two-by-two table over n segments: a in the class holding the element, b in the class without it,
// c holding it outside, d neither. For n = 100, nClasse = 20, nForme = 10, a = 6: b = 14, c = 4, d
// = 76, ad - bc = 400, chi2 = 100 * 160000 / 1440000 = 11.11, positive since 600 > 200.
double Chi2Signe(int64_t a, int64_t nClasse, int64_t nForme, int64_t n) {
    const int64_t b = nClasse - a;
    const int64_t c = nForme - a;
    const int64_t d = n - nClasse - c;
    const auto denominateur = static_cast<double>(nClasse) * static_cast<double>(n - nClasse) *
                              static_cast<double>(nForme) * static_cast<double>(n - nForme);
    if (denominateur <= 0)
        return 0;
    const auto ecart = static_cast<double>(a * d - b * c);
    const double chi2 = static_cast<double>(n) * ecart * ecart / denominateur;
    return a * n > nClasse * nForme ? chi2 : -chi2;
}

// Upper tail of the chi-square law with one degree of freedom; the sign is dropped, so 3.84 gives
// about 0.05.
double ProbaChi2(double chi2) { return std::erfc(std::sqrt(std::abs(chi2) / 2)); }

namespace detail {

namespace {

// The profile and typical segments of class k (1-based).
void ProfilClasse(const TableSegments &table, ResultatClassification &r,
                  const std::vector<int32_t> &segments, const std::vector<int32_t> &totaux,
                  std::vector<int32_t> &compte, int32_t k) {
    const DecoupageSegments &d = r.decoupage;
    const int32_t nbFormes = r.nbFormes;
    std::fill(compte.begin(), compte.end(), 0);
    for (const int32_t s : segments) {
        for (const int32_t code : table.Formes(s))
            ++compte[static_cast<size_t>(code)];
        for (int64_t b = d.debutBalises[static_cast<size_t>(s)];
             b < d.debutBalises[static_cast<size_t>(s) + 1]; ++b)
            ++compte[static_cast<size_t>(nbFormes + d.balisesSegment[static_cast<size_t>(b)])];
    }
    const auto nClasse = static_cast<int64_t>(segments.size());
    std::vector<LigneProfil> &profil = r.profils[static_cast<size_t>(k - 1)];
    for (size_t e = 0; e < compte.size(); ++e) {
        const int32_t a = compte[e];
        if (a == 0)
            continue;
        // Elements from nbFormes on are tags; a form is active when it has a column, supplementary
        // when it may not be active.
        TypeElement type = TypeElement::Balise;
        if (static_cast<int32_t>(e) < nbFormes) {
            const auto code = static_cast<int32_t>(e);
            if (table.Colonne(code) >= 0)
                type = TypeElement::Active;
            else if (!table.Eligible(code))
                type = TypeElement::Supplementaire;
            else
                continue; // too rare to be active, and not supplementary either
        }
        const double chi2 = Chi2Signe(a, nClasse, totaux[e], r.nbClassees);
        // Only over-represented elements are kept; since a > 0, totaux[e] is at least a, so the
        // percentage below never divides by zero.
        if (chi2 <= 0)
            continue;
        profil.push_back({static_cast<int32_t>(e), type, a, totaux[e], 100.0 * a / totaux[e], chi2,
                          ProbaChi2(chi2)});
    }
    // Sorted by type, then decreasing chi-square, then element code, so the order is fully
    // determined.
    std::sort(profil.begin(), profil.end(), [](const LigneProfil &x, const LigneProfil &y) {
        if (x.type != y.type)
            return x.type < y.type;
        if (x.chi2 != y.chi2)
            return x.chi2 > y.chi2;
        return x.element < y.element;
    });

    // Typical segments: the chi-squares of the profile's forms they hold, added up.
    std::vector<double> poids(static_cast<size_t>(nbFormes), 0);
    // Tag entries are skipped: their index is not a form code.
    for (const LigneProfil &l : profil)
        if (l.type != TypeElement::Balise)
            poids[static_cast<size_t>(l.element)] = l.chi2;
    std::vector<SegmentType> &typiques = r.typiques[static_cast<size_t>(k - 1)];
    typiques.reserve(segments.size());
    for (const int32_t s : segments) {
        double score = 0;
        for (const int32_t code : table.Formes(s))
            score += poids[static_cast<size_t>(code)];
        typiques.push_back({s, score});
    }
    // Stable, so equal scores keep the segments in text order, as they were listed ascending.
    std::stable_sort(typiques.begin(), typiques.end(),
                     [](const SegmentType &x, const SegmentType &y) { return x.score > y.score; });
}

} // namespace

bool CalculeProfils(const TableSegments &table, ResultatClassification &r, size_t threads,
                    const Annulation *annulation) {
    const DecoupageSegments &d = r.decoupage;
    const size_t nbElements = static_cast<size_t>(r.nbFormes) + d.balises.size();
    std::vector<std::vector<int32_t>> segments(static_cast<size_t>(r.nbClasses));
    std::vector<int32_t> totaux(nbElements, 0);
    // Class 0 marks an unclassified segment, left out of the classes and of totaux.
    for (size_t s = 0; s < r.classes.size(); ++s) {
        const int32_t k = r.classes[s];
        if (k == 0)
            continue;
        segments[static_cast<size_t>(k - 1)].push_back(static_cast<int32_t>(s));
        for (const int32_t code : table.Formes(static_cast<int32_t>(s)))
            ++totaux[static_cast<size_t>(code)];
        for (int64_t b = d.debutBalises[s]; b < d.debutBalises[s + 1]; ++b)
            ++totaux[static_cast<size_t>(r.nbFormes + d.balisesSegment[static_cast<size_t>(b)])];
    }
    r.profils.assign(static_cast<size_t>(r.nbClasses), {});
    r.typiques.assign(static_cast<size_t>(r.nbClasses), {});
    // At least one thread and no more than there are classes; with 3 classes and 8 threads, 3
    // threads take one class each; with 2 threads, thread 0 takes classes 1 and 3.
    const size_t n = std::clamp<size_t>(threads, 1, std::max<size_t>(segments.size(), 1));
    std::atomic<bool> arrete{false};
    runInParallel(n, [&](size_t t) {
        std::vector<int32_t> compte(nbElements);
        for (size_t k = t; k < segments.size(); k += n) {
            // Checked before each class; a cancelled run returns false with the profiles partly
            // filled.
            if (Annulee(annulation)) {
                arrete = true;
                return;
            }
            ProfilClasse(table, r, segments[k], totaux, compte, static_cast<int32_t>(k) + 1);
        }
    });
    return !arrete;
}

} // namespace detail

} // namespace morvix
