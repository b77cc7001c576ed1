#include "MapView.h"

#include <gtest/gtest.h>

using namespace geodraw;

namespace {

MapView ViewAt(double lon, double lat, int zoom, int width = 640, int height = 480) {
    MapView v(width, height);
    v.CenterOn(LonLatToWorld(lon, lat), zoom);
    return v;
}

}  // namespace

TEST(MapView, ZoomLevelsHalveTheScale) {
    EXPECT_NEAR(MetresPerPixelAtZoom(0), 156543.0339, 1e-4);
    EXPECT_NEAR(MetresPerPixelAtZoom(15), 4.7773, 1e-4);
    EXPECT_NEAR(MetresPerPixelAtZoom(20), 0.1493, 1e-4);
}

TEST(MapView, CentreIsTheMiddleOfTheWindowAndScreenRoundTrips) {
    MapView v = ViewAt(120.15, 30.28, 15);
    ScreenPoint c = v.ToScreen(LonLatToWorld(120.15, 30.28));
    EXPECT_NEAR(c.x, 320, 1e-6);
    EXPECT_NEAR(c.y, 240, 1e-6);
    // East is right, north is up, one pixel per MetresPerPixel().
    WorldPoint p = v.Center();
    ScreenPoint s = v.ToScreen(WorldPoint{p.x + 10 * v.MetresPerPixel(), p.y + 20 * v.MetresPerPixel()});
    EXPECT_NEAR(s.x, 330, 1e-6);
    EXPECT_NEAR(s.y, 220, 1e-6);
    for (ScreenPoint q : {ScreenPoint{0, 0}, ScreenPoint{639.5, 12.25}, ScreenPoint{-50, 900}}) {
        ScreenPoint back = v.ToScreen(v.ToWorld(q));
        EXPECT_NEAR(back.x, q.x, 1e-6);
        EXPECT_NEAR(back.y, q.y, 1e-6);
    }
}

