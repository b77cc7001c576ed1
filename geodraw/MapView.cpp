/*
 * Maps between Web Mercator plane metres and window pixels using a centre point and a
 * metres-per-pixel scale, and changes those two by centring, zooming, panning and fitting the
 * world. Each change to the centre ends in ClampCenter, which wraps x and clamps y to the world
 * square. Scales are kept within the zoom levels' range, by ClampScale or by clamping the zoom.
 */
#include "MapView.h"

#include <math.h>

namespace geodraw {

double MetresPerPixelAtZoom(double zoom) {
    // The world's width over 256 * 2^zoom pixels: about 156543 m at zoom 0, halving with each
    // level.
    return 2 * kWorldHalf / (256.0 * pow(2.0, zoom));
}

MapView::MapView(int width, int height) : width_(1), height_(1), metresPerPixel_(MetresPerPixelAtZoom(0)) {
    SetSize(width, height);
    ShowWorld();
}

void MapView::SetSize(int width, int height) {
    // Non-positive sizes become 1, so ShowWorld never divides by zero.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void MapView::CenterOn(WorldPoint p) {
    center_ = p;
    ClampCenter();
}

void MapView::CenterOn(WorldPoint p, int zoom) {
    if (zoom < kMinZoom) zoom = kMinZoom;
    if (zoom > kMaxZoom) zoom = kMaxZoom;
    metresPerPixel_ = MetresPerPixelAtZoom(zoom);
    CenterOn(p);
}

void MapView::ShowWorld() {
    int side = width_ < height_ ? width_ : height_;
    // The world square fits the smaller side. Example: 640x480 gives 2 * kWorldHalf / 480; 200x200
    // would be coarser than zoom 0, so ClampScale gives zoom 0's scale.
    metresPerPixel_ = ClampScale(2 * kWorldHalf / side);
    CenterOn(WorldPoint());
}

double MapView::ClampScale(double metresPerPixel) {
    double finest = MetresPerPixelAtZoom(kMaxZoom), coarsest = MetresPerPixelAtZoom(kMinZoom);
    if (metresPerPixel < finest) return finest;
    if (metresPerPixel > coarsest) return coarsest;
    return metresPerPixel;
}

ScreenPoint MapView::ToScreen(WorldPoint p) const {
    ScreenPoint s;
    s.x = width_ / 2.0 + (p.x - center_.x) / metresPerPixel_;
    s.y = height_ / 2.0 - (p.y - center_.y) / metresPerPixel_;
    return s;
}

WorldPoint MapView::ToWorld(ScreenPoint s) const {
    WorldPoint p;
    p.x = center_.x + (s.x - width_ / 2.0) * metresPerPixel_;
    p.y = center_.y - (s.y - height_ / 2.0) * metresPerPixel_;
    return p;
}

WorldPoint MapView::Nearest(WorldPoint p) const {
    return WorldPoint{NearestX(p.x, center_.x), p.y};
}

std::vector<double> MapView::CopiesShowing(double west, double east, double margin) const {
    std::vector<double> shifts;
    // Also rejects NaN bounds.
    if (!(east >= west)) return shifts;
    double left = ToWorld(ScreenPoint{-margin, 0}).x, right = ToWorld(ScreenPoint{width_ + margin, 0}).x;
    // first is the least k with east + kW >= left, last the greatest with west + kW <= right.
    // Example: zoom 0, 640 px, centre 0: left = -1.25W, right = 1.25W; a point at 0.472W gives
    // first = -1, last = 0.
    double first = ceil((left - east) / kWorldWidth), last = floor((right - west) / kWorldWidth);
    for (double k = first; k <= last && shifts.size() < kMaxWorldCopies; ++k) shifts.push_back(k * kWorldWidth);
    return shifts;
}

bool MapView::ZoomAbout(ScreenPoint anchor, double factor) {
    if (!(factor > 0)) return false;
    double wanted = ClampScale(metresPerPixel_ / factor);
    // A change within rounding means the scale is already at a limit.
    if (fabs(wanted - metresPerPixel_) <= metresPerPixel_ * 1e-9) return false;
    WorldPoint a = ToWorld(anchor);
    metresPerPixel_ = wanted;
    // The anchor's plane point is taken before the scale changes, then the centre is solved from
    // ToScreen's formula so that point maps back to `anchor`.
    center_.x = a.x - (anchor.x - width_ / 2.0) * metresPerPixel_;
    center_.y = a.y + (anchor.y - height_ / 2.0) * metresPerPixel_;
    ClampCenter();
    return true;
}

void MapView::PanBy(double dx, double dy) {
    // A drag to the right or down moves the centre west or north.
    center_.x -= dx * metresPerPixel_;
    center_.y += dy * metresPerPixel_;
    ClampCenter();
}

bool MapView::KeepInMiddleHalf(WorldPoint p) {
    // Uses the nearest copy, so a point just across the 180th meridian is not judged a world away.
    p = Nearest(p);
    ScreenPoint s = ToScreen(p);
    if (s.x >= width_ / 4.0 && s.x <= width_ * 3 / 4.0 && s.y >= height_ / 4.0 && s.y <= height_ * 3 / 4.0)
        return false;
    CenterOn(p);
    return true;
}

void MapView::ClampCenter() {
    center_.x = WrapX(center_.x);
    if (center_.y > kWorldHalf) center_.y = kWorldHalf;
    if (center_.y < -kWorldHalf) center_.y = -kWorldHalf;
}

}  // namespace geodraw
