/*
 * Drives the GPS and speed panel: frame data comes in through the setters, and Refresh copies to
 * the edits only what changed since the last write, tracked by the shown copies seeded in
 * OnInitDialog. The gauge bitmap is swapped only when the speed maps to a different image id, and
 * the panel owns the loaded bitmap. WM_SIZE measures every caption's text and places each control
 * from the computed layout. UpdateTexts relabels everything for the current language and then
 * resends WM_SIZE, so the layout follows the new widths. User choices go into g_Settings and out
 * through the callbacks.
 */
#include "vehicle/DlgSpeedometer.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "LanguageHolder.h"
#include "vehicle/SidePanelLayout.h"
#include "TextExtent.h"
#include "StringIds.h"

#include <cstdio>

namespace {

// Passed with each button bitmap to SetBitmap as its colour argument.
const COLORREF kTransparent = RGB(25, 25, 25);
// Radio ids in colour order: the index into this array is the value stored in
// g_Settings.trackColor and taken by TrackColour.
const int kTrackRadios[4] = {IDC_TRACK_RED, IDC_TRACK_GREEN, IDC_TRACK_BLUE, IDC_TRACK_BLACK};

// LR_LOADMAP3DCOLORS replaces the bitmap's grey shades with the system's 3D colours. The result is
// null when the resource is missing, and the caller holds the handle.
HBITMAP LoadButtonBitmap(int id)
{
    return static_cast<HBITMAP>(::LoadImageW(CDialog::ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS));
}

// A control the dialog lacks is skipped, so its layout entry does nothing.
void Place(HWND dialog, int id, const PanelRect& r)
{
    if (HWND w = ::GetDlgItem(dialog, id))
        ::MoveWindow(w, r.x, r.y, r.w, r.h, TRUE);
}

// What the widest value a box holds (a sign, three-digit degrees and four
// decimals, in the font's widest digit) needs of the box's width: the text
// and the margins the box keeps beside it, which follow the font.
int WidestValueWidth(HWND box)
{
    // With no box there is nothing to measure, so the width is 0.
    if (!box)
        return 0;
    // Measures each digit alone and keeps the widest. On a tie the lower digit stays, because only
    // a strictly wider digit replaces it.
    wchar_t widest = L'0';
    int widestWidth = 0;
    for (wchar_t d = L'0'; d <= L'9'; ++d) {
        const int w = TextWidth(box, std::wstring(1, d));
        if (w > widestWidth) {
            widestWidth = w;
            widest = d;
        }
    }
    // If '8' measures widest, the template becomes "-888.8888", so any value of that shape fits.
    std::wstring value = L"-000.0000";
    for (wchar_t& c : value)
        if (c == L'0')
            c = widest;
    // EM_GETMARGINS packs the left margin in the low word and the right margin in the high word.
    const LRESULT margins = ::SendMessageW(box, EM_GETMARGINS, 0, 0);
    return TextWidth(box, value) + LOWORD(margins) + HIWORD(margins);
}

}  // namespace

COLORREF TrackColour(int k)
{
    static const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    // Any k outside 0-3 falls back to red: TrackColour(5) gives the same colour as TrackColour(0).
    return k >= 0 && k < 4 ? colours[k] : colours[0];
}

BEGIN_MESSAGE_TABLE(CSpeedometer, CDialog)
    OnMessage<&CSpeedometer::OnSize>(WM_SIZE),
    OnMessages<&CSpeedometer::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnCommand<&CSpeedometer::OnTrackRed>(IDC_TRACK_RED, BN_CLICKED),
    OnCommand<&CSpeedometer::OnTrackGreen>(IDC_TRACK_GREEN, BN_CLICKED),
    OnCommand<&CSpeedometer::OnTrackBlue>(IDC_TRACK_BLUE, BN_CLICKED),
    OnCommand<&CSpeedometer::OnTrackBlack>(IDC_TRACK_BLACK, BN_CLICKED),
    OnCommand<&CSpeedometer::OnGpsFix>(IDC_GPS_FIX, BN_CLICKED),
    OnCommand<&CSpeedometer::OnMapProviderChanged>(IDC_MAP_PROVIDER, CBN_SELCHANGE),
    OnCommand<&CSpeedometer::OnToggleMap>(IDC_MAP_BUTTON, BN_CLICKED),
    OnCommand<&CSpeedometer::OnAbout>(IDC_ABOUT_BUTTON, BN_CLICKED),
