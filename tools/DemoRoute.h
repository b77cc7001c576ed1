// The vehicle of the demo card: a drive with a stop, turns and braking, as
// the information frames of its recordings describe it.
#pragma once

#include "Ostrivel.h"

namespace recwriter {

struct VehicleState {
    double latitude;    // degrees, north positive
    double longitude;   // degrees, east positive
    double speedKmh;
    double headingDeg;  // 0 = north, clockwise
    double accelX;      // g, along the vehicle
    double accelY;      // g, across it
    double accelZ;      // g, up
};

class DemoRoute {
public:
    // `westward`: the drive mirrored east for west (it heads north-west
    // where it would head north-east). The longitude stays within
    // (-180, 180]: a drive over the 180th meridian goes on on its other side.
    DemoRoute(double latitude, double longitude, bool westward = false);
    // Advances the drive by `seconds` and gives the new state.
    const VehicleState& Step(double seconds);
    const VehicleState& State() const { return state_; }

private:
    double Heading(double baseDegrees) const;

    VehicleState state_;
    double elapsed_ = 0;
    bool westward_ = false;
};

// Speed the drive has at `t` seconds: moving off, cruising, braking to a
// stop at 50 s, waiting, moving off again.
double DemoSpeedAt(double t);

// The information frame of one moment. Time of day as six date bytes.
InfoFrame MakeInfoFrame(const VehicleState& s, const unsigned char date[6]);

}  // namespace recwriter
