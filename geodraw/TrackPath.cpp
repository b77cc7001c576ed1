/*
 * Turns plane track points into clipped pixel polylines. AppendTrackRuns shifts each point, maps
 * it through the view, and clips every segment to the window grown by the margin. It passes the
 * kept ends as pixels to a RunBuilder, which appends them to the shared PolylineRuns.
 * AppendTrackCopies repeats this for each world copy that MapView::CopiesShowing reports.
 */
#include "TrackPath.h"

#include <math.h>

namespace geodraw {

namespace {

// Cuts the segment a-b to the rectangle [x0, x1] x [y0, y1] (Liang-Barsky);
// false when nothing of it is inside. t0, t1: the parameters kept.
bool ClipSegment(ScreenPoint a, ScreenPoint b, double x0, double y0, double x1, double y1, double* t0,
                 double* t1) {
    double dx = b.x - a.x, dy = b.y - a.y;
    // For each edge i (left, right, top, bottom), a + t * (b - a) is inside exactly when t * p[i]
    // <= q[i].
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    double lo = 0, hi = 1;
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge is either wholly inside it or, when q is negative, wholly
        // outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        // Negative p enters across the edge and raises lo; positive p leaves and lowers hi. For
        // a.x = 100.5, b.x = 1e9 and x1 = 208, hi becomes about 1.075e-7.
        if (p[i] < 0) {
            if (t > hi) return false;
            if (t > lo) lo = t;
        } else {
            if (t < lo) return false;
            if (t < hi) hi = t;
        }
    }
    *t0 = lo;
    *t1 = hi;
    return true;
}

POINT Pixel(ScreenPoint s) {
    // floor rather than truncation sends -0.5 to pixel -1, not 0.
    return POINT{LONG(floor(s.x)), LONG(floor(s.y))};
}

ScreenPoint Along(ScreenPoint a, ScreenPoint b, double t) {
    return ScreenPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

class RunBuilder {
public:
    explicit RunBuilder(PolylineRuns* runs) : runs_(runs) {}
    // Ending in the destructor pads the last run too.
    ~RunBuilder() { End(); }

    bool Open() const { return open_; }
    void Start(POINT p) {
        End();
        runs_->points.push_back(p);
        runs_->counts.push_back(1);
        open_ = true;
    }
    void Add(POINT p) {
        POINT last = runs_->points.back();
        // Repeated pixels are skipped, so a thousand points in one pixel add nothing.
        if (p.x == last.x && p.y == last.y) return;
        runs_->points.push_back(p);
        ++runs_->counts.back();
    }
    void End() {
        if (!open_) return;
        open_ = false;
        // A one-pixel run gets the pixel to its right, so every count is at least 2 and it still
        // draws.
        if (runs_->counts.back() == 1) {
            POINT p = runs_->points.back();
            runs_->points.push_back(POINT{p.x + 1, p.y});
            runs_->counts.back() = 2;
        }
    }

private:
    PolylineRuns* runs_;
    bool open_ = false;
};

}  // namespace

RECT PolylineRuns::Bounds(int pen) const {
    RECT r = {0, 0, 0, 0};
    if (points.empty()) return r;
    // Right and bottom are exclusive; pixels (10,20) and (30,25) with pen 3 give (7,17,34,29).
    r = RECT{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const POINT& p : points) {
        if (p.x < r.left) r.left = p.x;
        if (p.y < r.top) r.top = p.y;
        if (p.x + 1 > r.right) r.right = p.x + 1;
        if (p.y + 1 > r.bottom) r.bottom = p.y + 1;
    }
    InflateRect(&r, pen, pen);
    return r;
}

WorldPoint JoinShortWay(WorldPoint previous, WorldPoint next) {
    return WorldPoint{NearestX(next.x, previous.x), next.y};
}

bool TrackSpan(const WorldPoint* points, size_t count, double* west, double* east) {
    if (!count) return false;
    *west = *east = points[0].x;
    for (size_t i = 1; i < count; ++i) {
        if (points[i].x < *west) *west = points[i].x;
        if (points[i].x > *east) *east = points[i].x;
    }
    return true;
}

void AppendTrackCopies(const WorldPoint* points, size_t count, const MapView& view, double margin,
                       PolylineRuns* runs) {
    double west, east;
    if (!TrackSpan(points, count, &west, &east)) return;
    for (double shift : view.CopiesShowing(west, east, margin))
        AppendTrackRuns(points, count, view, margin, runs, shift);
}

void AppendTrackRuns(const WorldPoint* points, size_t count, const MapView& view, double margin,
                     PolylineRuns* runs, double shift) {
    if (!count) return;
    // A 200 x 100 window with margin 8 clips to [-8, 208] x [-8, 108].
    const double x0 = -margin, y0 = -margin;
    const double x1 = view.Width() + margin, y1 = view.Height() + margin;
    RunBuilder run(runs);
    auto screen = [&](const WorldPoint& p) { return view.ToScreen(WorldPoint{p.x + shift, p.y}); };
    ScreenPoint a = screen(points[0]);
    if (count == 1) {
        if (a.x >= x0 && a.x <= x1 && a.y >= y0 && a.y <= y1) run.Start(Pixel(a));
        return;
    }
    for (size_t i = 1; i < count; ++i) {
        ScreenPoint b = screen(points[i]);
        double t0, t1;
        if (!ClipSegment(a, b, x0, y0, x1, y1, &t0, &t1)) {
            run.End();
        } else {
            // A segment entering from outside starts a new polyline; otherwise a is already the
            // open run's last pixel.
            if (!run.Open() || t0 > 0) run.Start(Pixel(t0 > 0 ? Along(a, b, t0) : a));
            run.Add(Pixel(t1 < 1 ? Along(a, b, t1) : b));
            // Leaving the rectangle ends the polyline so a later re-entry is not joined across the
            // outside.
            if (t1 < 1) run.End();
        }
        a = b;
    }
}

}  // namespace geodraw