END_MESSAGE_TABLE()

CSpeedometer::CSpeedometer() : CDialog(IDD_GPS_PANEL)
{
    // The brush OnCtlColor returns for every control except the black colour name. It lives as
    // long as the panel does.
    brush.CreateSolidBrush(RGB(0, 0, 0));
}

CSpeedometer::~CSpeedometer()
{
    // The window and its static controls go first, and only then are the bitmaps they show
    // deleted.
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    if (m_gauge)
        ::DeleteObject(m_gauge);
    if (m_separator)
        ::DeleteObject(m_separator);
}

void CSpeedometer::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_MAP_PROVIDER, mapProvider);
    DDX_Text(dx, IDC_GPS_LONGITUDE, longitudeText);
    DDX_Text(dx, IDC_GPS_LATITUDE, latitudeText);
    // The speed edit exchanges a signed int, the same value Refresh writes with SetDlgItemInt.
    DDX_Text(dx, IDC_GPS_SPEED, speedValue);
}

BOOL CSpeedometer::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The start image is set first, so m_gauge holds a bitmap. SetGaugeBySpeed(0) below swaps it
    // only when speed 0 maps to another id.
    SetGaugeImage(IDB_GAUGE_START);
    m_separator = LoadButtonBitmap(IDB_GPS_SEPARATOR);
    ::SendDlgItemMessageW(m_hWnd, IDC_GPS_SEPARATOR, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_separator));
    SetGaugeBySpeed(0);
    ::CheckDlgButton(m_hWnd, IDC_TRACK_RED, BST_CHECKED);
    // Created at a placeholder 10x10 and sized by OnSize. Until these buttons exist, OnSize
    // returns before laying anything out.
    mapButton.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd, IDC_MAP_BUTTON);
    aboutButton.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd, IDC_ABOUT_BUTTON);
    SetButtonImages(IDB_MAP_HIDE_SC, IDB_ABOUT_SC);
    // Writes the initial texts and speed into the edits. The shown copies then match them, so
    // Refresh writes nothing until a value changes.
    UpdateData(false);
    shownLongitude = longitudeText;
    shownLatitude = latitudeText;
    shownSpeed = speedValue;
    Invalidate();
    return TRUE;
}

void CSpeedometer::SetGaugeImage(int bitmapId)
{
    // The new bitmap is set before the old one is deleted, so the static never shows a deleted
    // bitmap. If loading fails, the old image and gaugeBitmap stay.
    HBITMAP next = LoadButtonBitmap(bitmapId);
    if (!next)
        return;
    ::SendDlgItemMessageW(m_hWnd, IDC_GPS_GAUGE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(next));
    if (m_gauge)
        ::DeleteObject(m_gauge);
    m_gauge = next;
    gaugeBitmap = bitmapId;
}

void CSpeedometer::SetGaugeBySpeed(int speed)
{
    const int id = GaugeBitmap(speed);
    // Reloading only on a change of id means frames in the same speed band never reload the
    // bitmap.
    if (id != gaugeBitmap)
        SetGaugeImage(id);
}

void CSpeedometer::SetSpeed(int speed)
{
    // Only the value is stored here, and the edit follows on the next Refresh. The gauge changes
    // at once.
    speedValue = speed;
    SetGaugeBySpeed(speed);
}

void CSpeedometer::ShowNoPosition()
{
    longitudeText = kNoDegrees;
    latitudeText = kNoDegrees;
    SetSpeed(0);
    Refresh();
}

