// The playback control's bar: its controls and their layout, colours and
// keys, the rate and time labels, the volume, the image labels (pane
// splits, AVI cut, sound), the full-screen and side-panel buttons (the
// page's work, asked through pageCallbacks) and snapshots. Opening, rates,
// seeking, ends and stopping are in DlgPlayBkCtrl.cpp.
#include "playback/DlgPlayBkCtrl.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "FileExists.h"
#include "LanguageHolder.h"
#include "playback/ControlBarLayout.h"
#include "playback/MainKeys.h"
#include "playback/SnapshotFiles.h"
#include "AnsiPath.h"
#include "StringIds.h"

#include <commctrl.h>

#include <cwchar>
#include <string>

namespace {

// The dark colour is used when bkScheme is 1 and the light one otherwise, both for the brush and
// for the rate label's background.
const COLORREF kDarkPanel = RGB(88, 92, 95);
const COLORREF kLightPanel = RGB(236, 233, 216);
// Passed to each button's SetBitmap as the colour key.
const COLORREF kTransparentKey = RGB(255, 0, 0);
// How long the snapshot notice stays; passed to ShowNotice.
const int kNoticeSeconds = 10;

// The bar's buttons: control, bitmap, tool tip.
struct ButtonSpec {
    int id, bitmap, tip;
};
// The order ties each entry to buttons[i] in DoDataExchange and OnInitDialog. Entry 0 must stay
// the play button, because OnInitDialog styles buttons[0].
const ButtonSpec kButtons[CDlgPlayBkCtrl::kButtonCount] = {
    {IDC_PLAY, IDB_BAR_PLAY, IDS_PLAY},
    {IDC_PAUSE, IDB_BAR_PAUSE, IDS_PAUSE},
    {IDC_STOP, IDB_BAR_STOP, IDS_STOP},
    {IDC_FASTER, IDB_BAR_FASTER, IDS_FAST},
    {IDC_SLOWER, IDB_BAR_SLOWER, IDS_REWIND_DOWN},
    {IDC_PREVIOUS_FILE, IDB_BAR_PREVIOUS, IDS_PREVIOUS},
    {IDC_NEXT_FILE, IDB_BAR_NEXT, IDS_NEXT},
    {IDC_REWIND, IDB_BAR_REWIND, IDS_BACK},
    {IDC_FULL_SCREEN, IDB_BAR_FULL_SCREEN, IDS_FULL_SCREEN},
    {IDC_SIDE_PANELS, IDB_BAR_SIDE_PANELS, IDS_SHOW_HIDE_GPS_WAVE},
};
// The text captions and their strings.
const int kCaptionIds[CDlgPlayBkCtrl::kCaptionCount] = {IDC_CAPTION_PLAY, IDC_CAPTION_STOP,     IDC_CAPTION_FAST,
                                                        IDC_CAPTION_BACK, IDC_CAPTION_ROLLBACK, IDC_CAPTION_NEXT_FRAME};
// Parallel to kCaptionIds: caption i shows string kCaptionStrings[i].
const int kCaptionStrings[CDlgPlayBkCtrl::kCaptionCount] = {IDS_PLAY, IDS_STOP,     IDS_FAST,
                                                            IDS_BACK, IDS_ROLLBACK, IDS_NEXT_FRAME};
// Parallel to kSplitImages and to splitStatics, in the order of 1, 4, 9 and 16 panes.
const int kSplitIds[4] = {IDC_BAR_SPLIT1, IDC_BAR_SPLIT4, IDC_BAR_SPLIT9, IDC_BAR_SPLIT16};
const int kSplitImages[4] = {IDB_SPLIT1, IDB_SPLIT4, IDB_SPLIT9, IDB_SPLIT16};

}  // namespace

// --- Set-up, layout, colours and keys ----------------------------------------

void CDlgPlayBkCtrl::PresetCaptions()
{
    for (int i = 0; i < kCaptionCount; ++i)
        captions[i].TextModePreset(kCaptionStrings[i]);
}

