/*
 * Integer geometry for child windows: DansZone clamps a rectangle's size and then its position
 * into the area, and Mosaique splits the area into a grid row by row, passing each tile through
 * DansZone so no tile leaves the area.
 */
#include "util/PlacementFenetres.h"

#include <algorithm>
#include <cmath>

namespace morvix {

RectFenetre DansZone(RectFenetre r, int32_t largeur, int32_t hauteur) {
    largeur = std::max(largeur, 0);
    hauteur = std::max(hauteur, 0);
    r.l = std::clamp(r.l, 0, largeur);
    r.h = std::clamp(r.h, 0, hauteur);
    // The size is clamped first so that largeur - r.l is never negative and the clamp range stays
    // valid.
    r.x = std::clamp(r.x, 0, largeur - r.l);
    r.y = std::clamp(r.y, 0, hauteur - r.h);
    return r;
}

std::vector<RectFenetre> Mosaique(int32_t n, int32_t largeur, int32_t hauteur, int32_t minL,
                                  int32_t minH) {
    std::vector<RectFenetre> r;
    if (n <= 0 || largeur <= 0 || hauteur <= 0)
        return r;
    // For example n = 5 gives ceil(sqrt 5) = 3 columns and 2 rows, the last row's 2 tiles each
    // half the width.
    auto colonnes = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    // Fewer columns when the tiles would be narrower than asked.
    while (colonnes > 1 && minL > 0 && largeur / colonnes < minL)
        --colonnes;
    const int32_t lignes = (n + colonnes - 1) / colonnes;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ligne = i / colonnes;
        const int32_t dansLigne = ligne == lignes - 1 ? n - ligne * colonnes : colonnes;
        const int32_t col = i % colonnes;
        // Multiplying before dividing makes edges meet and reach the full width: width 1000 over 3
        // columns gives edges 0, 333, 666, 1000.
        const int32_t x0 = largeur * col / dansLigne, x1 = largeur * (col + 1) / dansLigne;
        const int32_t y0 = hauteur * ligne / lignes, y1 = hauteur * (ligne + 1) / lignes;
        RectFenetre t{x0, y0, x1 - x0, y1 - y0};
        // A tile enlarged to the minimum is capped at the area, and DansZone then shifts it back
        // inside, so it may overlap its neighbours.
        t.l = std::max(t.l, std::min(minL, largeur));
        t.h = std::max(t.h, std::min(minH, hauteur));
        r.push_back(DansZone(t, largeur, hauteur));
    }
    return r;
}

} // namespace morvix
