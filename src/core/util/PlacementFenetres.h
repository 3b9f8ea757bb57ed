// Where child windows go in the multiple-document area: a tiling that fills the area, and
// any window rectangle brought wholly inside it (windows larger than the area are cut down
// to it). Pure geometry in pixels, shared by tiling, restoring and showing windows.
#pragma once

#include <cstdint>
#include <vector>

namespace morvix {

struct RectFenetre {
    int32_t x = 0, y = 0, l = 0, h = 0;
    bool operator==(const RectFenetre &) const = default;
};

// `r` moved (then, if still larger, shrunk) so that it lies wholly within the area
// 0 … largeur × 0 … hauteur; an area of no size leaves it at (0, 0).
RectFenetre DansZone(RectFenetre r, int32_t largeur, int32_t hauteur);

// `n` tiles filling the area row by row: as many columns as the square root of n rounded
// up, the last row's tiles wider when it is short; each at least `minL` × `minH` when the
// area allows (a tile is never larger than the area).
std::vector<RectFenetre> Mosaique(int32_t n, int32_t largeur, int32_t hauteur, int32_t minL = 0,
                                  int32_t minH = 0);

} // namespace morvix
