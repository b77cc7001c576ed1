// What part of the Web Mercator plane a map window shows: the plane point
// at the window's centre and the plane metres per pixel. Screen positions
// are in pixels from the window's top-left corner, continuous: pixel (i, j)
// covers [i, i + 1) x [j, j + 1), so a position draws in the pixel floor().
// East and west the world repeats (Mercator.h): the centre's x is kept in
// [-kWorldHalf, kWorldHalf), a view near the 180th meridian shows both its
// sides, and what lies at x is drawn at each copy x + k * kWorldWidth that
// the window shows.
#pragma once

#include "Mercator.h"

#include <stddef.h>

#include <vector>

namespace geodraw {

// Zoom level z shows the world in 256 * 2^z pixels.
constexpr int kMinZoom = 0;
constexpr int kMaxZoom = 20;
// The first position of a map is shown at this level (about 4.8 m a pixel
// at the equator, 4.1 m at 30 degrees).
constexpr int kFirstPositionZoom = 15;

double MetresPerPixelAtZoom(double zoom);

// Copies of the world a view draws at most (a 16,384-pixel window at the
// whole world's zoom shows 64).
constexpr size_t kMaxWorldCopies = 64;

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

class MapView {
public:
    // The whole world, centred (ShowWorld).
    MapView(int width = 1, int height = 1);

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    WorldPoint Center() const { return center_; }
    double MetresPerPixel() const { return metresPerPixel_; }
    // The centre is kept inside the world square: north and south by
    // stopping at its edge, east and west by going round.
    void CenterOn(WorldPoint p);
    void CenterOn(WorldPoint p, int zoom);
    // The world square, centred, as large as the window holds it (but not
    // beyond the zoom levels' range).
    void ShowWorld();

    ScreenPoint ToScreen(WorldPoint p) const;
    WorldPoint ToWorld(ScreenPoint s) const;
    // The copy of `p` nearest the centre.
    WorldPoint Nearest(WorldPoint p) const;
    // The shifts (whole world widths, west to east) that bring some of the
    // x range [west, east] within `margin` pixels of the window; at most
    // kMaxWorldCopies of them.
    std::vector<double> CopiesShowing(double west, double east, double margin) const;

    // Multiplies the scale by `factor` (2 = twice as large, half the metres
    // per pixel) so that the plane point at `anchor` stays there. The scale
    // stays within the zoom levels' range; false when it did not change.
    bool ZoomAbout(ScreenPoint anchor, double factor);
    // Moves the picture by (dx, dy) pixels, as a drag does.
    void PanBy(double dx, double dy);
    // When `p` (its copy nearest the centre) lies outside the middle half
    // of the window (the centred rectangle of half its width and half its
    // height), centres the view on it; true when the view moved.
    bool KeepInMiddleHalf(WorldPoint p);

private:
    void ClampCenter();
    static double ClampScale(double metresPerPixel);

    int width_;
    int height_;
    WorldPoint center_;
    double metresPerPixel_;
};

}  // namespace geodraw