void CDlgPlayBkCtrl::DoDataExchange(CDataExchange* dx)
{
    // Binds each member to its dialog control. The loops give captions[i], buttons[i] and
    // splitStatics[i] the ids at the same index in the tables above.
    DDX_Control(dx, IDC_POSITION_SLIDER, positionSlider);
    DDX_Control(dx, IDC_VOLUME_SLIDER, volumeSlider);
    for (int i = 0; i < kCaptionCount; ++i)
        DDX_Control(dx, kCaptionIds[i], captions[i]);
    for (int i = 0; i < kButtonCount; ++i)
        DDX_Control(dx, kButtons[i].id, buttons[i]);
    for (int i = 0; i < 4; ++i)
        DDX_Control(dx, kSplitIds[i], splitStatics[i]);
    DDX_Control(dx, IDC_SNAPSHOT, snapshotStatic);
    DDX_Control(dx, IDC_CUT_AVI, cutAviStatic);
    DDX_Control(dx, IDC_SOUND, soundStatic);
}

BOOL CDlgPlayBkCtrl::OnInitDialog()
{
    // The sliders tell of their own moves: every move of the volume, by
    // mouse, wheel or keys, is heard; the position slider's release seeks
    // and its steps while held show the frame under the thumb.
    positionSlider.onReleased = [this] { OnPositionReleased(); };
    positionSlider.onStep = [this] { OnStepFrame(1, 0); };
    volumeSlider.onMoved = [this] { ApplyVolumeFromSlider(); };
    volumeSlider.onReleased = [this] { ApplyVolumeFromSlider(); };
    CDialog::OnInitDialog();
    reports.window = m_hWnd;
    bkScheme = g_Settings.bkColor;
    // The brush is made once, from the scheme read here, and is handed out by OnCtlColor.
    brush.CreateSolidBrush(bkScheme == 1 ? kDarkPanel : kLightPanel);

    positionSlider.ModifyStyle(0, TBS_FIXEDLENGTH);
    positionSlider.SendMessage(TBM_SETTHUMBLENGTH, 13);
    volumeSlider.SendMessage(TBM_SETRANGEMIN, FALSE, 0);
    // The volume slider runs from 0 to 0xFFFF with page steps of 327. It starts at 0x8000, which
    // is also the volume kept for the engine.
    volumeSlider.SendMessage(TBM_SETRANGEMAX, TRUE, 0xFFFF);
    volumeSlider.SendMessage(TBM_SETPAGESIZE, 0, 327);
    volume = 0x8000;
    volumeSlider.SendMessage(TBM_SETPOS, TRUE, volume);
    playState = kIdle;

    soundStatic.ReloadJpgResource(IDB_SOUND_ON, ResourceModule());
    notice.language = Language();
    notice.Create(this);

    for (int i = 0; i < kButtonCount; ++i) {
        HBITMAP bitmap = ::LoadBitmapW(ResourceModule(), MAKEINTRESOURCEW(kButtons[i].bitmap));
        // The bitmap is loaded from the resource module, and its pixels of kTransparentKey are
        // drawn transparent.
        buttons[i].SetBitmap(bitmap, kTransparentKey);
    }
    CImageButton& play = buttons[0];
    // buttons[0] is the play button by kButtons' order, and it alone gets the shifted colour and
    // blue foreground.
    play.OffsetFirstColor();
    play.foreIn = RGB(89, 114, 237);
    play.Invalidate();
    // Relabelling needs the buttons created, so it runs after the bitmaps are set.
    RelabelButtons();

    for (int i = 0; i < 4; ++i)
        splitStatics[i].ReloadJpgResource(kSplitImages[i], ResourceModule());
    snapshotStatic.ReloadJpgResource(IDB_SNAPSHOT, ResourceModule());
    cutAviStatic.ReloadJpgResource(IDB_CUT_AVI, ResourceModule());

    // The time label's font, kept for the panel's life.
    m_timeFont.CreateFont(20, 600, DEFAULT_CHARSET, 0, L"Arial");
    if (HWND time = GetDlgItem(IDC_TIME_LABEL))
        ::SendMessageW(time, WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_timeFont)), FALSE);
    return TRUE;
}

void CDlgPlayBkCtrl::RelabelButtons()
{
    // The notice and the rate label are relabelled even without a language. Only the button hints
    // need one, and only buttons already created get them.
    LanguageHolder* lang = Language();
    notice.language = lang;
    notice.RelabelButtons();
    RelabelRate();
    if (!lang)
        return;
    for (int i = 0; i < kButtonCount; ++i)
        if (buttons[i].m_hWnd)
            buttons[i].SetHintText(lang->Text(kButtons[i].tip).c_str());
}

