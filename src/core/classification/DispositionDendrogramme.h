// The picture of a classification laid out in abstract units, for the window, its image
// files and the report: the dendrogram top-down (the root's split at level 0, each inner
// node at the level of its split's rank, the classes one unit apart at the bottom in leaf
// order) with each class's colour, and beside each class its percentage and its top active
// forms in decreasing size. Positions come from the dendrogram layout of afc (Dendrogramme),
// colours from its palette. Depends on the classification's result and afc.
#pragma once

#include "afc/Dendrogramme.h"
#include "classification/Classification.h"

#include <cstdint>
#include <vector>

namespace morvix {

// One straight line of the tree; `classe` > 0 when it leads to that class alone (drawn in
// its colour), 0 otherwise.
struct TraitDendrogramme {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t classe = 0;
};

struct MotDendrogramme {
    int32_t element = 0; // form code
    double taille = 1;   // relative size: 1 for the class's first form, kTailleMotMin at least
};

struct FeuilleDendrogramme {
    int32_t classe = 0;
    double x = 0;           // centre of its column
    double pourcentage = 0; // of the classified segments
    std::vector<MotDendrogramme> mots;
};

struct DispositionDendrogramme {
    int32_t niveaux = 0; // the leaves are at this level, the root at 0
    std::vector<TraitDendrogramme> traits;
    std::vector<FeuilleDendrogramme> feuilles; // in class order, centred at k - 0.5
};

inline constexpr double kTailleMotMin = 0.45;
inline constexpr int32_t kMotsParClasseDefaut = 12;

// The layout of `r` with up to `mots` active forms per class, by decreasing chi-square; a
// form's size follows the square root of its chi-square over the class's first one.
DispositionDendrogramme DisposeDendrogramme(const ResultatClassification &r,
                                            int32_t mots = kMotsParClasseDefaut);

// Class k (1-based) is drawn in CouleurClasse(k - 1) of the dendrogram palette.
inline uint32_t CouleurDeClasse(int32_t k) { return CouleurClasse(k - 1); }

} // namespace morvix
