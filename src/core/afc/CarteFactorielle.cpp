/*
 * Turns factor coordinates into a drawable map. EchelleCarte maps values to pixels and back,
 * Graduations places the axis ticks, and the Cadrage helpers zoom, pan or frame the view.
 * CarteFactorielle::Dispose builds, for every point, a mark square and a label box placed by
 * PlaceEtiquettes, along with the tick lists. SousPixel, Touchees and Liee read the vectors
 * Dispose fills, so Dispose must run first and again after any resize or change of view. The free
 * functions turn hit point indexes into hover text, and apply clicks or a colour choice to the
 * partition's Selec, Cochee and Couleurs vectors.
 */
#include "afc/CarteFactorielle.h"

#include "afc/TListePoints.h"
#include "partitions/Partition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvix {

namespace {

constexpr double kLimitePixel = 1e9;

// NaN is the only value unequal to itself and gives 0. Clamping before the cast keeps infinities
// and huge values within int32_t.
int32_t tronque(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(v), -kLimitePixel, kLimitePixel));
}

} // namespace

// The label margin is taken off the size, leaving at least one pixel. An empty or reversed range
// is widened to a span of 1, so there is never a division by zero.
EchelleCarte::EchelleCarte(int32_t largeur, int32_t hauteur, double minX, double maxX, double minY,
                           double maxY)
    : m_l(std::max(largeur - kMargeCarte, 1)), m_h(std::max(hauteur - kMargeCarte, 1)),
      m_minX(minX), m_maxX(maxX > minX ? maxX : minX + 1), m_minY(minY),
      m_maxY(maxY > minY ? maxY : minY + 1) {}

int32_t EchelleCarte::PixelX(double x) const {
    // For a width of 530 (m_l 500) and x from -100 to 100, x = 0 gives 500 × 100 / 200 = 250.
    return tronque(m_l * (x - m_minX) / (m_maxX - m_minX));
}

int32_t EchelleCarte::PixelY(double y) const {
    // Y grows downward in pixels, so m_maxY maps to row 0.
    return tronque(m_h * (m_maxY - y) / (m_maxY - m_minY));
}

double EchelleCarte::ValeurX(double px) const { return m_minX + px * (m_maxX - m_minX) / m_l; }

double EchelleCarte::ValeurY(double py) const { return m_maxY - py * (m_maxY - m_minY) / m_h; }

std::vector<Graduation> Graduations(double min, double max) {
    std::vector<Graduation> g;
    // Also catches NaN bounds.
    if (!(min < max))
        return g;
    // Ticks k × 50 with min < k × 50 < max, k ≠ 0.
    const double bas = std::floor(min / kPasGraduations) + 1;
    const double haut = std::ceil(max / kPasGraduations) - 1;
    // The counts are taken in double before any cast, so a huge range is refused instead of
    // overflowing int64_t.
    const double negatifs = std::min(haut, -1.0) - bas + 1;
    const double positifs = haut - std::max(bas, 1.0) + 1;
    if (negatifs > static_cast<double>(kMaxGraduations) ||
        positifs > static_cast<double>(kMaxGraduations))
        return g;
    const auto kBas = static_cast<int64_t>(bas);
    const auto kHaut = static_cast<int64_t>(haut);
    for (int64_t k = kBas; k <= kHaut; ++k) {
        if (k == 0)
            continue;
        // ±1 short, ±2 long, ±3 short ...
        g.push_back({static_cast<double>(k) * kPasGraduations, (k % 2) == 0});
    }
    return g;
}

Cadrage CadrageComplet(const TListePoints &points) {
    return {points.MinX, points.MaxX, points.MinY, points.MaxY};
}