void CSpeedometer::Refresh()
{
    // Before the dialog exists there are no edits to write, and the values wait for a later call.
    if (!m_hWnd)
        return;
    // Every frame comes here: a text is written (and its edit repainted)
    // only when it changed, and the rest of the panel is left alone.
    if (longitudeText != shownLongitude) {
        ::SetDlgItemTextW(m_hWnd, IDC_GPS_LONGITUDE, longitudeText.c_str());
        shownLongitude = longitudeText;
    }
    if (latitudeText != shownLatitude) {
        ::SetDlgItemTextW(m_hWnd, IDC_GPS_LATITUDE, latitudeText.c_str());
        shownLatitude = latitudeText;
    }
    if (speedValue != shownSpeed) {
        ::SetDlgItemInt(m_hWnd, IDC_GPS_SPEED, static_cast<UINT>(speedValue), TRUE);
        shownSpeed = speedValue;
    }
}

void CSpeedometer::SetButtonImages(int mapImage, int aboutImage)
{
    // Buttons not yet created are skipped.
    if (mapButton.m_hWnd) {
        mapButton.SetBitmap(LoadButtonBitmap(mapImage), kTransparent);
        mapButton.Invalidate();
    }
    if (aboutButton.m_hWnd) {
        aboutButton.SetBitmap(LoadButtonBitmap(aboutImage), kTransparent);
        aboutButton.Invalidate();
    }
}

void CSpeedometer::LoadLanguageImages()
{
    // The language code picks the image set, and mapHidden picks between its hidden and shown
    // map-button images.
    const GpsPanelImages images = GpsPanelImagesFor(g_Settings.languageCode);
    SetButtonImages(mapHidden ? images.mapHidden : images.mapShown, images.about);
}

void CSpeedometer::OnSize(Message& m)
{
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    // Before OnInitDialog creates the buttons, only the default handling runs.
    if (!mapButton.m_hWnd)
        return;
    const RECT c = GetClientRect();
    GpsTextWidths texts = {};
    texts.position = OwnTextWidth(GetDlgItem(IDC_POSITION_CAPTION));
    texts.longitude = OwnTextWidth(GetDlgItem(IDC_LONGITUDE_CAPTION));
    texts.latitude = OwnTextWidth(GetDlgItem(IDC_LATITUDE_CAPTION));
    texts.speed = OwnTextWidth(GetDlgItem(IDC_SPEED_CAPTION));
    // Only the longitude box is measured, and its widest-value width is the one value width handed
    // to the layout.
    texts.value = WidestValueWidth(GetDlgItem(IDC_GPS_LONGITUDE));
    texts.degree = OwnTextWidth(GetDlgItem(IDC_LONGITUDE_UNIT));
    texts.speedUnit = OwnTextWidth(GetDlgItem(IDC_SPEED_UNIT));
    texts.fix = OwnTextWidth(GetDlgItem(IDC_GPS_FIX_CAPTION));
    texts.track = OwnTextWidth(GetDlgItem(IDC_TRACK_CAPTION));
    // Relies on the four colour-name ids following IDC_TRACK_RED_NAME in the order red, green,
    // blue, black.
    for (int k = 0; k < 4; ++k)
        texts.colourNames[k] = OwnTextWidth(GetDlgItem(IDC_TRACK_RED_NAME + k));
    const GpsPanelLayout g = ComputeGpsPanelLayout(c.left, c.top, c.right - c.left, c.bottom - c.top, texts);
    Place(m_hWnd, IDC_MAP_PROVIDER, g.mapProvider);
    Place(m_hWnd, IDC_MAP_BUTTON, g.mapButton);
    Place(m_hWnd, IDC_ABOUT_BUTTON, g.aboutButton);
    Place(m_hWnd, IDC_TRACK_CAPTION, g.trackCaption);
    for (int k = 0; k < 4; ++k) {
        Place(m_hWnd, kTrackRadios[k], g.radios[k]);
        Place(m_hWnd, IDC_TRACK_RED_NAME + k, g.colourNames[k]);
    }
    Place(m_hWnd, IDC_GPS_SEPARATOR, g.separator);
    Place(m_hWnd, IDC_POSITION_CAPTION, g.positionCaption);
    Place(m_hWnd, IDC_LONGITUDE_CAPTION, g.longitudeCaption);
    Place(m_hWnd, IDC_GPS_LONGITUDE, g.longitudeEdit);
    Place(m_hWnd, IDC_LONGITUDE_UNIT, g.longitudeUnit);
    Place(m_hWnd, IDC_LATITUDE_CAPTION, g.latitudeCaption);
    Place(m_hWnd, IDC_GPS_LATITUDE, g.latitudeEdit);
    Place(m_hWnd, IDC_LATITUDE_UNIT, g.latitudeUnit);
    Place(m_hWnd, IDC_GPS_FIX, g.fixBox);
    Place(m_hWnd, IDC_GPS_FIX_CAPTION, g.fixCaption);
    Place(m_hWnd, IDC_SPEED_CAPTION, g.speedCaption);
    Place(m_hWnd, IDC_GPS_SPEED, g.speedEdit);
    Place(m_hWnd, IDC_SPEED_UNIT, g.speedUnit);
    Place(m_hWnd, IDC_GPS_GAUGE, g.gauge);
    // With any other scheme the two lines are neither placed nor shown here.
    if (g_Settings.bkColor == 1) {
        // The dark scheme draws 1-pixel lines along the top and left edges.
        Place(m_hWnd, IDC_GPS_TOP_LINE, {c.left, c.top, c.right - c.left, 1});
        Place(m_hWnd, IDC_GPS_LEFT_LINE, {c.left, c.top, 1, c.bottom - c.top});
        ::ShowWindow(GetDlgItem(IDC_GPS_TOP_LINE), SW_SHOW);
        ::ShowWindow(GetDlgItem(IDC_GPS_LEFT_LINE), SW_SHOW);
    }
}

