#include "afc/PlacementEtiquettes.h"

#include <algorithm>
#include <cstdlib>

namespace morvix {

namespace {

// Gap between a point and a box hung from it.
constexpr int32_t kEcart = 2;

// The pixels covered by the boxes placed so far, one bit each, a row of 64-bit words per
// pixel row. Boxes have integer corners, so two overlap exactly when they share a pixel; a
// test stops at the first row that meets a box, so the thousands of labels that find no room
// on a crowded map cost little.
class Occupation {
  public:
    // Boxes kept inside the map lie within `largeur` × `hauteur` unless larger than the map:
    // the bitmap covers the largest box too, so that no overlap falls outside it.
    Occupation(int32_t largeur, int32_t hauteur)
        : m_largeur(std::max(largeur, 1)), m_hauteur(std::max(hauteur, 1)),
          m_mots((static_cast<size_t>(m_largeur) + 63) / 64),
          m_bits(m_mots * static_cast<size_t>(m_hauteur), 0) {}

    bool Libre(const EtiquettePlacee &b) {
        bool libre = true;
        parcourt(b, [&](uint64_t &mot, uint64_t masque) {
            libre = (mot & masque) == 0;
            return libre;
        });
        return libre;
    }

    void Ajoute(const EtiquettePlacee &b) {
        parcourt(b, [](uint64_t &mot, uint64_t masque) {
            mot |= masque;
            return true;
        });
    }

  private:
    // Calls f(word, mask) over the box's bits, row by row, while f returns true.
    template <class F> void parcourt(const EtiquettePlacee &b, F &&f) {
        const int32_t x0 = std::max(b.x, 0), x1 = std::min(b.x + b.l, m_largeur);
        const int32_t y0 = std::max(b.y, 0), y1 = std::min(b.y + b.h, m_hauteur);
        if (x0 >= x1 || y0 >= y1)
            return;
        const auto m0 = static_cast<size_t>(x0) / 64, m1 = static_cast<size_t>(x1 - 1) / 64;
        const uint64_t premier = ~uint64_t{0} << (x0 % 64);
        const uint64_t dernier = ~uint64_t{0} >> (63 - (x1 - 1) % 64);
        // Every eighth row first: a box in the way is found without reading every row.
        for (int32_t debut : {0, 4, 2, 6, 1, 5, 3, 7}) {
            for (int32_t y = y0 + debut; y < y1; y += 8) {
                uint64_t *ligne = &m_bits[static_cast<size_t>(y) * m_mots];
                for (size_t m = m0; m <= m1; ++m) {
                    const uint64_t masque =
                        (m == m0 ? premier : ~uint64_t{0}) & (m == m1 ? dernier : ~uint64_t{0});
                    if (!f(ligne[m], masque))
                        return;
                }
            }
        }
    }

    int32_t m_largeur, m_hauteur;
    size_t m_mots;
    std::vector<uint64_t> m_bits;
};

// The box moved inside the map (its top-left corner first when it is larger).
void dedans(EtiquettePlacee &b, int32_t largeur, int32_t hauteur) {
    b.x = std::max(0, std::min(b.x, largeur - b.l));
    b.y = std::max(0, std::min(b.y, hauteur - b.h));
}

// Whether the point lies on the box or within the gap around it.
bool contre(const EtiquettePlacee &b, PointPixel p) {
    return p.x >= b.x - kEcart - 1 && p.x <= b.x + b.l + kEcart && p.y >= b.y - kEcart - 1 &&
           p.y <= b.y + b.h + kEcart;
}

} // namespace

std::vector<EtiquettePlacee>
PlaceEtiquettes(std::span<const PointPixel> ancres, std::span<const TailleBoite> tailles,
                int32_t largeur, int32_t hauteur, std::span<const int32_t> ordre,
                std::span<const std::optional<DecalageEtiquette>> manuels) {
    const size_t n = std::min(ancres.size(), tailles.size());
    std::vector<EtiquettePlacee> placees(n);
    int32_t largeurMax = largeur, hauteurMax = hauteur;
    for (size_t j = 0; j < n; ++j) {
        largeurMax = std::max(largeurMax, tailles[j].l);
        hauteurMax = std::max(hauteurMax, tailles[j].h);
    }
    Occupation occupation(largeurMax, hauteurMax);
    auto pose = [&](size_t j, EtiquettePlacee b) {
        b.Visible = true;
        b.Liee = !contre(b, ancres[j]);
        placees[j] = b;
        occupation.Ajoute(b);
    };
    // Labels placed by hand first: they stay where the user put them.
    for (size_t j = 0; j < n && j < manuels.size(); ++j) {
        if (!manuels[j])
            continue;
        EtiquettePlacee b{ancres[j].x + manuels[j]->dx, ancres[j].y + manuels[j]->dy, tailles[j].l,
                          tailles[j].h};
        dedans(b, largeur, hauteur);
        pose(j, b);
    }
    // Directions (unit steps) in the order tried: right-below (the box hung from its point),
    // left-below, right-above, left-above, then below, above, right and left.
    static constexpr int32_t kDirections[8][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1},
                                                  {0, 1}, {0, -1}, {1, 0},  {-1, 0}};
    for (int32_t jo : ordre) {
        const auto j = static_cast<size_t>(jo);
        if (jo < 0 || j >= n || placees[j].Visible)
            continue;
        const PointPixel p = ancres[j];
        const int32_t l = tailles[j].l, h = tailles[j].h;
        // Farther rings: the label leaves its point and is joined to it by a line.
        const int32_t distances[] = {0, h, 2 * h + h / 2, 4 * h};
        bool place = false;
        for (int32_t d : distances) {
            for (const auto &dir : kDirections) {
                EtiquettePlacee b{0, 0, l, h};
                // Box corner on the point's side, pushed `d` farther out.
                b.x = dir[0] > 0 ? p.x + d : dir[0] < 0 ? p.x - l - d : p.x - l / 2;
                b.y = dir[1] > 0 ? p.y + d : dir[1] < 0 ? p.y - h - d : p.y - h / 2;
                if (dir[0] == 0)
                    b.y += dir[1] * kEcart;
                if (dir[1] == 0)
                    b.x += dir[0] * kEcart;
                dedans(b, largeur, hauteur);
                if (occupation.Libre(b)) {
                    pose(j, b);
                    place = true;
                    break;
                }
            }
            if (place)
                break;
        }
    }
    return placees;
}

} // namespace morvix
