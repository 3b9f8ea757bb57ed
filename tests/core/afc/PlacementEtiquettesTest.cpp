// Label placement: where a lone label goes, how crowded labels avoid each other and the
// map's edges, labels placed by hand, and a random crowd checked box against box.
#include "afc/PlacementEtiquettes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

using namespace morvix;

namespace {

bool chevauchent(const EtiquettePlacee &a, const EtiquettePlacee &b) {
    return a.x < b.x + b.l && b.x < a.x + a.l && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every visible box inside the map, no two overlapping; returns the number visible.
int verifie(const std::vector<EtiquettePlacee> &e, int32_t largeur, int32_t hauteur) {
    int visibles = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        if (!e[i].Visible)
            continue;
        ++visibles;
        EXPECT_GE(e[i].x, 0) << i;
        EXPECT_GE(e[i].y, 0) << i;
        EXPECT_LE(e[i].x + e[i].l, largeur) << i;
        EXPECT_LE(e[i].y + e[i].h, hauteur) << i;
        for (size_t k = i + 1; k < e.size(); ++k) {
            if (e[k].Visible) {
                EXPECT_FALSE(chevauchent(e[i], e[k])) << i << " " << k;
            }
        }
    }
    return visibles;
}

std::vector<int32_t> identite(size_t n) {
    std::vector<int32_t> o(n);
    for (size_t i = 0; i < n; ++i)
        o[i] = static_cast<int32_t>(i);
    return o;
}

} // namespace

TEST(PlacementEtiquettes, LabelsGoWhereThereIsRoom) {
    const struct {
        const char *quoi;
        std::vector<PointPixel> points;
        int32_t attenduX, attenduY; // where the last label goes (-1: anywhere free)
        bool liee;
    } cas[] = {
        {"alone: hung right-below its point", {{100, 50}}, 100, 50, false},
        {"same point taken: left-below", {{100, 50}, {100, 50}}, 60, 50, false},
        {"at the right edge: kept inside", {{390, 50}}, 360, 50, false},
        {"at the bottom edge: kept inside", {{100, 195}}, 100, 180, false},
        {"eight around one point: the ninth leaves it with a line",
         {{100, 50},
          {100, 50},
          {100, 50},
          {100, 50},
          {100, 50},
          {100, 50},
          {100, 50},
          {100, 50},
          {100, 50}},
         -1,
         -1,
         true},
    };
    for (const auto &c : cas) {
        const std::vector<TailleBoite> tailles(c.points.size(), TailleBoite{40, 20});
        const auto e = PlaceEtiquettes(c.points, tailles, 400, 200, identite(c.points.size()));
        ASSERT_TRUE(e.back().Visible) << c.quoi;
        if (c.attenduX >= 0) {
            EXPECT_EQ(e.back().x, c.attenduX) << c.quoi;
            EXPECT_EQ(e.back().y, c.attenduY) << c.quoi;
        }
        EXPECT_EQ(e.back().Liee, c.liee) << c.quoi;
        EXPECT_EQ(verifie(e, 400, 200), static_cast<int>(c.points.size())) << c.quoi;
    }
}

