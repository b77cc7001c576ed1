#include "TrackPath.h"

#include <math.h>

#include <gtest/gtest.h>

using namespace geodraw;

namespace {

// A 200 x 100 window; points given by their screen positions.
struct Fixture {
    MapView view{200, 100};
    Fixture() { view.CenterOn(LonLatToWorld(120.15, 30.28), 15); }
    std::vector<WorldPoint> Points(std::initializer_list<ScreenPoint> screen) const {
        std::vector<WorldPoint> points;
        for (ScreenPoint s : screen) points.push_back(view.ToWorld(s));
        return points;
    }
    PolylineRuns Runs(const std::vector<WorldPoint>& points, double margin = 8) const {
        PolylineRuns runs;
        AppendTrackRuns(points.data(), points.size(), view, margin, &runs);
        return runs;
    }
};

using Pixels = std::vector<std::pair<long, long>>;

std::vector<Pixels> Split(const PolylineRuns& runs) {
    std::vector<std::vector<std::pair<long, long>>> out;
    size_t i = 0;
    for (DWORD n : runs.counts) {
        out.emplace_back();
        for (DWORD k = 0; k < n; ++k, ++i) out.back().emplace_back(runs.points[i].x, runs.points[i].y);
    }
    EXPECT_EQ(i, runs.points.size());
    return out;
}

}  // namespace

TEST(TrackPath, InsideTheWindowEveryPointItsPixel) {
    Fixture f;
    auto runs = Split(f.Runs(f.Points({{10.2, 10.7}, {50.5, 20.1}, {120.9, 80.3}, {190.0, 5.5}})));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (Pixels{{10, 10}, {50, 20}, {120, 80}, {190, 5}}));
}

TEST(TrackPath, PointsInTheSamePixelAddNothing) {
    Fixture f;
    std::vector<WorldPoint> points;
    for (int i = 0; i < 1000; ++i) points.push_back(f.view.ToWorld(ScreenPoint{40.1 + i * 0.0008, 30.2}));
    points.push_back(f.view.ToWorld(ScreenPoint{90.5, 60.5}));
    auto runs = Split(f.Runs(points));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (Pixels{{40, 30}, {90, 60}}));
}

TEST(TrackPath, OnePixelStillDraws) {
    Fixture f;
    EXPECT_EQ(Split(f.Runs(f.Points({{30.5, 40.5}}))), (std::vector<Pixels>{{{30, 40}, {31, 40}}}));
    EXPECT_EQ(Split(f.Runs(f.Points({{30.5, 40.5}, {30.7, 40.2}}))), (std::vector<Pixels>{{{30, 40}, {31, 40}}}));
    EXPECT_TRUE(f.Runs(f.Points({{-300, 40}})).points.empty());   // one point outside: nothing
    EXPECT_TRUE(f.Runs({}).points.empty());
}

TEST(TrackPath, OutsideLeftOutCrossingsCutAtTheMargin) {
    Fixture f;
    // In, far out to the right (a billion pixels), back in: two polylines,
    // each cut where it crosses x = 200 + 8.
    auto runs = Split(f.Runs(f.Points({{100.5, 50.5}, {1e9, 50.5}, {1e9, 60.5}, {150.5, 60.5}})));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Pixels{{100, 50}, {208, 50}}));
    EXPECT_EQ(runs[1], (Pixels{{208, 60}, {150, 60}}));
    // Entirely outside, though the segment passes near a corner: nothing.
    EXPECT_TRUE(f.Runs(f.Points({{-50, -20}, {-20, -50}})).points.empty());
    // Both ends outside, the middle through the window: one cut segment.
    auto through = Split(f.Runs(f.Points({{-1000, 50.5}, {1000, 50.5}})));
    EXPECT_EQ(through, (std::vector<Pixels>{{{-8, 50}, {208, 50}}}));
}

