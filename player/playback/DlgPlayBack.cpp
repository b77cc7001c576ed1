/*
 * The playback page: it lays out the video panes and the control bar, starts the record chosen in
 * the list, tracks the selected pane and switches full screen and the side panels. The constructor
 * points the control panel's page callbacks and each pane's cut source back at this page, so the
 * bar changes pane count, layout and full screen only through these methods. Playing runs
 * PlaySelectedFile (the panel resolves the record and closes the old group), then
 * FindChannelFiles, then OpenFileGroup (the layout grows if needed and the panel opens the group).
 * Layout waits until the windows exist, and OnDestroy stops the engine before the child windows
 * go.
 */
#include "playback/DlgPlayBack.h"

#include "AppSettings.h"
#include "FileExists.h"
#include "LanguageHolder.h"
#include "PrivateMessages.h"
#include "playback/ControlBarLayout.h"
#include "recordings/RecordFileName.h"
#include "playback/StreamInfoText.h"
#include "WaitCursor.h"

extern HWND g_hMainWnd;

namespace {

bool EndsWithH264IgnoringCase(const std::wstring& path)
{
    // ".h264" is five characters, so the size check keeps the pointer inside the string; the
    // comparison ignores case, so "cam.H264" matches.
    return path.size() >= 5 && ::lstrcmpiW(path.c_str() + path.size() - 5, L".h264") == 0;
}

}  // namespace

BEGIN_MESSAGE_TABLE(CDlgPlayBack, CDialog)
    OnMessage<&CDlgPlayBack::OnPaneClicked>(WM_VIDEO_CLICKED),
    OnMessage<&CDlgPlayBack::OnPaneDoubleClicked>(WM_VIDEO_DBLCLICKED),
    OnMessage<&CDlgPlayBack::OnPanelEvent>(WM_PANEL_EVENT),
    OnMessage<&CDlgPlayBack::OnSize>(WM_SIZE),
    OnMessage<&CDlgPlayBack::OnGetMinMaxInfo>(WM_GETMINMAXINFO),
    OnMessage<&CDlgPlayBack::OnPaint>(WM_PAINT),
    OnMessage<&CDlgPlayBack::OnDestroy>(WM_DESTROY),
END_MESSAGE_TABLE()

CDlgPlayBack::CDlgPlayBack() : CDialog(IDD_PLAYBACK)
{
    // What the control panel and the panes ask of their page.
    PlaybackPageCallbacks& c = controlPanel.pageCallbacks;
    c.playSelectedFile = [this] { PlaySelectedFile(); };
    c.selectedPane = [this] { return selectedPane; };
    // The pane index is used as given; callers pass 0 to kPaneCount-1.
    c.paneWindow = [this](int pane) { return panes[pane].VideoWindow(); };
    c.repaintPanes = [this] {
        for (CDlgVideo& pane : panes)
            if (HWND video = pane.VideoWindow())
                ::InvalidateRect(video, nullptr, TRUE);
    };
    c.updatePaneInfo = [this] { UpdatePaneInfo(); };
    c.setPaneCount = [this](int n) { SetPaneCount(n); };
    c.cutSelectedPaneToAvi = [this] { CutSelectedPaneToAvi(); };
    c.fullScreen = [this] { return fullScreen != 0; };
    c.enterFullScreen = [this] { EnterFullScreen(); };
    c.leaveFullScreen = [this] { LeaveFullScreen(); };
    c.toggleSidePanels = [this] { ToggleSidePanels(); };
    for (CDlgVideo& pane : panes)
        pane.callbacks.cutSource = [this](int index, AviSource& out) { return CutSourceOf(index, out); };
    // GetWindowPlacement and SetWindowPlacement need length set; EnterFullScreen sets it again
    // before each save.
    savedPlacement.length = sizeof savedPlacement;
}