TEST(MapView, ShowWorldFitsTheWorldSquare) {
    struct Case { int width, height; double metresPerPixel; } cases[] = {
        {640, 480, 2 * kWorldHalf / 480},
        {300, 700, 2 * kWorldHalf / 300},
        {200, 200, MetresPerPixelAtZoom(0)},   // the coarsest level is the limit
    };
    for (const Case& c : cases) {
        MapView v(c.width, c.height);
        EXPECT_NEAR(v.MetresPerPixel(), c.metresPerPixel, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(v.Center().x, 0, 1e-9);
        EXPECT_NEAR(v.Center().y, 0, 1e-9);
    }
}

TEST(MapView, ZoomKeepsThePointUnderTheAnchor) {
    struct Case { double x, y, factor; } cases[] = {
        {100.5, 80.5, 2}, {600.5, 400.5, 2}, {320, 240, 2}, {10.5, 470.5, 0.5}, {200.5, 300.5, 8},
    };
    for (const Case& c : cases) {
        MapView v = ViewAt(120.15, 30.28, 15);
        WorldPoint under = v.ToWorld(ScreenPoint{c.x, c.y});
        double before = v.MetresPerPixel();
        ASSERT_TRUE(v.ZoomAbout(ScreenPoint{c.x, c.y}, c.factor));
        EXPECT_NEAR(v.MetresPerPixel(), before / c.factor, before * 1e-12);
        ScreenPoint s = v.ToScreen(under);
        EXPECT_NEAR(s.x, c.x, 1e-6) << c.x << "," << c.y << " x" << c.factor;
        EXPECT_NEAR(s.y, c.y, 1e-6) << c.x << "," << c.y << " x" << c.factor;
    }
}

TEST(MapView, ZoomStopsAtTheLevelsRange) {
    MapView finest = ViewAt(0, 0, kMaxZoom);
    EXPECT_FALSE(finest.ZoomAbout(ScreenPoint{10, 10}, 2));
    EXPECT_NEAR(finest.MetresPerPixel(), MetresPerPixelAtZoom(kMaxZoom), 1e-12);
    EXPECT_TRUE(finest.ZoomAbout(ScreenPoint{10, 10}, 0.5));
    MapView coarsest = ViewAt(0, 0, kMinZoom);
    EXPECT_FALSE(coarsest.ZoomAbout(ScreenPoint{10, 10}, 0.5));
    MapView nearly = ViewAt(0, 0, kMaxZoom - 1);
    EXPECT_TRUE(nearly.ZoomAbout(ScreenPoint{10, 10}, 4));   // as far as it goes
    EXPECT_NEAR(nearly.MetresPerPixel(), MetresPerPixelAtZoom(kMaxZoom), 1e-12);
}

TEST(MapView, PanMovesThePictureWithTheMouse) {
    MapView v = ViewAt(120.15, 30.28, 15);
    WorldPoint p = v.ToWorld(ScreenPoint{100, 100});
    v.PanBy(37, -12);
    ScreenPoint s = v.ToScreen(p);
    EXPECT_NEAR(s.x, 137, 1e-6);
    EXPECT_NEAR(s.y, 88, 1e-6);
}

TEST(MapView, CentreStaysInsideTheWorld) {
    // North and south it stops at the world's edge; east and west it goes
    // round the world and stays in [-kWorldHalf, kWorldHalf).
    MapView v = ViewAt(179.9, 85, 3);
    double x = v.Center().x;
    v.PanBy(-100000, 100000);   // dragged far left and down: the view goes east and north
    EXPECT_NEAR(v.Center().x, WrapX(x + 100000 * v.MetresPerPixel()), 1e-3);
    EXPECT_NEAR(v.Center().y, kWorldHalf, 1e-6);
    v.PanBy(1e7, -1e7);
    EXPECT_GE(v.Center().x, -kWorldHalf);
    EXPECT_LT(v.Center().x, kWorldHalf);
    EXPECT_NEAR(v.Center().y, -kWorldHalf, 1e-6);
    // A drag east over 180 degrees: from 179.99 to -179.99.
    MapView seam = ViewAt(179.99, 30, 15);
    double metres = LonLatToWorld(-179.99, 30).x + kWorldWidth - seam.Center().x;
    seam.PanBy(-metres / seam.MetresPerPixel(), 0);
    EXPECT_NEAR(seam.Center().x, LonLatToWorld(-179.99, 30).x, 1e-6);
}

TEST(MapView, AViewOver180ShowsBothSides) {
    // 640 x 480 at zoom 15 centred on 180 degrees (30 N): 179.999 E lies
    // left of the centre, 179.999 W right of it, each some 23 px away.
    MapView v = ViewAt(180, 30, 15);
    struct Case { double lon, x; } cases[] = {
        {179.999, 320 - 23.3}, {-179.999, 320 + 23.3}, {180, 320}, {-180, 320},
    };
    for (const Case& c : cases) {
        ScreenPoint s = v.ToScreen(v.Nearest(LonLatToWorld(c.lon, 30)));
        EXPECT_NEAR(s.x, c.x, 0.1) << c.lon;
        EXPECT_NEAR(s.y, 240, 1e-6) << c.lon;
    }
    // The vehicle just over the meridian is inside the middle half: the
    // view stays where it is.
    EXPECT_FALSE(v.KeepInMiddleHalf(LonLatToWorld(-179.999, 30)));
    EXPECT_FALSE(v.KeepInMiddleHalf(LonLatToWorld(179.999, 30)));
}

TEST(MapView, CopiesOfTheWorldInView) {
    const double W = kWorldWidth;
    // 640 px at zoom 0 (256 px a world) centred on 0: x from -1.25 to 1.25
    // worlds, so a point at 170 E shows at -1 and 0 worlds' shift, one at
    // 170 W at 0 and 1.
    MapView world = ViewAt(0, 0, 0);
    double east = LonLatToWorld(170, 0).x;
    struct Case { const MapView* view; double west, east, margin; std::vector<double> shifts; };
    MapView seam = ViewAt(180, 0, 15);
    MapView far = ViewAt(120, 30, 15);
    Case cases[] = {
        {&world, east, east, 0, {-W, 0}},
        {&world, -east, -east, 0, {0, W}},
        {&world, -east, east, 0, {-W, 0, W}},
        // Centred on 180 (the centre's x is -kWorldHalf): 179.999 E shows
        // a world west of where it is projected, 179.999 W where it is.
        {&seam, LonLatToWorld(179.999, 0).x, LonLatToWorld(179.999, 0).x, 0, {-W}},
        {&seam, LonLatToWorld(-179.999, 0).x, LonLatToWorld(-179.999, 0).x, 0, {0}},
        // A track that went on east of 180 (continuous x).
        {&seam, kWorldHalf - 100, kWorldHalf + 100, 0, {-W}},
        {&seam, -kWorldHalf - 100, -kWorldHalf + 100, 0, {0}},
        {&far, 0, 1000, 0, {}},
        {&far, kWorldHalf - 100, kWorldHalf + 100, 0, {}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        std::vector<double> got = c.view->CopiesShowing(c.west, c.east, c.margin);
        ASSERT_EQ(got.size(), c.shifts.size()) << i;
        for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.shifts[k], 1e-6) << i;
    }
    // A margin brings a copy just outside the window in.
    double left = seam.ToWorld(ScreenPoint{-5, 0}).x + W;
    EXPECT_EQ(seam.CopiesShowing(left, left, 0).size(), 0u);
    ASSERT_EQ(seam.CopiesShowing(left, left, 10).size(), 1u);
    EXPECT_NEAR(seam.CopiesShowing(left, left, 10)[0], -W, 1e-6);
}

TEST(MapView, KeepInMiddleHalfCentresOnlyWhenThePointLeavesIt) {
    // 640 x 480: the middle half is x 160..480, y 120..360.
    struct Case { double x, y; bool moves; } cases[] = {
        {320, 240, false}, {160.5, 120.5, false}, {479.5, 359.5, false}, {470, 130, false},
        {159.5, 240, true}, {480.5, 240, true}, {320, 119.5, true}, {320, 360.5, true}, {-5000, 7000, true},
    };
    for (const Case& c : cases) {
        MapView v = ViewAt(120.15, 30.28, 15);
        WorldPoint p = v.ToWorld(ScreenPoint{c.x, c.y});
        EXPECT_EQ(v.KeepInMiddleHalf(p), c.moves) << c.x << "," << c.y;
        ScreenPoint s = v.ToScreen(p);
        if (c.moves) {
            EXPECT_NEAR(s.x, 320, 1e-6);
            EXPECT_NEAR(s.y, 240, 1e-6);
        } else {
            EXPECT_NEAR(s.x, c.x, 1e-6);
            EXPECT_NEAR(s.y, c.y, 1e-6);
        }
    }
}
