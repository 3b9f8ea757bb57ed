#include "classification/DispositionDendrogramme.h"

#include <algorithm>
#include <cmath>

namespace morvix {

namespace {

struct Position {
    double x = 0, y = 0;
    int32_t classe = 0; // the only class below the node, 0 when several
};

// Positions of the subtree of `n`, children before parents.
Position Place(const ResultatClassification &r, const std::vector<int32_t> &niveau, int32_t n,
               int32_t feuilles, DispositionDendrogramme &d) {
    const NoeudClassification &noeud = r.noeuds[static_cast<size_t>(n)];
    if (noeud.tete < 0)
        return {noeud.classe - 0.5, static_cast<double>(feuilles), noeud.classe};
    const Position t = Place(r, niveau, noeud.tete, feuilles, d);
    const Position q = Place(r, niveau, noeud.queue, feuilles, d);
    const auto y = static_cast<double>(niveau[static_cast<size_t>(n)]);
    d.traits.push_back({t.x, y, q.x, y, 0});
    d.traits.push_back({t.x, y, t.x, t.y, t.classe});
    d.traits.push_back({q.x, y, q.x, q.y, q.classe});
    return {(t.x + q.x) / 2, y, 0};
}

} // namespace

DispositionDendrogramme DisposeDendrogramme(const ResultatClassification &r, int32_t mots) {
    DispositionDendrogramme d;
    if (r.noeuds.empty())
        return d;
    // Levels: inner nodes by the rank of their split (numbered after the classes).
    std::vector<int32_t> niveau(r.noeuds.size(), 0);
    for (size_t n = 0; n < r.noeuds.size(); ++n)
        if (r.noeuds[n].tete >= 0)
            niveau[n] = r.noeuds[n].numero - r.nbClasses - 1;
    d.niveaux = r.nbClasses - 1;
    if (r.nbClasses > 1)
        Place(r, niveau, 0, d.niveaux, d);
    for (int32_t k = 1; k <= r.nbClasses; ++k) {
        FeuilleDendrogramme f;
        f.classe = k;
        f.x = k - 0.5;
        f.pourcentage =
            r.nbClassees > 0 ? 100.0 * r.effectifs[static_cast<size_t>(k - 1)] / r.nbClassees : 0;
        double premier = 0;
        for (const LigneProfil &l : r.profils[static_cast<size_t>(k - 1)]) {
            if (l.type != TypeElement::Active || static_cast<int32_t>(f.mots.size()) >= mots)
                break;
            if (premier == 0)
                premier = l.chi2;
            f.mots.push_back({l.element, std::max(kTailleMotMin, std::sqrt(l.chi2 / premier))});
        }
        d.feuilles.push_back(std::move(f));
    }
    return d;
}

uint32_t CouleurClasse(int32_t k) {
    static constexpr uint32_t kCouleurs[] = {
        0x3C14DC, 0xB48246, 0x32A03C, 0x0080FF, 0x993399, 0x8B8B00,
        0x1E69D2, 0x9314FF, 0x008080, 0x800000, 0x2F6B55, 0x7A96E9,
    };
    constexpr auto n = static_cast<int32_t>(sizeof kCouleurs / sizeof kCouleurs[0]);
    return kCouleurs[static_cast<size_t>(((k - 1) % n + n) % n)];
}

} // namespace morvix