CDlgPlayBack::~CDlgPlayBack()
{
    // Destroying the window here runs OnDestroy, which stops the engine while the panes and the
    // panel are still members.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgPlayBack::OnInitDialog()
{
    CDialog::OnInitDialog();
    controlPanel.SetLanguage(language);
    controlPanel.Create(this);
    for (int k = 0; k < kPaneCount; ++k) {
        panes[k].Create(this);
        // Each pane learns its own index only after its window exists.
        panes[k].paneIndex = k;
    }
    return TRUE;
}

// --- Layout -------------------------------------------------------------

void CDlgPlayBack::LayoutPanes()
{
    if (!m_hWnd)
        return;
    RECT client = GetClientRect();
    PaneLayout l = ComputePaneLayout(paneCount, selectedPane, client.right, client.bottom);
    for (CDlgVideo& pane : panes) {
        if (!pane.m_hWnd)
            continue;
        // Every pane is hidden and unselected first, so panes left out of a smaller layout
        // disappear; only the cells the layout marks shown come back.
        pane.ShowWindow(SW_HIDE);
        pane.SetSelected(0);
    }
    for (int k = 0; k < kPaneCount; ++k) {
        if (!l.shown[k] || !panes[k].m_hWnd)
            continue;
        const RECT& r = l.rect[k];
        panes[k].MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
        panes[k].ShowWindow(SW_SHOW);
    }
    // The highlight goes back on the selected pane, because the loop above cleared all of them.
    if (selectedPane >= 0 && selectedPane < kPaneCount && panes[selectedPane].m_hWnd)
        panes[selectedPane].SetSelected(1);
    if (controlPanel.m_hWnd) {
        const RECT& c = l.controlPanel;
        controlPanel.MoveWindow(c.left, c.top, c.right - c.left, c.bottom - c.top);
        controlPanel.ShowWindow(SW_SHOW);
    }
}

void CDlgPlayBack::SetPaneCount(int n)
{
    paneCount = n;
    LayoutPanes();
}

void CDlgPlayBack::OnSize(Message& m)
{
    // WM_SIZE can arrive while the dialog is still being created, before OnInitDialog makes the
    // children; the layout waits for the control panel's window.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    if (controlPanel.m_hWnd)
        LayoutPanes();
}

void CDlgPlayBack::OnGetMinMaxInfo(Message& m)
{
    if (fullScreen) {
        // In full screen the page cannot be maximised or dragged larger than the full-screen
        // rectangle; outside it the limits stay as they are. handled = false lets default
        // processing run as well.
        auto* info = reinterpret_cast<MINMAXINFO*>(m.lParam);
        const LONG w = fullScreenRect.right - fullScreenRect.left, h = fullScreenRect.bottom - fullScreenRect.top;
        info->ptMaxSize = {w, h};
        info->ptMaxTrackSize = {w, h};
    }
    m.handled = false;
}

void CDlgPlayBack::OnPaint()
{
    // What the panes leave (the empty cells of nine or sixteen) in the
    // colour of the scheme, as the control bar below.
    CPaintDC dc(this);
    // Scheme 1 paints a dark grey; any other value paints a light beige.
    dc.FillSolidRect(GetClientRect(), g_Settings.bkColor == 1 ? RGB(88, 92, 95) : RGB(236, 233, 216));
}

// --- Playing --------------------------------------------------------------

void CDlgPlayBack::PlaySelectedFile()
{
    if (callbacks.clearCharts)
        callbacks.clearCharts();
    WaitCursor wait;
    // The record that will be opened (a pending previous/next step and
    // short records already applied); without one nothing happens.
    const int index = controlPanel.ResolveSelection();
    const std::vector<FileRecord>& records = controlPanel.ShownRecords();
    // A negative index means no record was resolved. The list is fetched first, but it is read
    // only after this check.
    if (index < 0)
        return;
    std::wstring path = records[static_cast<size_t>(index)].path;
    // A path with no extension gets one, e.g. "D:\rec\ch1" becomes "D:\rec\ch1.h264"; one already
    // ending in ".H264" is left alone.
    if (!EndsWithH264IgnoringCase(path))
        path += L".h264";
    if (!FileExists(path))
        return;
    g_Settings.firstInfoSeen = 0;
    // The current group closes here before the new one opens. Resetting firstInfoSeen first makes
    // the new group's first information frame count as new.
    controlPanel.BeginOpening();
    ::Sleep(100);
    OpenFileGroup(FindChannelFiles(path));
}

int CDlgPlayBack::FindChannelFiles(const std::wstring& path) const
{
    // The fallback is the selected pane's channel: pane 0 gives 1. A name that is not a recording
    // file name skips the folder scan.
    int highest = selectedPane + 1;
    const size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos || !IsRecordFileName(std::wstring_view(path).substr(slash + 1)))
        return highest;
    const std::wstring pattern = path.substr(0, slash + 1) + L"*.h264";
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return highest;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (!IsRecordFileName(std::wstring_view(found.cFileName)))
            continue;
        const int c = ParseRecordFileName(std::wstring_view(found.cFileName), nullptr, nullptr, nullptr);
        // Only channels 1 to kPaneCount are counted, and the largest one wins. With selected pane
        // 0 and files for channels 2 and 6, the result is 6.
        if (c >= 1 && c <= kPaneCount && c > highest)
            highest = c;
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return highest;
}

void CDlgPlayBack::OpenFileGroup(int highest)
{
    const int cells = CellsForHighestChannel(highest);
    // The layout only grows. With paneCount 4 and channel 6, the cell count needed is applied;
    // with 16 shown, nothing changes.
    if (cells > paneCount) {
        paneCount = cells;
        LayoutPanes();
    }
    controlPanel.OpenSelection();
    UpdatePaneInfo();
}

void CDlgPlayBack::UpdatePaneInfo()
{
    const PlaybackState& playing = controlPanel.State();
    std::wstring path;
    // The slot playing channel selectedPane+1 supplies the path. When no slot plays that channel,
    // the path stays empty and the text is built from an empty path.
    for (int k = 0; k < PlaybackState::kSlots; ++k)
        if (playing.channelNumber[k] == selectedPane + 1) {
            path = playing.channelPath[k];
            break;
        }
    const CString text = StreamInfoText(path, [this](int id) { return TextIn(language, id); });
    if (callbacks.showStreamInfo)
        callbacks.showStreamInfo(text);
}

