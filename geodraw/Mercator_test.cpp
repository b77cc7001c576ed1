#include "Mercator.h"

#include <gtest/gtest.h>

using namespace geodraw;

TEST(Mercator, KnownPlanePoints) {
    struct Case { double lon, lat, x, y; } cases[] = {
        {0, 0, 0, 0},
        {180, 0, 20037508.342789, 0},
        {-180, 0, -20037508.342789, 0},
        {0, 45, 0, 5621521.486192},
        {0, -45, 0, -5621521.486192},
        {120.15, 30.28, 13375036.819, 3539592.246},
        {0, kMaxLatitude, 0, 20037508.342789},   // the square's top edge
        {0, 89.9, 0, 20037508.342789},           // clamped to it
        {0, -90, 0, -20037508.342789},
    };
    for (const Case& c : cases) {
        WorldPoint p = LonLatToWorld(c.lon, c.lat);
        EXPECT_NEAR(p.x, c.x, 0.01) << c.lon << "," << c.lat;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.lon << "," << c.lat;
    }
}

TEST(Mercator, RoundTripKeepsThePosition) {
    const double positions[][2] = {
        {0, 0}, {120.153210, 30.280001}, {-73.985130, 40.758896}, {151.209296, -33.868820},
        {-179.999999, -85.05}, {179.999999, 85.05}, {0.000001, -0.000001}, {-0.1278, 51.5074},
    };
    for (const auto& pos : positions) {
        double lon, lat;
        WorldToLonLat(LonLatToWorld(pos[0], pos[1]), &lon, &lat);
        EXPECT_NEAR(lon, pos[0], 1e-9) << pos[0] << "," << pos[1];
        EXPECT_NEAR(lat, pos[1], 1e-9) << pos[0] << "," << pos[1];
    }
}

TEST(Mercator, PlaneStretchIsTheSecantOfTheLatitude) {
    EXPECT_DOUBLE_EQ(PlaneStretch(0), 1.0);
    EXPECT_NEAR(PlaneStretch(60), 2.0, 1e-12);
    EXPECT_NEAR(PlaneStretch(-60), 2.0, 1e-12);
    // A metre on the ground is as many plane metres as the projection's
    // local y scale says.
    const double lat = 30.28, dLat = 1e-6;
    double dy = LonLatToWorld(0, lat + dLat).y - LonLatToWorld(0, lat).y;
    double groundMetres = kEarthRadius * dLat * kPi / 180;
    EXPECT_NEAR(dy / groundMetres, PlaneStretch(lat), 1e-6);
}

TEST(Mercator, TheWorldGoesOnEastAndWest) {
    const double W = kWorldWidth, H = kWorldHalf;
    // WrapX: into [-H, H); the 180th meridian is -H.
    struct Wrap { double x, wrapped; } wraps[] = {
        {0, 0}, {H - 1, H - 1}, {H, -H}, {-H, -H}, {H + 10, -H + 10}, {-H - 10, H - 10},
        {3 * W + 5, 5}, {-7 * W - 5, -5}, {LonLatToWorld(190, 0).x, LonLatToWorld(-170, 0).x},
    };
    for (const Wrap& c : wraps) EXPECT_NEAR(WrapX(c.x), c.wrapped, 1e-6) << c.x;
    // NearestX: the copy within half a world of the reference.
    struct Near { double x, reference, nearest; } nears[] = {
        {-H + 20, H - 10, H + 20},     // just east of 180 seen from just west of it
        {H - 20, -H + 10, -H - 20},    // and the other way round
        {100, 0, 100},
        {100, 3 * W, 3 * W + 100},
        {-H + 20, 0, -H + 20},         // half a world away at most: stays
        {H, 0, -H},                    // exactly half a world: the western copy
    };
    for (const Near& c : nears) EXPECT_NEAR(NearestX(c.x, c.reference), c.nearest, 1e-6) << c.x << " " << c.reference;
    // NormalLongitude: into (-180, 180].
    struct Lon { double in, out; } lons[] = {
        {0, 0}, {180, 180}, {-180, 180}, {190, -170}, {-190, 170}, {540, 180}, {-179.9999, -179.9999}, {359, -1},
    };
    for (const Lon& c : lons) EXPECT_NEAR(NormalLongitude(c.in), c.out, 1e-9) << c.in;
}

TEST(Mercator, TheMeridiansOnEitherSideOf180AreNeighbours) {
    // Two fixes 22 m apart over the 180th meridian: a few metres of plane
    // apart once the second is taken at the copy nearest the first.
    WorldPoint west = LonLatToWorld(179.9999, 0), east = LonLatToWorld(-179.9999, 0);
    EXPECT_NEAR(west.x - east.x, kWorldWidth - 22.26, 0.01);   // the long way round, as projected
    EXPECT_NEAR(NearestX(east.x, west.x) - west.x, 22.26, 0.01);
    EXPECT_NEAR(NearestX(west.x, east.x) - east.x, -22.26, 0.01);
}
