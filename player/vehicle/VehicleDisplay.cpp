/*
 * Turns each information block into what the panels show. Show reads the block using the current
 * settings and the reading state carried from frame to frame. It then posts acceleration
 * magnitudes and the speed to the scope window and sets the GPS panel's speed. For a position fix
 * it also moves the panel's position and the map vehicle, and extends the track. PlaceOnMap makes
 * the track once the map pane is ready, the next fix sets its start marker, and Stop deletes both
 * and resets the reading state. The speeds and position last shown stay in shown, so
 * FollowSpeedUnit can redraw them in a new unit and ClearForNewGroup can forget them.
 */
#include "vehicle/VehicleDisplay.h"

#include "AppSettings.h"
#include "vehicle/DlgMap.h"
#include "vehicle/DlgSpeedometer.h"
#include "LanguageHolder.h"
#include "PostedBlock.h"
#include "PrivateMessages.h"
#include "vehicle/ScopeDlg.h"
#include "StringIds.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace {

// Two passes: the call without a buffer returns the byte count, and the second call fills a string
// of exactly that size. An empty text returns before either call.
std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Takes a fresh copy of the settings the frame reading depends on; speedWord stays empty when no
// language holder is set.
InfoFrameSettings CurrentSettings()
{
    InfoFrameSettings s;
    s.languageCode = g_Settings.languageCode;
    s.gpsFix = g_Settings.gpsFix;
    s.mapSelect = g_Settings.mapSelect;
    if (g_Settings.language)
        s.speedWord = Utf8(g_Settings.language->Text(IDS_SPEED_WORD));
    return s;
}

}  // namespace

bool VehicleDisplay::Show(const uint8_t* data, size_t length, int& resyncPosition)
{
    // The first block after an open only sets the flag; ReadInfoFrame is not called, so neither
    // the state nor resyncPosition moves.
    if (!g_Settings.firstInfoSeen) {
        g_Settings.firstInfoSeen = 1;
        return false;
    }
    const InfoFrameReading r = ReadInfoFrame(data, length, CurrentSettings(), ::GetTickCount(), resyncPosition,
                                             state, _MAP_ConvertGps);
    // An incomplete frame, such as a 20-byte block, shows nothing: no chart sample, no panel
    // change.
    if (!r.complete)
        return false;

    // The charts take every frame; the acceleration axes as magnitudes.
    std::unique_ptr<AccelerationSample> a(new (std::nothrow) AccelerationSample);
    // The sample is allocated with nothrow, so a failed allocation only drops this acceleration
    // sample; ownership passes to PostBlock.
    if (a) {
        a->x = std::fabs(r.accel[0]);
        a->y = std::fabs(r.accel[1]);
        a->z = std::fabs(r.accel[2]);
        PostBlock(g_hScopeWnd, WM_SCOPE_ACCEL, 0, std::move(a));
    }
    if (g_hScopeWnd)
        ::PostMessageW(g_hScopeWnd, WM_SCOPE_SPEED, static_cast<WPARAM>(r.speed), 0);
    if (gpsPanel)
        gpsPanel->SetSpeed(r.speed);
    // Kept in km/h rather than the shown unit, so FollowSpeedUnit can convert it again for another
    // language.
    shown.speed = true;
    shown.speedKmh = r.speedKmh;

    // Only a frame read as a position fix moves the position; an outlier still gives its speed
    // above but leaves the panel's position and the map as they were.
    if (r.showPosition) {
        if (gpsPanel) {
            gpsPanel->SetLongitude(CString::FromAnsi(r.longitudeText));
            gpsPanel->SetLatitude(CString::FromAnsi(r.latitudeText));
        }
        const char* x = r.mapX.c_str();
        const char* y = r.mapY.c_str();
        UpdateVehicle(x, y, r.direction, r.speedText, r.balloon);
        shown.vehicle = true;
        shown.vehicleKmh = r.speedKmh;
        shown.x = r.mapX;
        shown.y = r.mapY;
        shown.direction = r.direction;
        // The start marker is set once per track, by the first fix after PlaceOnMap made the
        // track; fixes handled before that leave markerShown at 0, so the marker still comes.
        if (!markerShown && track && mapPane && mapPane->ready) {
            _MAP_TKUpdateMarker(track, 1, "", x, y, r.direction, 5, "", r.balloon.c_str(), 1, r.speedText.c_str(),
                                "");
            markerShown = 1;
        }
        _MAP_TKPushPoint(track, x, y);
        _MAP_TKDrawPoint(track);
    }
    if (gpsPanel)
        gpsPanel->Refresh();
    return true;
}

void VehicleDisplay::UpdateVehicle(const char* x, const char* y, int direction, const std::string& tag,
                                   const std::string& balloon)
{
    const GEODRAW_HANDLE map = mapPane ? mapPane->mapHandle : 0;
    const INT_PTR vehicle = mapPane ? mapPane->VehicleId() : 0;
    // The name is cleared and the vehicle selected before each update, so the tag and balloon are
    // the only texts shown.
    _MAP_SetVehicleName(map, vehicle, "");
    _MAP_SelectVehicle(map, vehicle);
    _MAP_UpdateVehicle(map, vehicle, x, y, direction, 0, tag.c_str(), "", balloon.c_str());
}

bool VehicleDisplay::PlaceOnMap()
{
    // Nothing is added while the pane is not ready; a later call can place the vehicle.
    if (!mapPane || !mapPane->ready)
        return false;
    INT_PTR vehicle = 0;
    mapPane->AddVehicle(&vehicle);
    _MAP_InsertVehicle(mapPane->mapHandle, vehicle);
    _MAP_SetVehiIcon(mapPane->mapHandle, vehicle, 1);
    // A track is made only when none exists, so placing again keeps the current track and its
    // points.
    if (!markerShown && !track) {
        _MAP_TKInsertTrack(mapPane->mapHandle, &track);
        _MAP_TKInsertMarker(track, 1, 1);
        ApplyTrackColour();
    }
    return true;
}

void VehicleDisplay::Stop()
{
    if (track) {
        _MAP_TKDeleteMarker(track, 1);
        _MAP_TKDeleteTrack(track);
        track = 0;
        // markerShown is cleared with the track, so the next group's first fix sets a new marker.
        markerShown = 0;
    }
    // The reading state is reset even when no track was ever made.
    state.ResetForOpen();
}

void VehicleDisplay::ClearForNewGroup()
{
    // Every field returns to its default, so FollowSpeedUnit redraws nothing until new frames
    // arrive.
    shown = Shown();
    if (gpsPanel)
        gpsPanel->ShowNoPosition();
    if (mapPane)
        mapPane->ClearVehicle();
}

void VehicleDisplay::FollowSpeedUnit()
{
    const InfoFrameSettings settings = CurrentSettings();
    if (shown.speed && gpsPanel) {
        // Converted from the stored km/h: 100 km/h shows as 62 under languageCode 3.
        gpsPanel->SetSpeed(SpeedInShownUnit(shown.speedKmh, settings.languageCode));
        gpsPanel->Refresh();
    }
    if (shown.vehicle) {
        const MapSpeedTexts texts =
            MapSpeedTextsFor(SpeedInShownUnit(shown.vehicleKmh, settings.languageCode), settings);
        UpdateVehicle(shown.x.c_str(), shown.y.c_str(), shown.direction, texts.tag, texts.balloon);
    }
}

void VehicleDisplay::ApplyTrackColour()
{
    // Does nothing until a track exists; PlaceOnMap calls it right after making one.
    if (track)
        _MAP_TKSetColor(track, TrackColour(g_Settings.trackColor));
}
