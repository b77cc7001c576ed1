// CSpeedometer: the GPS and speed panel under the map pane. It shows the
// position and speed the information frames give it (the vehicle display
// sets them, VehicleDisplay.h), a gauge by speed bands, and lets the user
// pick the track's colour, fold the map away or show it again, open the
// About box, switch the GPS correction and choose the map provider (which
// restarts the program). What that asks of the rest of the player goes
// through its callbacks.
#pragma once

#include "ComboBoxBT.h"
#include "Dialog.h"
#include "Gdi.h"
#include "ImageButton.h"
#include "resource.h"

#include <functional>

// What the GPS panel needs from the rest of the player, set by its owner.
// Each is called where the panel needs it, at once; an empty one is
// skipped.
struct GpsPanelCallbacks {
    // The track colour was chosen (g_Settings.trackColor holds it).
    std::function<void()> trackColourChanged;
    // The map was folded away or shown again (mapHidden says which): the
    // main window hides or shows the map pane and places the page.
    std::function<void()> mapShownChanged;
    // The About button: the About box, modal over this panel.
    std::function<void()> about;
    // A map provider was chosen and saved: the program restarts with it.
    std::function<void()> mapProviderChosen;
    // The GPS correction the user switched could not be saved: it holds for
    // this run only, and the user is to be told.
    std::function<void()> gpsFixNotSaved;
    // The map provider chosen could not be saved: the program does not
    // restart (it would come back with the old one), the choice holds for
    // this run, and the user is to be told.
    std::function<void()> mapProviderNotSaved;
};

class CSpeedometer : public CDialog {
    DECLARE_MESSAGE_TABLE()

public:
    CSpeedometer();
    ~CSpeedometer() override;

    static constexpr const wchar_t* kNoDegrees = L"0.0000";
    CString longitudeText = kNoDegrees;  // edit 305
    CString latitudeText = kNoDegrees;   // edit 306
    int speedValue = 0;                 // edit 308, in the shown unit
    int gaugeBitmap = 0;                // the gauge's image now
    CComboBoxBT mapProvider;
    CImageButton mapButton, aboutButton;
    CBrush brush;
    int mapHidden = 0;   // the map pane is folded away (the main window places the page for it)

    GpsPanelCallbacks callbacks;

    void SetLongitude(const CString& text) { longitudeText = text; }
    void SetLatitude(const CString& text) { latitudeText = text; }
    // The speed box's number, and the gauge by it.
    void SetSpeed(int speed);
    void SetGaugeBySpeed(int speed);
    // No position and no speed, as at start: the texts, the speed box and
    // the gauge shown at once.
    void ShowNoPosition();
    // Shows the values set: each edit whose value changed since it was last
    // shown is written, the others are left as they are.
    void Refresh();
    void UpdateTexts();
    void SetButtonImages(int mapImage, int aboutImage);
    // The map and About buttons in the current language, the map button
    // as the map is now.
    void LoadLanguageImages();
    // Folds the map pane away or shows it again, through mapShownChanged.
    void OnToggleMap();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    void OnSize(Message& m);
    void OnCtlColor(Message& m);
    void OnTrackRed() { OnTrackColor(0); }
    void OnTrackGreen() { OnTrackColor(1); }
    void OnTrackBlue() { OnTrackColor(2); }
    void OnTrackBlack() { OnTrackColor(3); }
    void OnTrackColor(int k);
    void OnGpsFix();
    void OnMapProviderChanged();
    void OnAbout();
    void SetGaugeImage(int bitmapId);

    // What the three edits show now (Refresh writes only what differs).
    CString shownLongitude, shownLatitude;
    int shownSpeed = 0;

    HBITMAP m_gauge = nullptr;
    HBITMAP m_separator = nullptr;
};

// The track colour of radio k (0 red, 1 green, 2 blue, 3 black).
COLORREF TrackColour(int k);
