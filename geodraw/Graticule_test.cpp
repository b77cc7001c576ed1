/*
 * Checks the grid against tables of expected values. GridStep is checked zoom by zoom, GridValues
 * over chosen ranges, and GraticuleFor on three views: a city at zoom 15, the whole world and a
 * view over the 180th meridian. The two label functions are checked for rounding, zero, hemisphere
 * letters and longitudes beyond plus or minus 180.
 */
#include "Graticule.h"

#include <math.h>

#include <gtest/gtest.h>

using namespace geodraw;

// At zoom 15, 90 px at 4.78 m a pixel is about 430 m, or 0.0039 degrees, so the next round step is
// 0.005.
TEST(Graticule, StepKeepsMeridiansApart) {
    struct Case { int zoom; double step; } cases[] = {
        {15, 0.005},   // 4.78 m a pixel: 0.0039 degrees for 90 px
        {14, 0.01},
        {18, 0.0005},
        {10, 0.2},
        {20, 0.0002},
        {4, 10},
        {3, 20},
        {0, 50},       // the largest step
    };
    for (const Case& c : cases) {
        double mpp = MetresPerPixelAtZoom(c.zoom);
        double step = GridStep(mpp);
        // The tolerance is relative, so it stays tight for small steps such as 0.0002.
        EXPECT_NEAR(step, c.step, c.step * 1e-9) << "zoom " << c.zoom;
        if (step < kMaxGridStep) {
            // Pixels between meridians: the step in degrees times metres per degree, divided by
            // metres per pixel.
            double pixels = step * kEarthRadius * kPi / 180 / mpp;
            EXPECT_GE(pixels, kMinGridSpacing - 1e-6) << "zoom " << c.zoom;
            // The 1-2-5 ladder grows by at most 2.5 times per rung (2 to 5), so the chosen step
            // lies under 2.5 times the minimum spacing.
            EXPECT_LT(pixels, kMinGridSpacing * 2.5) << "zoom " << c.zoom;
        }
    }
}

TEST(Graticule, ValuesAreTheMultiplesInTheRange) {
    // A range between two multiples, a reversed range and a zero step each give no values; 120.1
    // to 120.3 keeps both ends despite rounding in the division.
    struct Case { double from, to, step; std::vector<double> values; } cases[] = {
        {-0.012, 0.011, 0.005, {-0.01, -0.005, 0, 0.005, 0.01}},
        {0, 10, 5, {0, 5, 10}},
        {120.1, 120.3, 0.1, {120.1, 120.2, 120.3}},
        {120.151, 120.159, 0.01, {}},
        {5, 1, 1, {}},
        {0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> got = GridValues(c.from, c.to, c.step);
        ASSERT_EQ(got.size(), c.values.size()) << c.from << ".." << c.to;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-9);
    }
}

TEST(Graticule, LinesOfAViewCrossIt) {
    MapView v(640, 480);
    v.CenterOn(LonLatToWorld(120.15, 30.28), 15);
    Graticule g = GraticuleFor(v);
    // At zoom 15 the step 0.005 degrees is about 556.6 m, or 116.5 px, so 640 px hold 5 or 6
    // meridians.
    EXPECT_NEAR(g.step, 0.005, 1e-12);
    EXPECT_EQ(g.decimals, 3);
    ASSERT_GE(g.longitudes.size(), 5u);
    ASSERT_LE(g.longitudes.size(), 6u);
    for (double lon : g.longitudes) {
        double x = v.ToScreen(LonLatToWorld(lon, 30.28)).x;
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 640);
        // Each longitude is a whole multiple of the step.
        EXPECT_NEAR(lon / 0.005, floor(lon / 0.005 + 0.5), 1e-6);
    }
    ASSERT_GE(g.latitudes.size(), 3u);
    for (double lat : g.latitudes) {
        double y = v.ToScreen(LonLatToWorld(120.15, lat)).y;
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 480);
    }
    // The whole world (480 px of the 640): parallels only inside it;
    // meridians on past 180 degrees, where the world goes on (60 degrees
    // each side), at the same longitudes as in the world itself.
    MapView world(640, 480);
    Graticule all = GraticuleFor(world);
    const double meridians[] = {-210, -150, -100, -50, 0, 50, 100, 150, 210};   // 210 is 150 W
    ASSERT_EQ(all.longitudes.size(), sizeof meridians / sizeof meridians[0]);
    for (size_t i = 0; i < all.longitudes.size(); ++i) EXPECT_NEAR(all.longitudes[i], meridians[i], 1e-9) << i;
    // Parallels are clamped to the world square, so the outermost multiples of 50 are -50 and 50.
    EXPECT_EQ(all.latitudes.front(), -50);
    EXPECT_EQ(all.latitudes.back(), 50);
    // A view over the 180th meridian has lines on both sides of it.
    MapView seam(640, 480);
    seam.CenterOn(LonLatToWorld(180, 0), 15);
    Graticule both = GraticuleFor(seam);
    ASSERT_FALSE(both.longitudes.empty());
    // The view's centre reads as -180, so the lines west of it belong to the copy of the world to
    // the west and come below -180.
    EXPECT_LT(both.longitudes.front(), -180);
    EXPECT_GT(both.longitudes.back(), -180);
}

TEST(Graticule, EdgeLabels) {
    // 180 and -180 both read "180°" with no letter; a tiny negative value reads "0°"; values
    // beyond 180 go to the next copy, so 190 reads "170°W" and 540 reads "180°".
    struct Case { bool longitude; double value; int decimals; const wchar_t* text; } cases[] = {
        {true, 120.15, 2, L"120.15\u00B0E"},
        {true, 120.149999999, 2, L"120.15\u00B0E"},
        {true, -75, 0, L"75\u00B0W"},
        {true, 0, 1, L"0\u00B0"},
        {true, -1e-12, 3, L"0\u00B0"},
        {true, 180, 0, L"180\u00B0"},
        {true, -180, 0, L"180\u00B0"},
        {true, 190, 0, L"170\u00B0W"},            // beyond 180: the next copy of the world
        {true, -190.5, 1, L"169.5\u00B0E"},
        {true, -180.005, 3, L"179.995\u00B0E"},
        {true, 540, 0, L"180\u00B0"},
        {true, 0.0001, 4, L"0.0001\u00B0E"},
        {true, -0.005, 3, L"0.005\u00B0W"},
        {false, 30.5, 1, L"30.5\u00B0N"},
        {false, -12, 0, L"12\u00B0S"},
        {false, 0, 0, L"0\u00B0"},
        {false, 30.28, 2, L"30.28\u00B0N"},
    };
    for (const Case& c : cases) {
        std::wstring text = c.longitude ? LongitudeLabel(c.value, c.decimals) : LatitudeLabel(c.value, c.decimals);
        EXPECT_EQ(text, c.text) << c.value;
    }
}
