// Web Mercator: longitude and latitude (WGS-84 degrees) to plane
// coordinates in metres and back. The plane's x grows eastwards, its y
// northwards; the world is the square of side 2 * pi * kEarthRadius
// centred on (0, 0), between the latitudes -kMaxLatitude and kMaxLatitude.
// East and west the plane goes on: x and x + kWorldWidth are the same
// meridian (the 180th is at both -kWorldHalf and kWorldHalf), as on a map
// that shows the world repeated side by side.
#pragma once

namespace geodraw {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 6378137.0;
constexpr double kWorldHalf = kPi * kEarthRadius;            // metres from the centre to an edge
constexpr double kWorldWidth = 2 * kWorldHalf;
constexpr double kMaxLatitude = 85.05112877980659;            // the square's top edge

struct WorldPoint {
    double x = 0;   // metres, east
    double y = 0;   // metres, north
};

// Latitudes beyond the square are clamped to its edge. Longitudes map
// linearly (180 to kWorldHalf, 190 beyond it); x beyond the square gives
// longitudes beyond +-180.
WorldPoint LonLatToWorld(double longitude, double latitude);
void WorldToLonLat(WorldPoint p, double* longitude, double* latitude);

// x moved by whole world widths into [-kWorldHalf, kWorldHalf).
double WrapX(double x);
// x moved by whole world widths into [reference - kWorldHalf,
// reference + kWorldHalf): of the copies of its meridian, the one nearest
// the reference (the western one when two are as near).
double NearestX(double x, double reference);
// A longitude moved by whole turns into (-180, 180].
double NormalLongitude(double longitude);

// Plane metres per metre on the ground at `latitude`: the plane stretches
// by 1 / cos(latitude), so a scale bar divides by this.
double PlaneStretch(double latitude);

}  // namespace geodraw