TEST(TrackPath, BoundsCoverThePixelsAndThePen) {
    Fixture f;
    PolylineRuns runs = f.Runs(f.Points({{10.5, 20.5}, {30.5, 25.5}}));
    RECT r = runs.Bounds(3);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(r.right, 34);
    EXPECT_EQ(r.bottom, 29);
    RECT none = PolylineRuns().Bounds(3);
    EXPECT_TRUE(IsRectEmpty(&none));
}

TEST(TrackPath, SegmentsJoinTheShortWay) {
    // Longitude steps, the step's plane metres as joined (at 0 N).
    const double m = kWorldWidth / 360;   // plane metres a degree
    struct Case { double from, to, metres; } cases[] = {
        {179.9998, -179.9999, 0.0003 * m},    // east over 180
        {-179.9999, 179.9998, -0.0003 * m},   // west over 180
        {120, 120.001, 0.001 * m},            // an ordinary step
        {179.9, -179.9, 0.2 * m},
        {-10, 169.9, 179.9 * m},              // just short of half the world: as given
        {-10, 170.1, -179.9 * m},             // just over it: the other way round
        {170, -100, 90 * m},                  // 270 east is 90 west the short way
    };
    for (const Case& c : cases) {
        WorldPoint a = LonLatToWorld(c.from, 0);
        WorldPoint b = JoinShortWay(a, LonLatToWorld(c.to, 0));
        EXPECT_NEAR(b.x - a.x, c.metres, 1e-3) << c.from << " -> " << c.to;
        EXPECT_EQ(b.y, a.y);
    }
    // A track that keeps going east: each point beyond the last, past 180
    // and on round.
    std::vector<WorldPoint> points = {LonLatToWorld(170, 0)};
    for (double lon : {-170.0, -90.0, 0.0, 90.0, 170.0, -170.0}) points.push_back(JoinShortWay(points.back(), LonLatToWorld(lon, 0)));
    for (size_t i = 1; i < points.size(); ++i) EXPECT_GT(points[i].x, points[i - 1].x) << i;
    EXPECT_NEAR(points.back().x - points.front().x, kWorldWidth + 20 * m, 1e-3);
}

TEST(TrackPath, ATrackOver180DrawsBesideItselfAtEveryCopy) {
    // Fixes 10 m apart (0.0001 degrees) from 179.999 E to 179.999 W along
    // the equator, joined the short way, in a 200 x 100 window at zoom 15
    // centred on 180: one polyline of about 47 px through the middle, not
    // a line out to the window's edge.
    MapView view(200, 100);
    view.CenterOn(LonLatToWorld(180, 0), 15);
    std::vector<WorldPoint> points = {LonLatToWorld(179.999, 0)};
    for (int i = 1; i <= 20; ++i) {
        double lon = 179.999 + i * 0.0001;
        points.push_back(JoinShortWay(points.back(), LonLatToWorld(lon > 180 ? lon - 360 : lon, 0)));
    }
    PolylineRuns runs;
    AppendTrackCopies(points.data(), points.size(), view, 8, &runs);
    auto split = Split(runs);
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0].front(), (std::pair<long, long>{76, 50}));    // 23.3 px west of the centre
    EXPECT_EQ(split[0].back(), (std::pair<long, long>{123, 50}));    // 23.3 px east of it
    for (const auto& p : split[0]) {
        EXPECT_GE(p.first, 76);
        EXPECT_LE(p.first, 123);
    }
    // The same track and the whole world in a 640 px window (256 px a
    // world, 0 degrees at x = 320): a dot at 180 degrees in each of the
    // two copies that show it (x = 192 and 448), none anywhere else.
    MapView world(640, 100);
    world.CenterOn(WorldPoint{0, 0}, 0);
    PolylineRuns all;
    AppendTrackCopies(points.data(), points.size(), world, 8, &all);
    auto copies = Split(all);
    ASSERT_EQ(copies.size(), 2u);
    for (size_t k = 0; k < copies.size(); ++k)
        for (const auto& p : copies[k]) {
            EXPECT_NEAR(p.first, 192 + 256 * long(k), 1) << k;
            EXPECT_EQ(p.second, 50) << k;
        }
}
