// Child windows kept inside the multiple-document area, and the tiling that fills it.
#include "util/PlacementFenetres.h"

#include <gtest/gtest.h>

using namespace morvix;

TEST(PlacementFenetres, AnyRectangleIsBroughtWhollyInside) {
    const struct {
        const char *quoi;
        RectFenetre avant, apres;
    } cas[] = {
        {"inside: unchanged", {10, 20, 300, 200}, {10, 20, 300, 200}},
        // The partition window of the report: x = 1346 in a 1600-px area.
        {"off the right", {1346, 0, 800, 300}, {800, 0, 800, 300}},
        {"off the top left", {-50, -10, 300, 200}, {0, 0, 300, 200}},
        {"wider than the area", {100, 100, 2000, 200}, {0, 100, 1600, 200}},
        {"taller than the area", {0, 500, 300, 1200}, {0, 0, 300, 900}},
    };
    for (const auto &c : cas)
        EXPECT_EQ(DansZone(c.avant, 1600, 900), c.apres) << c.quoi;
    EXPECT_EQ(DansZone({5, 5, 10, 10}, 0, 0), (RectFenetre{0, 0, 0, 0}));
}

TEST(PlacementFenetres, TilesFillTheAreaWithoutLeavingIt) {
    for (int32_t n = 1; n <= 12; ++n) {
        const auto t = Mosaique(n, 1280, 800);
        ASSERT_EQ(t.size(), static_cast<size_t>(n));
        int64_t surface = 0;
        for (const RectFenetre &r : t) {
            EXPECT_EQ(DansZone(r, 1280, 800), r) << n;
            surface += static_cast<int64_t>(r.l) * r.h;
        }
        EXPECT_EQ(surface, 1280 * 800) << n; // no gap, no overlap
    }
    // Four windows on 1280 × 800: two by two.
    EXPECT_EQ(Mosaique(4, 1280, 800)[3], (RectFenetre{640, 400, 640, 400}));
    // Three: two above, one as wide as the area below.
    EXPECT_EQ(Mosaique(3, 1280, 800)[2], (RectFenetre{0, 400, 1280, 400}));
    // Tiles kept at least 500 wide: one column fewer.
    EXPECT_EQ(Mosaique(4, 1280, 800, 500)[1], (RectFenetre{640, 0, 640, 400}));
    EXPECT_EQ(Mosaique(5, 1280, 800, 700).size(), 5u);
    EXPECT_EQ(Mosaique(5, 1280, 800, 700)[0].l, 1280);
}