void CDlgPlayBkCtrl::OnSize(Message& m)
{
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    // Default handling runs first. Before the controls exist, which shows as no slider window,
    // there is nothing to lay out.
    if (!positionSlider.m_hWnd)
        return;
    const BarLayout layout = ComputeBarLayout(GetClientRect());
    for (const BarItem& item : layout.items) {
        HWND control = GetDlgItem(item.id);
        if (!control)
            continue;
        // Only shown items are moved; hidden ones keep their old place. Every item is then shown
        // or hidden to match the layout.
        if (item.shown) {
            const RECT& r = item.rect;
            ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
        ::ShowWindow(control, item.shown ? SW_SHOW : SW_HIDE);
    }
    ::UpdateWindow(m_hWnd);
}

void CDlgPlayBkCtrl::OnCtlColor(Message& m)
{
    // Once the brush exists, it replaces the default result, so every control the dialog colours
    // gets the panel background.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    switch (::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam))) {
    case IDC_TIME_LABEL:
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, bkScheme == 1 ? RGB(255, 255, 255) : kDarkPanel);
        if (m_timeFont.m_hObject)
            ::SelectObject(dc, m_timeFont);
        break;
    case IDC_RATE_LABEL:
        if (bkScheme == 1) {
            ::SetTextColor(dc, RGB(255, 255, 255));
            ::SetBkColor(dc, kDarkPanel);
        } else {
            ::SetBkColor(dc, kLightPanel);
        }
        break;
    default:
        break;
    }
    if (brush.m_hObject)
        m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
}

BOOL CDlgPlayBkCtrl::PreTranslateMessage(MSG* msg)
{
    // Keys only; the dialog's own key navigation stays off.
    return msg->message == WM_KEYDOWN && RunKey(msg->wParam);
}

bool CDlgPlayBkCtrl::RunKey(WPARAM key)
{
    // PassOn returns false, so the message goes on to normal dispatch. Every other command,
    // Swallow included, consumes the key.
    switch (CommandForKey(key)) {
    case KeyCommand::PassOn:
        return false;
    case KeyCommand::Swallow:
        break;
    case KeyCommand::LeaveFullScreen:
        // Leaving full screen is asked for only when the page reports that it is in full screen.
        if (pageCallbacks.fullScreen && pageCallbacks.fullScreen() && pageCallbacks.leaveFullScreen)
            pageCallbacks.leaveFullScreen();
        break;
    case KeyCommand::PlayOrPause:
        // One key toggles play and pause, chosen by the paused flag.
        if (paused)
            Play();
        else
            Pause();
        break;
    case KeyCommand::Slower:
        Slower();
        break;
    case KeyCommand::Faster:
        Faster();
        break;
    case KeyCommand::NextFile:
        NextFile();
        break;
    }
    return true;
}

// --- Labels and volume ------------------------------------------------------

void CDlgPlayBkCtrl::SetRateLabel(const std::wstring& text)
{
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, IDC_RATE_LABEL, text.c_str());
}

void CDlgPlayBkCtrl::SetTimeLabel(const wchar_t* text)
{
    // Written only when it changes: the frames come many times a second.
    wchar_t shown[64] = {};
    // A failed or empty read returns 0 and forces the write. A text of 64 characters or more never
    // equals its truncated copy, so it is written on every call.
    if (m_hWnd && (!::GetDlgItemTextW(m_hWnd, IDC_TIME_LABEL, shown, 64) || std::wcscmp(shown, text) != 0))
        ::SetDlgItemTextW(m_hWnd, IDC_TIME_LABEL, text);
}

void CDlgPlayBkCtrl::ApplyVolume()
{
    if (!decoder)
        return;
    volumeSlider.SendMessage(TBM_SETPOS, TRUE, volume);
    // While sound is off the engine gets 0 but volume is kept, so turning sound back on restores
    // the level.
    engine->SetVolume(decoder, soundOn ? volume : 0);
}

void CDlgPlayBkCtrl::PlaySoundOf(int pane)
{
    if (!decoder)
        return;
    engine->PlaySound(decoder, pane);
    // The volume is applied again after the engine switches the sound's pane, so mute and level
    // carry over.
    ApplyVolume();
}

void CDlgPlayBkCtrl::ApplyVolumeFromSlider()
{
    if (!decoder)
        return;
    // While sound is off, the slider's value is not taken into volume.
    if (soundOn) {
        volume = static_cast<unsigned short>(volumeSlider.SendMessage(TBM_GETPOS));
        engine->SetVolume(decoder, volume);
    } else {
        engine->SetVolume(decoder, 0);
    }
}

