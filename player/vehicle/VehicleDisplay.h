// VehicleDisplay: what each information frame of the playing group shows.
// The main dialog owns it beside the panels it draws (app/PanelWiring.cpp
// points it at them); the playback control hands it the frames, the map
// timer's ticks and the group's stop through its callbacks. Every whole frame gives the charts a speed
// sample and three acceleration samples (posted to the scope panel) and the
// GPS panel its speed; a frame taken as a position fix moves the GPS
// panel's position and the vehicle on the map, and extends the track.
//
// It owns the map track of the playing group (made once the map pane is
// ready, deleted when the group stops), what the frames' reading carries
// from one frame to the next, and the speeds last shown, in km/h, so that
// a language change shows them again in its unit. When another group
// opens, the GPS panel and the map's vehicle show no position until that
// group's frames give one. UI thread only.
#pragma once

#include "vehicle/InfoFrameReading.h"
#include "geodraw.h"

#include <stddef.h>
#include <stdint.h>

#include <string>

class CSpeedometer;
class CDlgMap;

class VehicleDisplay {
public:
    CSpeedometer* gpsPanel = nullptr;
    CDlgMap* mapPane = nullptr;
    InfoFrameState state;
    GEODRAW_HANDLE track = 0;
    int markerShown = 0;

    // One information block of `length` bytes. The first frame after each
    // open is passed over (AppSettings::firstInfoSeen). true when it was
    // shown: a whole frame, not the first.
    bool Show(const uint8_t* data, size_t length, int& resyncPosition);
    // Once the map pane is ready: the vehicle, and a track with its start
    // marker. false while the map is not ready yet.
    bool PlaceOnMap();
    // The group stopped: the track and its marker go, and the positions of
    // this group are forgotten.
    void Stop();
    // Another group opens: the GPS panel (texts, speed, gauge) and the
    // map's vehicle with its tag show nothing of the group before.
    void ClearForNewGroup();
    // The language changed: the GPS panel's speed and the vehicle's tag
    // shown again from the frames they came from, in the new unit.
    void FollowSpeedUnit();
    // The track takes the colour chosen in the GPS panel.
    void ApplyTrackColour();

    // What the last frames put on show, in km/h.
    struct Shown {
        bool speed = false;      // the GPS panel's speed
        unsigned speedKmh = 0;
        bool vehicle = false;    // the vehicle on the map, with its tag
        unsigned vehicleKmh = 0;
        std::string x, y;
        int direction = 0;
    };
    Shown shown;

private:
    void UpdateVehicle(const char* x, const char* y, int direction, const std::string& tag,
                       const std::string& balloon);
};