void CSpeedometer::OnCtlColor(Message& m)
{
    // The default result is replaced below, so every control this message reaches gets the panel's
    // black brush, or the white one for the black colour name.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    switch (::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam))) {
    case IDC_GPS_LONGITUDE:
    case IDC_GPS_LATITUDE:
    case IDC_GPS_SPEED:
    case IDC_SPEED_CAPTION:
    case IDC_POSITION_CAPTION:
    case IDC_LONGITUDE_CAPTION:
    case IDC_LATITUDE_CAPTION:
    case IDC_LONGITUDE_UNIT:
    case IDC_LATITUDE_UNIT:
    case IDC_SPEED_UNIT:
    case IDC_GPS_FIX_CAPTION:
    case IDC_TRACK_CAPTION:
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_TRACK_RED_NAME:
        ::SetTextColor(dc, RGB(255, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_TRACK_GREEN_NAME:
        ::SetTextColor(dc, RGB(0, 255, 0));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_TRACK_BLUE_NAME:
        ::SetTextColor(dc, RGB(0, 0, 255));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_TRACK_BLACK_NAME:
        // Black on the black panel would not show: black on a white chip.
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetBkMode(dc, OPAQUE);
        ::SetBkColor(dc, RGB(255, 255, 255));
        // The early return skips the black brush below, so the chip's background is white.
        m.result = reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
        return;
    default:
        break;
    }
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
}

void CSpeedometer::OnTrackColor(int k)
{
    // The other three radios are cleared only when the clicked one ended up checked. The setting
    // and the callback follow either way.
    if (::IsDlgButtonChecked(m_hWnd, kTrackRadios[k]) == BST_CHECKED)
        for (int i = 0; i < 4; ++i)
            if (i != k)
                ::CheckDlgButton(m_hWnd, kTrackRadios[i], BST_UNCHECKED);
    g_Settings.trackColor = k;
    if (callbacks.trackColourChanged)
        callbacks.trackColourChanged();
}

void CSpeedometer::OnGpsFix()
{
    // Stored before the save, so a failed save still changes the correction for this run.
    g_Settings.gpsFix = ::IsDlgButtonChecked(m_hWnd, IDC_GPS_FIX) == BST_CHECKED ? 1 : 0;
    if (!g_Settings.SaveLanguage() && callbacks.gpsFixNotSaved)
        callbacks.gpsFixNotSaved();
}

void CSpeedometer::OnMapProviderChanged()
{
    LRESULT index = mapProvider.SendMessage(CB_GETCURSEL);
    // Combo item 1 is stored as 3 and item 0 stays 0, matching UpdateTexts, which selects item 1
    // only for mapSelect 3.
    if (index == 1)
        index = 3;
    char text[16];
    // The value is saved as decimal text: item 1 becomes "3".
    std::snprintf(text, sizeof text, "%d", static_cast<int>(index));
    if (!g_Settings.SaveMapSelect(text)) {
        // A restart would read the old provider back: this run keeps the
        // new one instead (the conversion follows it, and the combo shows
        // it after a relabelling).
        g_Settings.mapSelect = static_cast<int>(index);
        if (callbacks.mapProviderNotSaved)
            callbacks.mapProviderNotSaved();
        return;
    }
    // On a successful save, g_Settings.mapSelect is not changed here.
    if (callbacks.mapProviderChosen)
        callbacks.mapProviderChosen();
}

void CSpeedometer::OnAbout()
{
    if (callbacks.about)
        callbacks.about();
}

void CSpeedometer::OnToggleMap()
{
    // Before the dialog exists nothing flips, so mapHidden stays in step with the button images.
    if (!m_hWnd)
        return;
    // Flipped before the images load, so the map button shows the new state.
    mapHidden = !mapHidden;
    LoadLanguageImages();
    // The main window lays its panels out for all its switches: the map
    // pane and the page (which stops short of this panel, whose map button
    // brings the map back); in full screen or with the side panels hidden
    // the page stays where it is.
    if (callbacks.mapShownChanged)
        callbacks.mapShownChanged();
}

void CSpeedometer::UpdateTexts()
{
    if (!m_hWnd)
        return;
    // Cleared and refilled so the items read in the current language. Their order gives the
    // indices 0 and 1 that OnMapProviderChanged turns into stored values.
    mapProvider.SendMessage(CB_RESETCONTENT);
    for (int id : {IDS_MAP_GOOGLE, IDS_MAP_BAIDU})
        mapProvider.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CurrentText(id).c_str()));
    ::SetDlgItemTextW(m_hWnd, IDC_POSITION_CAPTION, CurrentText(IDS_LONGITUDE_AND_LATITUDE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LONGITUDE_CAPTION, CurrentText(IDS_LONGITUDE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LATITUDE_CAPTION, CurrentText(IDS_LATITUDE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LONGITUDE_UNIT, CurrentText(IDS_DEGREE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LATITUDE_UNIT, CurrentText(IDS_DEGREE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_GPS_FIX_CAPTION, CurrentText(IDS_GPS_FIX).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_TRACK_CAPTION, CurrentText(IDS_TRACK_COLOUR).c_str());
    const int colourNames[4] = {IDS_TRACK_RED, IDS_TRACK_GREEN, IDS_TRACK_BLUE, IDS_TRACK_BLACK};
    for (int k = 0; k < 4; ++k)
        ::SetDlgItemTextW(m_hWnd, IDC_TRACK_RED_NAME + k, CurrentText(colourNames[k]).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_SPEED_CAPTION, CurrentText(IDS_SPEED_CAPTION).c_str());
    // km/h, or mph with the English texts (the speeds shown follow the same rule).
    ::SetDlgItemTextW(m_hWnd, IDC_SPEED_UNIT, CurrentText(IDS_SPEED_UNIT).c_str());
    ::CheckDlgButton(m_hWnd, IDC_GPS_FIX, g_Settings.gpsFix ? BST_CHECKED : BST_UNCHECKED);
    // Following an English system, the GPS correction is off and not offered;
    // any other choice offers it again.
    const int fixShown = g_Settings.lanSelect == 0 && g_Settings.languageCode == 3 ? SW_HIDE : SW_SHOW;
    ::ShowWindow(GetDlgItem(IDC_GPS_FIX), fixShown);
    ::ShowWindow(GetDlgItem(IDC_GPS_FIX_CAPTION), fixShown);
    // Reselected because the refill dropped the selection: mapSelect 3 shows item 1, and anything
    // else shows item 0.
    mapProvider.SendMessage(CB_SETCURSEL, g_Settings.mapSelect == 3 ? 1 : 0);
    // The captions' widths follow their texts.
    const RECT rc = GetClientRect();
    // Sent rather than posted, so OnSize lays out with the new texts before the redraw below.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    // The captions draw without a background: what they drew before the
    // move goes too.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