TEST(PlacementEtiquettes, CrowdsHideTheLeastImportantAndHandPlacedLabelsStay) {
    // 300 labels on one spot of a small map: those that fit are shown, in priority order.
    const std::vector<PointPixel> points(300, PointPixel{80, 60});
    const std::vector<TailleBoite> tailles(300, TailleBoite{30, 14});
    std::vector<int32_t> ordre = identite(300);
    std::reverse(ordre.begin(), ordre.end());
    const auto e = PlaceEtiquettes(points, tailles, 160, 120, ordre);
    const int visibles = verifie(e, 160, 120);
    EXPECT_GT(visibles, 10);
    EXPECT_LT(visibles, 300);
    EXPECT_TRUE(e[299].Visible); // first in order
    EXPECT_FALSE(e[0].Visible);

    // A label moved by hand keeps its offset (inside the map); others avoid it; labels
    // missing from the order are hidden.
    const std::vector<PointPixel> deux = {{50, 50}, {50, 50}, {10, 10}};
    const std::vector<TailleBoite> t2(3, TailleBoite{40, 20});
    std::vector<std::optional<DecalageEtiquette>> manuels(3);
    manuels[0] = DecalageEtiquette{10, 10};
    const std::vector<int32_t> o2 = {1, 0};
    const auto m = PlaceEtiquettes(deux, t2, 400, 200, o2, manuels);
    EXPECT_EQ(m[0].x, 60);
    EXPECT_EQ(m[0].y, 60);
    EXPECT_TRUE(m[1].Visible);
    EXPECT_FALSE(m[2].Visible);
    verifie(m, 400, 200);
}

TEST(PlacementEtiquettes, RandomCrowdsNeverOverlapNorLeaveTheMap) {
    std::mt19937 alea(21);
    for (int essai = 0; essai < 20; ++essai) {
        const size_t n = 20 + static_cast<size_t>(alea() % 400);
        std::vector<PointPixel> points(n);
        std::vector<TailleBoite> tailles(n);
        for (size_t i = 0; i < n; ++i) {
            points[i] = {static_cast<int32_t>(alea() % 700), static_cast<int32_t>(alea() % 500)};
            tailles[i] = {10 + static_cast<int32_t>(alea() % 90), 17};
        }
        verifie(PlaceEtiquettes(points, tailles, 700, 500, identite(n)), 700, 500);
    }
}

// Maps of every size down to a few pixels, boxes wider or taller than the map among them
// and boxes across the 64-pixel words of the occupancy bitmap: no visible box overlaps
// another, even where a box larger than the map sticks out of it.
TEST(PlacementEtiquettes, AnyMapSizeAndBoxesLargerThanTheMap) {
    std::mt19937 alea(5);
    for (int essai = 0; essai < 60; ++essai) {
        const auto largeur = static_cast<int32_t>(1 + alea() % (essai % 3 == 0 ? 40 : 300));
        const auto hauteur = static_cast<int32_t>(1 + alea() % (essai % 3 == 0 ? 30 : 200));
        const size_t n = 5 + static_cast<size_t>(alea() % 200);
        std::vector<PointPixel> points(n);
        std::vector<TailleBoite> tailles(n);
        std::vector<std::optional<DecalageEtiquette>> manuels(n);
        for (size_t i = 0; i < n; ++i) {
            points[i] = {static_cast<int32_t>(alea() % static_cast<uint32_t>(largeur)),
                         static_cast<int32_t>(alea() % static_cast<uint32_t>(hauteur))};
            tailles[i] = {7 + static_cast<int32_t>(alea() % 130),
                          7 + static_cast<int32_t>(alea() % 40)};
            if (alea() % 10 == 0)
                manuels[i] = DecalageEtiquette{static_cast<int32_t>(alea() % 100) - 50, 3};
        }
        const std::vector<EtiquettePlacee> e =
            PlaceEtiquettes(points, tailles, largeur, hauteur, identite(n), manuels);
        for (size_t i = 0; i < n; ++i) {
            if (!e[i].Visible)
                continue;
            EXPECT_GE(e[i].x, 0);
            EXPECT_GE(e[i].y, 0);
            if (e[i].l <= largeur) {
                EXPECT_LE(e[i].x + e[i].l, largeur) << essai << " " << i;
            }
            // Labels placed by hand stay where they were put, over each other if need be.
            for (size_t k = i + 1; k < n; ++k)
                EXPECT_FALSE(e[k].Visible && chevauchent(e[i], e[k]) && !(manuels[i] && manuels[k]))
                    << essai << ": " << i << " " << k << " on " << largeur << "x" << hauteur;
        }
    }
}