Cadrage Zoome(const Cadrage &c, double facteur, double x, double y, const Cadrage &complet) {
    // A zero, negative or NaN factor leaves the view unchanged.
    if (!(facteur > 0))
        return c;
    // The 1e-300 floor keeps the minimum positive when the full view has zero span.
    const double minL = std::max(complet.MaxX - complet.MinX, 1e-300) * 1e-6;
    const double minH = std::max(complet.MaxY - complet.MinY, 1e-300) * 1e-6;
    const double l = std::max((c.MaxX - c.MinX) / facteur, minL);
    const double h = std::max((c.MaxY - c.MinY) / facteur, minH);
    // (x, y) keeps its share of the width and height.
    const double fx = c.MaxX > c.MinX ? (x - c.MinX) / (c.MaxX - c.MinX) : 0.5;
    const double fy = c.MaxY > c.MinY ? (y - c.MinY) / (c.MaxY - c.MinY) : 0.5;
    return {x - fx * l, x - fx * l + l, y - fy * h, y - fy * h + h};
}

Cadrage Deplace(const Cadrage &c, double dx, double dy) {
    return {c.MinX + dx, c.MaxX + dx, c.MinY + dy, c.MaxY + dy};
}

Cadrage CadrageRectangle(double xa, double ya, double xb, double yb) {
    return {std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb)};
}

void CarteFactorielle::Dispose(const TListePoints &points, int32_t largeur, int32_t hauteur,
                               std::span<const TailleTexte> textes) {
    Dispose(points, largeur, hauteur, textes, CadrageComplet(points));
}

void CarteFactorielle::Dispose(const TListePoints &points, int32_t largeur, int32_t hauteur,
                               std::span<const TailleTexte> textes, const Cadrage &cadrage,
                               std::span<const std::optional<DecalageEtiquette>> manuels) {
    m_echelle =
        EchelleCarte(largeur, hauteur, cadrage.MinX, cadrage.MaxX, cadrage.MinY, cadrage.MaxY);
    const auto &x = points.X();
    const auto &y = points.Y();
    const auto n = static_cast<size_t>(points.NbPoints);
    std::vector<PointPixel> ancres(n);
    std::vector<TailleBoite> tailles(n);
    std::vector<int32_t> ordre;
    ordre.reserve(n);
    m_reperes.resize(n);
    for (size_t j = 0; j < n; ++j) {
        // A point with no text size gets a 7 × 7 box.
        const TailleTexte t = j < textes.size() ? textes[j] : TailleTexte{};
        ancres[j] = {m_echelle.PixelX(x[j]), m_echelle.PixelY(y[j])};
        tailles[j] = {t.l + 7, t.h + 7};
        m_reperes[j] = {ancres[j].x - kDemiRepere, ancres[j].y - kDemiRepere, 2 * kDemiRepere + 1,
                        2 * kDemiRepere + 1};
        // Only points whose pixel lies on the map compete for label room; the others still get a
        // mark.
        if (ancres[j].x >= 0 && ancres[j].x < largeur && ancres[j].y >= 0 && ancres[j].y < hauteur)
            ordre.push_back(static_cast<int32_t>(j));
    }
    // The points that shape the axes shown keep their labels first.
    const auto fx = static_cast<size_t>(points.NbFact + points.FacteurX());
    const auto fy = static_cast<size_t>(points.NbFact + points.FacteurY());
    std::vector<double> poids(n);
    for (size_t u = 0; u < n; ++u) {
        // A factor row beyond Fact gives that axis a weight of 0.
        const double cx = fx < points.Fact.size() ? points.Fact[fx][u] : 0;
        const double cy = fy < points.Fact.size() ? points.Fact[fy][u] : 0;
        const double p = std::abs(cx) + std::abs(cy);
        poids[u] = p == p ? p : 0.0;
    }
    // stable_sort keeps equal weights in index order, so the layout does not change between runs.
    std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
        return poids[static_cast<size_t>(a)] > poids[static_cast<size_t>(b)];
    });
    const std::vector<EtiquettePlacee> placees =
        PlaceEtiquettes(ancres, tailles, largeur, hauteur, ordre, manuels);
    // The reset gives hidden labels an empty box, which Boites documents.
    m_boites.assign(n, Boite{});
    m_liees.assign(n, false);
    for (size_t j = 0; j < n; ++j)
        if (placees[j].Visible) {
            m_boites[j] = {placees[j].x, placees[j].y, placees[j].l, placees[j].h};
            m_liees[j] = placees[j].Liee;
        }
    m_nbMasquees = 0;
    // Only points in view are counted; points off the map are not hidden labels.
    for (int32_t j : ordre)
        m_nbMasquees += placees[static_cast<size_t>(j)].Visible ? 0 : 1;
    m_gradX = Graduations(cadrage.MinX, cadrage.MaxX);
    m_gradY = Graduations(cadrage.MinY, cadrage.MaxY);
}

