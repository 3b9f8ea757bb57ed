#include "afc/PlacementEtiquettes.h"

#include <algorithm>
#include <cstdlib>

namespace morvix {

namespace {

// Cells of the grid: about two label heights, so that a box meets few cells.
constexpr int32_t kCellule = 32;
// Gap between a point and a box hung from it.
constexpr int32_t kEcart = 2;

// The boxes placed so far, filed under every cell they cover.
class Grille {
  public:
    Grille(int32_t largeur, int32_t hauteur)
        : m_nx(std::max(1, largeur / kCellule + 1)), m_ny(std::max(1, hauteur / kCellule + 1)),
          m_cellules(static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny)) {}

    bool Libre(const EtiquettePlacee &b, const std::vector<EtiquettePlacee> &placees) {
        bool libre = true;
        parcourt(b, [&](std::vector<int32_t> &cellule) {
            for (int32_t j : cellule) {
                const EtiquettePlacee &a = placees[static_cast<size_t>(j)];
                if (a.x < b.x + b.l && b.x < a.x + a.l && a.y < b.y + b.h && b.y < a.y + a.h) {
                    libre = false;
                    return false;
                }
            }
            return true;
        });
        return libre;
    }

    void Ajoute(const EtiquettePlacee &b, int32_t j) {
        parcourt(b, [&](std::vector<int32_t> &cellule) {
            cellule.push_back(j);
            return true;
        });
    }

  private:
    template <class F> void parcourt(const EtiquettePlacee &b, F &&f) {
        const int32_t x0 = std::clamp(b.x / kCellule, 0, m_nx - 1);
        const int32_t x1 = std::clamp((b.x + b.l - 1) / kCellule, 0, m_nx - 1);
        const int32_t y0 = std::clamp(b.y / kCellule, 0, m_ny - 1);
        const int32_t y1 = std::clamp((b.y + b.h - 1) / kCellule, 0, m_ny - 1);
        for (int32_t cy = y0; cy <= y1; ++cy)
            for (int32_t cx = x0; cx <= x1; ++cx)
                if (!f(m_cellules[static_cast<size_t>(cy) * static_cast<size_t>(m_nx) +
                                  static_cast<size_t>(cx)]))
                    return;
    }

    int32_t m_nx, m_ny;
    std::vector<std::vector<int32_t>> m_cellules;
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
    Grille grille(largeur, hauteur);
    auto pose = [&](size_t j, EtiquettePlacee b) {
        b.Visible = true;
        b.Liee = !contre(b, ancres[j]);
        placees[j] = b;
        grille.Ajoute(b, static_cast<int32_t>(j));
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
                if (grille.Libre(b, placees)) {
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