// --- The bar's image labels, sound, full screen and side panels -------------

void CDlgPlayBkCtrl::OnSplit1()
{
    SetPaneCount(1);
}

void CDlgPlayBkCtrl::OnSplit4()
{
    SetPaneCount(4);
}

void CDlgPlayBkCtrl::OnSplit9()
{
    SetPaneCount(9);
}

void CDlgPlayBkCtrl::OnSplit16()
{
    SetPaneCount(16);
}

void CDlgPlayBkCtrl::SetPaneCount(int n)
{
    // Without a page callback the split labels do nothing.
    if (pageCallbacks.setPaneCount)
        pageCallbacks.setPaneCount(n);
}

void CDlgPlayBkCtrl::OnCutToAvi()
{
    if (pageCallbacks.cutSelectedPaneToAvi)
        pageCallbacks.cutSelectedPaneToAvi();
}

void CDlgPlayBkCtrl::ToggleSound()
{
    if (soundOn) {
        // Muting leaves volume and the slider as they are.
        soundOn = 0;
        soundStatic.ReloadJpgResource(IDB_SOUND_OFF, ResourceModule());
        if (decoder)
            engine->SetVolume(decoder, 0);
    } else {
        soundOn = 1;
        soundStatic.ReloadJpgResource(IDB_SOUND_ON, ResourceModule());
        // The slider's position, not the remembered value.
        volume = static_cast<unsigned short>(volumeSlider.SendMessage(TBM_GETPOS));
        if (decoder)
            engine->SetVolume(decoder, volume);
    }
    soundStatic.Invalidate();
}

void CDlgPlayBkCtrl::EnterFullScreen()
{
    if (pageCallbacks.enterFullScreen)
        pageCallbacks.enterFullScreen();
}

void CDlgPlayBkCtrl::ToggleSidePanels()
{
    if (pageCallbacks.toggleSidePanels)
        pageCallbacks.toggleSidePanels();
}

void CDlgPlayBkCtrl::RecordSidePanelsShown()
{
    sidePanelHidden = 0;
}

void CDlgPlayBkCtrl::RecordSidePanelsHidden(const WINDOWPLACEMENT& pagePlacement, const RECT& pageRect)
{
    sidePanelHidden = 1;
    // Kept for the record of where the page was; in full screen the switch
    // only takes effect when full screen is left.
    sidePanelPlacement = pagePlacement;
    sidePanelRect = pageRect;
}

// --- Snapshots ---------------------------------------------------------------------

void CDlgPlayBkCtrl::CaptureSnapshot()
{
    if (!decoder)
        return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    std::vector<SnapshotResult> results;
    for (int k = 0; k < 4; ++k) {
        const std::wstring& path = channelPath[k];
        // Channels without a backslash in their path, empty ones included, are skipped and give no
        // result.
        if (path.find(L'\\') == std::wstring::npos)
            continue;
        std::wstring name;
        if (!SnapshotName(path, now, FileExists, name)) {
            // With no name built, the result carries the channel's own path.
            results.push_back({SnapshotResult::NameTooLong, path});
            continue;
        }
        std::string ansi;
        if (!AnsiPathOfNewFile(name, ansi)) {
            results.push_back({SnapshotResult::Unreachable, name});
            continue;
        }
        CaptureFrameInfo info = {};
        // Channel numbers count from 1, while the engine's channel argument counts from 0.
        engine->CaptureBMP(decoder, channelNumber[k] - 1, ansi.c_str(), &info);
        // The engine also answers 0 when it had no picture to write.
        results.push_back({FileExists(name) ? SnapshotResult::Saved : SnapshotResult::Failed, name});
    }
    // Nothing is shown when no channel gave a result.
    if (results.empty())
        return;
    const LanguageHolder* lang = Language();
    // The notice shows each result with its text and offers the folders of the results.
    notice.ShowNotice(TextIn(lang, IDS_NOTICE),
                      SnapshotNoticeText(results, TextIn(lang, IDS_SNAPSHOT_SAVED), TextIn(lang, IDS_SNAPSHOT_FAILED),
                                         TextIn(lang, IDS_SNAPSHOT_NAME_TOO_LONG), TextIn(lang, IDS_PATH_NO_SHORT_NAME)),
                      SnapshotFolders(results), kNoticeSeconds);
}
