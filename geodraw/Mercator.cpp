/*
 * Converts longitude and latitude in degrees to Web Mercator plane metres and back, moves plane x
 * and longitudes by whole world widths or turns into one range, and gives the plane's local
 * stretch.
 */
#include "Mercator.h"

#include <math.h>

namespace geodraw {

namespace {
const double kRadPerDeg = kPi / 180.0;
}

WorldPoint LonLatToWorld(double longitude, double latitude) {
    // The clamp keeps y finite: at 90 the tangent overflows, and at -90 it is 0, whose log is
    // minus infinity; 89.9 thus maps to kWorldHalf.
    if (latitude > kMaxLatitude) latitude = kMaxLatitude;
    if (latitude < -kMaxLatitude) latitude = -kMaxLatitude;
    WorldPoint p;
    p.x = kEarthRadius * longitude * kRadPerDeg;
    p.y = kEarthRadius * log(tan(kPi / 4 + latitude * kRadPerDeg / 2));
    return p;
}

void WorldToLonLat(WorldPoint p, double* longitude, double* latitude) {
    *longitude = p.x / kEarthRadius / kRadPerDeg;
    *latitude = (2 * atan(exp(p.y / kEarthRadius)) - kPi / 2) / kRadPerDeg;
}

double WrapX(double x) {
    // For x = kWorldHalf + 10, floor((2 * kWorldHalf + 10) / kWorldWidth) is 1, giving -kWorldHalf
    // + 10.
    double wrapped = x - kWorldWidth * floor((x + kWorldHalf) / kWorldWidth);
    // Rounding can land a hair's breadth outside the range.
    if (wrapped >= kWorldHalf) wrapped -= kWorldWidth;
    if (wrapped < -kWorldHalf) wrapped += kWorldWidth;
    return wrapped;
}

double NearestX(double x, double reference) {
    return reference + WrapX(x - reference);
}

double NormalLongitude(double longitude) {
    // For 190, ceil(10 / 360) is 1, giving -170; for -180, ceil(-1) is -1, giving 180.
    double normal = longitude - 360.0 * ceil((longitude - 180.0) / 360.0);
    if (normal > 180.0) normal -= 360.0;
    if (normal <= -180.0) normal += 360.0;
    return normal;
}

double PlaneStretch(double latitude) {
    return 1.0 / cos(latitude * kRadPerDeg);
}

}  // namespace geodraw
