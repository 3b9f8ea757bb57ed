#include "classification/DispositionDendrogramme.h"

#include <algorithm>
#include <cmath>

namespace morvix {

namespace {

// The tree as a table of merges for the dendrogram layout: the last split merges first, at
// height 1, the root's split last, at height nbClasses - 1; class k is point k - 1 and the
// head is the elder branch, so the layout's leaf order is the classes' order.
ResultatCah CommeFusions(const ResultatClassification &r) {
    ResultatCah cah;
    cah.NbPoints = r.nbClasses;
    const int32_t fusions = r.nbClasses - 1;
    cah.Fusions.resize(static_cast<size_t>(std::max(fusions, 0)));
    auto identifiant = [&](int32_t n) {
        const NoeudClassification &x = r.noeuds[static_cast<size_t>(n)];
        return x.tete < 0 ? x.classe - 1 : r.nbClasses + (fusions - (x.numero - r.nbClasses));
    };
    for (size_t n = 0; n < r.noeuds.size(); ++n) {
        const NoeudClassification &x = r.noeuds[n];
        if (x.tete < 0)
            continue;
        const int32_t rang = fusions - (x.numero - r.nbClasses); // 0 for the last split
        cah.Fusions[static_cast<size_t>(rang)] = {r.nbClasses + rang, identifiant(x.tete),
                                                  identifiant(x.queue), x.segments, rang + 1.0};
    }
    return cah;
}

} // namespace

DispositionDendrogramme DisposeDendrogramme(const ResultatClassification &r, int32_t mots) {
    DispositionDendrogramme d;
    if (r.noeuds.empty())
        return d;
    d.niveaux = r.nbClasses - 1;
    // Positions and heights from the shared layout; levels count down from the root.
    const Dendrogramme arbre(CommeFusions(r));
    const std::vector<Dendrogramme::Noeud> &noeuds = arbre.Noeuds();
    auto classeSeule = [&](int32_t i) { return i < r.nbClasses ? arbre.Feuilles()[i] + 1 : 0; };
    for (size_t i = static_cast<size_t>(r.nbClasses); i < noeuds.size(); ++i) {
        const Dendrogramme::Noeud &x = noeuds[i];
        const double y = d.niveaux - x.Hauteur;
        const Dendrogramme::Noeud &a = noeuds[static_cast<size_t>(x.Aine)];
        const Dendrogramme::Noeud &c = noeuds[static_cast<size_t>(x.Cadet)];
        d.traits.push_back({a.Position + 0.5, y, c.Position + 0.5, y, 0});
        d.traits.push_back(
            {a.Position + 0.5, y, a.Position + 0.5, d.niveaux - a.Hauteur, classeSeule(x.Aine)});
        d.traits.push_back(
            {c.Position + 0.5, y, c.Position + 0.5, d.niveaux - c.Hauteur, classeSeule(x.Cadet)});
    }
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

} // namespace morvix