std::vector<int32_t> CarteFactorielle::SousPixel(int32_t px, int32_t py) const {
    std::vector<int32_t> r;
    for (size_t j = 0; j < m_boites.size(); ++j)
        if (m_boites[j].Contient(px, py) || m_reperes[j].Contient(px, py))
            r.push_back(static_cast<int32_t>(j));
    return r;
}

std::vector<int32_t> CarteFactorielle::Touchees(int32_t xa, int32_t ya, int32_t xb,
                                                int32_t yb) const {
    const int32_t x0 = std::min(xa, xb), x1 = std::max(xa, xb);
    const int32_t y0 = std::min(ya, yb), y1 = std::max(ya, yb);
    std::vector<int32_t> r;
    for (size_t j = 0; j < m_boites.size(); ++j)
        if ((m_boites[j].l > 0 && m_boites[j].Chevauche(x0, y0, x1, y1)) ||
            m_reperes[j].Chevauche(x0, y0, x1, y1))
            r.push_back(static_cast<int32_t>(j));
    return r;
}

std::string TexteReel(double valeur) {
    char s[40];
    std::snprintf(s, sizeof s, "%.15g", valeur);
    return s;
}

std::string TexteSurvol(const TListePoints &points, std::span<const int32_t> indices,
                        std::span<const std::string> libelles) {
    // Factor numbers are shown 1-based.
    const std::string fx = std::to_string(points.FacteurX() + 1);
    const std::string fy = std::to_string(points.FacteurY() + 1);
    std::string texte;
    for (int32_t j : indices) {
        const auto u = static_cast<size_t>(j);
        if (!texte.empty())
            texte += "; ";
        texte += (u < libelles.size() ? libelles[u] : std::string()) + ", F" + fx + "=" +
                 TexteReel(points.X()[u]) + ", F" + fy + "=" + TexteReel(points.Y()[u]);
    }
    return texte;
}

void AppliqueClicCarte(Partition &partition, std::span<const int32_t> touchees, ModeCarte mode,
                       bool boutonGauche, bool ctrl, uint32_t couleur) {
    // Indexes outside the partition's parts are ignored.
    auto valide = [&](int32_t j) { return j >= 0 && j < partition.NbParties; };
    if (mode == ModeCarte::Coloriage) {
        for (int32_t j : touchees)
            if (valide(j))
                partition.Couleurs[static_cast<size_t>(j)] = couleur;
        return;
    }
    if (!boutonGauche) {
        for (int32_t j : touchees) {
            if (!valide(j))
                continue;
            const auto u = static_cast<size_t>(j);
            partition.Cochee[u] = !partition.Cochee[u];
            // Unticking clears the selection, so a selected part is always ticked.
            if (!partition.Cochee[u])
                partition.Selec[u] = false;
        }
        return;
    }
    // Without Ctrl, the hit parts replace the selection; with Ctrl, they are added to it.
    if (!ctrl)
        std::fill(partition.Selec.begin(), partition.Selec.end(), false);
    for (int32_t j : touchees) {
        if (!valide(j))
            continue;
        partition.Selec[static_cast<size_t>(j)] = true;
        partition.Cochee[static_cast<size_t>(j)] = true;
    }
}

void SelectionneParCouleur(Partition &partition, uint32_t couleur) {
    for (size_t j = 0; j < static_cast<size_t>(partition.NbParties); ++j) {
        // Parts of other colours lose their selection but keep their ticks.
        partition.Selec[j] = partition.Couleurs[j] == couleur;
        if (partition.Selec[j])
            partition.Cochee[j] = true;
    }
}

} // namespace morvix