// --- Panes ----------------------------------------------------------------

void CDlgPlayBack::OnPaneClicked(Message& m)
{
    const WPARAM pane = m.wParam;
    // The sound request goes out for any click, before the range check.
    controlPanel.PlaySoundOf(static_cast<int>(pane));
    // wParam is unsigned, so one comparison rules out negative and too-large indices. Clicking the
    // pane already selected changes nothing.
    if (pane < static_cast<WPARAM>(kPaneCount) && static_cast<int>(pane) != selectedPane) {
        if (selectedPane >= 0 && selectedPane < kPaneCount)
            panes[selectedPane].SetSelected(0);
        selectedPane = static_cast<int>(pane);
        panes[selectedPane].SetSelected(1);
        UpdatePaneInfo();
    }
}

void CDlgPlayBack::OnPaneDoubleClicked(Message& m)
{
    if (m.wParam >= static_cast<WPARAM>(kPaneCount))
        return;
    selectedPane = static_cast<int>(m.wParam);
    // Double-click toggles between one big pane and the previous count: 9 becomes 1 with 9 saved,
    // and a second double-click restores 9.
    if (paneCount == 1) {
        paneCount = previousPaneCount;
    } else {
        previousPaneCount = paneCount;
        paneCount = 1;
    }
    LayoutPanes();
}

void CDlgPlayBack::OnPanelEvent(Message&)
{
    // The search panel announces a day search; the page has nothing to do.
}

void CDlgPlayBack::CutSelectedPaneToAvi()
{
    if (selectedPane >= 0 && selectedPane < kPaneCount && panes[selectedPane].m_hWnd)
        panes[selectedPane].SendMessage(WM_COMMAND, ID_CUT_TO_AVI, 0);
}

bool CDlgPlayBack::CutSourceOf(int pane, AviSource& out) const
{
    // Here pane is a playback slot index, checked against kSlots rather than kPaneCount.
    if (pane < 0 || pane >= PlaybackState::kSlots)
        return false;
    const PlaybackState& playing = controlPanel.State();
    return AviSourceFor(playing.channelPath[pane], playing.channelNumber[pane], playing.slotStart[pane],
                        playing.slotEnd[pane], out);
}

// --- Full screen, the side panels and closing ---------------------------

void CDlgPlayBack::EnterFullScreen()
{
    // Pressed again in full screen: the page stays as it is, and the
    // placement to go back to stays the one from before.
    if (!m_hWnd || !g_hMainWnd || fullScreen)
        return;
    // The placement is saved before the window moves, so LeaveFullScreen can go back to it.
    savedPlacement.length = sizeof savedPlacement;
    ::GetWindowPlacement(m_hWnd, &savedPlacement);
    RECT client = {};
    ::GetClientRect(g_hMainWnd, &client);
    ::MapWindowPoints(g_hMainWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    fullScreenRect = FullScreenPageRect(client, screen);
    fullScreen = 1;
    // A host that places the page does so from the fullScreen flag set just above; only without
    // one does the page move itself to fullScreenRect.
    if (callbacks.applyScreenLayout) {
        callbacks.applyScreenLayout();
        return;
    }
    WINDOWPLACEMENT placement = savedPlacement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = fullScreenRect;
    ::SetWindowPlacement(m_hWnd, &placement);
}

void CDlgPlayBack::ToggleSidePanels()
{
    if (!m_hWnd)
        return;
    // Hiding stores the current placement and the page rectangle taken from the main window's
    // client area. Without a main window that area is an empty rectangle.
    if (controlPanel.sidePanelHidden) {
        controlPanel.RecordSidePanelsShown();
    } else {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        ::GetWindowPlacement(m_hWnd, &placement);
        RECT client = {};
        if (g_hMainWnd)
            ::GetClientRect(g_hMainWnd, &client);
        controlPanel.RecordSidePanelsHidden(placement, SidePanelPageRect(client, g_Settings.windowsVersion));
    }
    if (callbacks.applyScreenLayout)
        callbacks.applyScreenLayout();
}

void CDlgPlayBack::LeaveFullScreen()
{
    if (!fullScreen)
        return;
    fullScreen = 0;
    // The layout the switches ask for now: the side panels or the map may
    // have been switched while the page was full screen, so the placement
    // saved on the way in is not always the one to go back to.
    if (callbacks.applyScreenLayout) {
        callbacks.applyScreenLayout();
    } else if (m_hWnd) {
        const RECT& saved = savedPlacement.rcNormalPosition;
        // Without a host, the saved placement is restored only when its rectangle is non-empty, so
        // a placement never saved is not applied.
        if (saved.right > saved.left && saved.bottom > saved.top)
            ::SetWindowPlacement(m_hWnd, &savedPlacement);
        ShowWindow(SW_SHOW);
    }
    if (m_hWnd)
        ::UpdateWindow(m_hWnd);
}

void CDlgPlayBack::OnDestroy(Message& m)
{
    // The engine draws into the panes and posts to the control panel: stop
    // it while they are all still there (children go after this message).
    controlPanel.StopAll();
    // handled = false lets default destruction go on after the engine has stopped.
    m.handled = false;
}
