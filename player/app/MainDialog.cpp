/*
 * Runs the player's main window. OnInitDialog loads the settings, wires the panels, creates each
 * panel and the stream-information box, sizes the window to the work area and applies the command
 * line; a 500 ms timer then applies the start-up language once. In the normal view LayoutPanels
 * and LayoutPanelsFor place the panels by ComputeMainLayout. ApplyScreenLayout handles full
 * screen, hidden side panels and a hidden map by ComputeScreenLayout. The six tool buttons share
 * one index across kToolButtonIds, kToolButtonImages and ToolButtons.
 */
#include "app/MainDialog.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "app/FileAssociation.h"
#include "LanguageHolder.h"
#include "app/MainLayout.h"
#include "app/PanelWiring.h"
#include "app/ScreenLayout.h"
#include "StringIds.h"
#include "app/WindowsVersion.h"
#include "WinApp.h"
#include "resource.h"

#include <commctrl.h>
#include <windowsx.h>
#include <richedit.h>

#include <new>

// Set in OnInitDialog. While it is still null, CDlgAbout places itself as if over a 0 x 0 client
// area.
HWND g_hMainWnd = nullptr;

namespace {
// The only timer handled here; OnTimer passes every other id on.
const int kStartupLanguageTimer = 1;
// The two arrays are parallel: index i names the same button in both, and in ToolButtons(i).
const int kToolButtonIds[6] = {IDC_SPLIT1, IDC_SPLIT4, IDC_SPLIT9, IDC_SPLIT16, IDC_SNAPSHOT, IDC_CUT_AVI};
const int kToolButtonImages[6] = {IDB_SPLIT1, IDB_SPLIT4, IDB_SPLIT9, IDB_SPLIT16, IDB_SNAPSHOT, IDB_CUT_AVI};

// The screen's width in pixels, which the panels' proportions are taken of.
int ScreenWidth()
{
    // The whole-screen DC is released at once; HORZRES is the primary display's width in pixels.
    HDC screen = ::GetDC(nullptr);
    const int w = ::GetDeviceCaps(screen, HORZRES);
    ::ReleaseDC(nullptr, screen);
    return w;
}
}

// A handler that sets m.handled to false leaves the message to the default handling. OnPaint does
// this while the window is not minimised.
BEGIN_MESSAGE_TABLE(CTORQUELIANDlg, CDialog)
    OnMessage<&CTORQUELIANDlg::OnSysCommand>(WM_SYSCOMMAND),
    OnMessage<&CTORQUELIANDlg::OnPaint>(WM_PAINT),
    OnMessage<&CTORQUELIANDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
    OnMessage<&CTORQUELIANDlg::OnSize>(WM_SIZE),
    OnCommand<&CTORQUELIANDlg::OnSplit1>(IDC_SPLIT1),
    OnCommand<&CTORQUELIANDlg::OnSplit4>(IDC_SPLIT4),
    OnCommand<&CTORQUELIANDlg::OnSplit9>(IDC_SPLIT9),
    OnCommand<&CTORQUELIANDlg::OnSplit16>(IDC_SPLIT16),
    OnCommand<&CTORQUELIANDlg::OnSnapshot>(IDC_SNAPSHOT),
    OnCommand<&CTORQUELIANDlg::OnCutToAvi>(IDC_CUT_AVI),
    OnMessages<&CTORQUELIANDlg::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnMessage<&CTORQUELIANDlg::OnNcMouseMove>(WM_NCMOUSEMOVE),
    OnMessage<&CTORQUELIANDlg::OnNcLButtonDown>(WM_NCLBUTTONDOWN),
    OnMessage<&CTORQUELIANDlg::OnRepaintCaption>(WM_REPAINT_CAPTION),
    OnMessage<&CTORQUELIANDlg::OnDrawItem>(WM_DRAWITEM),
    OnMessage<&CTORQUELIANDlg::OnTimer>(WM_TIMER),
END_MESSAGE_TABLE()

CTORQUELIANDlg::CTORQUELIANDlg() : CDialog(IDD_MAIN)
{
    // The holder may fail to allocate, so each later use checks language for null.
    language = new (std::nothrow) LanguageHolder;
    if (language)
        language->playbackPage = &playbackPage;
    // g_Settings shares this same holder; the destructor clears that pointer only if it still
    // points here.
    g_Settings.language = language;
    icon = ::LoadIconW(ResourceModule(), MAKEINTRESOURCEW(IDI_APP));
    backgroundBrush.CreateSolidBrush(RGB(0, 0, 0));
}

// The window, and with it the child panels created on it, is destroyed before the holder those
// panels were given is deleted.
CTORQUELIANDlg::~CTORQUELIANDlg()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    // g_Settings may hold another holder by now, so only a pointer to this one is cleared.
    if (g_Settings.language == language)
        g_Settings.language = nullptr;
    delete language;
    language = nullptr;
    // The members go in reverse order; gdiplus, the first, goes last.
}

// i must be 0 to 5. The order matches kToolButtonIds, so button210 is IDC_SPLIT1 and button231 is
// IDC_CUT_AVI.
CExStatic* CTORQUELIANDlg::ToolButtons(int i)
{
    CExStatic* b[6] = {&button210, &button234, &button235, &button236, &button230, &button231};
    return b[i];
}

void CTORQUELIANDlg::DoDataExchange(CDataExchange* dx)
{
    for (int i = 0; i < 6; ++i)
        DDX_Control(dx, kToolButtonIds[i], *ToolButtons(i));
    DDX_Control(dx, IDC_STREAM_INFO, streamInfo);
}

BOOL CTORQUELIANDlg::OnInitDialog()
{
    // The base runs first, so that DoDataExchange has bound the tool buttons and streamInfo before
    // they are used below.
    CDialog::OnInitDialog();
    CCommandLineInfo cmd;
    if (CWinApp* app = CWinApp::Instance())
        app->ParseCommandLine(cmd);

    // The settings are loaded before the Windows version is stored in them and before any panel is
    // built.
    g_Settings.SetProgramFolder();
    g_Settings.Load();
    windowsVersion = DetectWindowsVersion();
    g_Settings.windowsVersion = windowsVersion;
    g_hMainWnd = m_hWnd;

    CString about;
    // The About item is added only when its text loads non-empty.
    if (language)
        language->LoadString(about, IDS_ABOUT_MENU);
    // OnSysCommand compares ids with their low four bits masked off, so IDM_ABOUTBOX must keep
    // those bits zero.
    if (HMENU sys = ::GetSystemMenu(m_hWnd, FALSE); sys && !about.IsEmpty()) {
        ::AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(sys, MF_STRING, IDM_ABOUTBOX, about.c_str());
    }
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));

    // The panels' callbacks before any panel's window starts.
    WirePanels(*this);
    // The tool buttons are bound controls of the template, so only their images are loaded here.
    // The panels are created as children of this window.
    mapPane.Create(this);
    mapPane.ShowWindow(SW_SHOW);
    for (int i = 0; i < 6; ++i)
        ToolButtons(i)->ReloadJpgResource(kToolButtonImages[i], ResourceModule());
    gpsPanel.Create(this);
    gpsPanel.ShowWindow(SW_SHOW);
    scopePanel.Create(this);
    scopePanel.ShowWindow(SW_SHOW);
    legendBar.Create(this);
    legendBar.ShowWindow(SW_SHOW);
    searchPanel.Create(this);
    searchPanel.ShowWindow(SW_SHOW);
    // The playback page gets the holder before its window exists.
    playbackPage.language = language;
    playbackPage.Create(this);
    playbackPage.ShowWindow(SW_SHOW);
    fileList.Create(this);
    // The holder learns of the file list only once the list's window has been created.
    if (language)
        language->fileList = &fileList;
    fileList.ShowWindow(SW_SHOW);

    streamFont.CreateFont(14, 400, 0, 0x20, L"宋体");
    streamInfo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(streamFont)), TRUE);
    // The box gets a black background and read-only text; FormatStreamInfo then colours it.
    streamInfo.SendMessage(EM_SETBKGNDCOLOR, 0, RGB(0, 0, 0));
    if (language)
        streamInfo.SetWindowText(language->Text(IDS_STREAM_INFORMATION).c_str());
    streamInfo.SendMessage(EM_SETREADONLY, TRUE);
    FormatStreamInfo();
    streamInfo.ShowWindow(SW_SHOW);

    // This must run after gpsPanel exists, because it reads that panel's controls.
    KeepControlsPaintingInside();

    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The window takes the work area's size at the screen's origin; the resulting WM_SIZE lays the
    // panels out.
    MoveWindow(0, 0, work.right - work.left, work.bottom - work.top);

    const std::string exe = AnsiProgramPath();
    // The file association is registered on each start, with exe.ico taken from the program's
    // folder.
    RegisterFileAssociation(HKEY_CLASSES_ROOT, (FolderOf(exe) + "\\exe.ico").c_str(), exe.c_str());

    ApplyCommandLine(cmd);
    // From here on UpdateTexts may touch the panels.
    textsReady = 1;
    SetTimer(kStartupLanguageTimer, 500);
    return TRUE;
}

void CTORQUELIANDlg::KeepControlsPaintingInside()
{
    // Labels and value boxes draw on the parent's device context by their
    // class: a value box that repaints then paints over the unit beside it
    // under Wine. Each control keeps to its own window instead (the style
    // is the class's, so one window of each class changes all of them).
    const int samples[2] = {IDC_GPS_SPEED, IDC_SPEED_UNIT};
    // A control the GPS panel lacks is skipped.
    for (int id : samples)
        if (HWND w = gpsPanel.GetDlgItem(id)) {
            const ULONG_PTR style = ::GetClassLongPtrW(w, GCL_STYLE);
            ::SetClassLongPtrW(w, GCL_STYLE, static_cast<LONG_PTR>(style & ~static_cast<ULONG_PTR>(CS_PARENTDC)));
        }
}

void CTORQUELIANDlg::ApplyCommandLine(const CCommandLineInfo& cmd)
{
    // With no argument the command line changes nothing.
    if (cmd.argumentCount < 1)
        return;
    const std::wstring path = cmd.fileName;
    // The page fields first: the search that follows fills them.
    fileList.currentPage = 1;
    fileList.pageCount = 1;
    fileList.nextIndex = 0;
    fileList.groupPage = 0;
    fileList.selectedPath = path;
    searchPanel.ShowStoragePath(path);
    g_Settings.searchRoot = path;
    searchPanel.StartDateSearch();
}

void CTORQUELIANDlg::ShowSearchRoot(const std::wstring& path)
{
    searchPanel.ShowStoragePath(path);
}

void CTORQUELIANDlg::FormatStreamInfo()
{
    // The box is scrolled to its end first. Default text is white; the two ranges are then bold,
    // italic, green and 15 points high (yHeight is in twips: 300 / 20).
    streamInfo.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    CHARFORMAT2W cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(255, 255, 255);
    streamInfo.SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
    CHARFORMAT2W hl = {};
    hl.cbSize = sizeof hl;
    hl.dwMask = CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_SIZE | CFM_FACE;
    hl.dwEffects = CFE_BOLD | CFE_ITALIC;
    hl.crTextColor = RGB(0, 255, 0);
    hl.yHeight = 300;
    lstrcpynW(hl.szFaceName, L"宋体", LF_FACESIZE);
    const CHARRANGE ranges[2] = {{10, 50}, {120, 200}};
    for (const CHARRANGE& r : ranges) {
        // Each range is selected, then formatted. The selection is left at characters 120 to 200.
        streamInfo.SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
        streamInfo.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&hl));
    }
}

void CTORQUELIANDlg::LayoutPanels()
{
    // Both windows must exist, because WM_SIZE can arrive before OnInitDialog creates them.
    if (!streamInfo.m_hWnd || !playbackPage.m_hWnd)
        return;
    // A resize while full screen ends full screen instead of laying out the panels.
    if (playbackPage.fullScreen) {
        playbackPage.LeaveFullScreen();
        return;
    }
    LayoutPanelsFor(ScreenWidth());
}

void CTORQUELIANDlg::LayoutPanelsFor(int W)
{
    if (!streamInfo.m_hWnd || !playbackPage.m_hWnd)
        return;
    // W shrinks to the client width when that is narrower: a 1920 screen with a 1600 client gives
    // 1600.
    RECT client = GetClientRect();
    // The columns are proportions of what the window shows.
    if (client.right > 0 && client.right < W)
        W = client.right;
    // layoutWidth is kept even when a special mode skips the layout, for ApplyScreenLayout to use.
    layoutWidth = W;
    // In these modes ApplyScreenLayout places the windows.
    if (playbackPage.fullScreen || playbackPage.controlPanel.sidePanelHidden || gpsPanel.mapHidden)
        return;
    MainLayout m = ComputeMainLayout(W, client.bottom, fileList.WantedWidths());
    auto place = [](CWnd& w, const PanelRect& r) {
        if (w.m_hWnd)
            w.MoveWindow(r.x, r.y, r.w, r.h);
    };
    place(searchPanel, m.search);
    place(fileList, m.fileList);
    {
        // The layout's widths are of columns 1, 2, 0, 3, 4, 5.
        const int order[6] = {1, 2, 0, 3, 4, 5};
        int widths[6];
        for (int i = 0; i < 6; ++i)
            widths[order[i]] = m.listColumns[i];
        fileList.FitColumns(widths);
    }
    place(streamInfo, m.streamInfo);
    place(mapPane, m.map);
    place(gpsPanel, m.gps);
    for (int i = 0; i < 6; ++i)
        place(*ToolButtons(i), m.toolButtons[i]);
    place(playbackPage, m.playback);
    place(scopePanel, m.scope);
    place(legendBar, m.legend);
}

void CTORQUELIANDlg::SetSplitCount(int n)
{
    // The page is told the new count before it arranges its panes again.
    playbackPage.paneCount = n;
    playbackPage.LayoutPanes();
}

void CTORQUELIANDlg::ApplyStartupLanguage()
{
    // ChooseStartupLanguage may change the fix value through fix, which is written back to the
    // settings.
    int fix = g_Settings.gpsFix;
    UiLanguage lang = ChooseStartupLanguage(g_Settings.lanSelect, ::GetSystemDefaultLangID(), fix);
    g_Settings.gpsFix = fix;
    // The user chose nothing here: a program folder that cannot be written
    // (a read-only copy) starts quietly, on the settings it read.
    switch (lang) {
    case UiLanguage::Simplified: searchPanel.SetSimplifiedChinese(); break;
    case UiLanguage::Traditional: searchPanel.SetTraditionalChinese(); break;
    case UiLanguage::English: searchPanel.SetEnglish(); break;
    }
}

void CTORQUELIANDlg::ToggleMap()
{
    gpsPanel.OnToggleMap();
}

void CTORQUELIANDlg::LoadLanguageImages()
{
    gpsPanel.LoadLanguageImages();
    legendBar.LoadLanguageImages();
}

void CTORQUELIANDlg::ApplyTrackColour()
{
    vehicle.ApplyTrackColour();
}

void CTORQUELIANDlg::UpdateTexts()
{
    if (m_hWnd) {
        // The caption is in the non-client area, so it is painted on the window DC, not a client
        // DC.
        HDC dc = ::GetWindowDC(m_hWnd);
        PaintCaption(dc);
        ::ReleaseDC(m_hWnd, dc);
    }
    // textsReady is set only at the end of OnInitDialog, so an earlier language change skips the
    // panels.
    if (textsReady) {
        fileList.ApplyLanguage();
        legendBar.UpdateTexts();
        legendBar.LayoutButtons();
        gpsPanel.UpdateTexts();
        // The speeds on show in the new language's unit.
        vehicle.FollowSpeedUnit();
        playbackPage.controlPanel.RelabelButtons();
    }
    // The open recording's details in the new language; the heading while
    // nothing is open.
    if (playbackPage.controlPanel.State().decoder)
        playbackPage.UpdatePaneInfo();
    else if (streamInfo.m_hWnd && language)
        streamInfo.SetWindowText(language->Text(IDS_STREAM_INFORMATION).c_str());
}

void CTORQUELIANDlg::ShowStreamInfo(const std::wstring& text)
{
    if (streamInfo.m_hWnd)
        streamInfo.SetWindowText(text.c_str());
}

void CTORQUELIANDlg::ApplyScreenLayout()
{
    if (!m_hWnd || !playbackPage.m_hWnd)
        return;
    ScreenModes modes;
    modes.fullScreen = playbackPage.fullScreen != 0;
    modes.sidePanelsHidden = playbackPage.controlPanel.sidePanelHidden != 0;
    modes.mapShown = !gpsPanel.mapHidden;
    RECT client = GetClientRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // Before any layout has run, layoutWidth is 0 and the screen width is used.
    const ScreenLayout s = ComputeScreenLayout(modes, layoutWidth > 0 ? layoutWidth : ScreenWidth(), client, screen,
                                               windowsVersion, fileList.WantedWidths());
    auto show = [](CWnd& w, bool shown) {
        if (w.m_hWnd)
            w.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    };
    show(searchPanel, s.leftColumn);
    show(fileList, s.leftColumn);
    show(streamInfo, s.leftColumn);
    for (int i = 0; i < 6; ++i)
        show(*ToolButtons(i), s.leftColumn);
    if (s.sidePanels && scopePanel.m_hWnd)
        scopePanel.MoveWindow(s.scope.left, s.scope.top, s.scope.right - s.scope.left, s.scope.bottom - s.scope.top);
    show(scopePanel, s.sidePanels);
    show(legendBar, s.sidePanels);
    if (gpsPanel.m_hWnd)
        gpsPanel.ShowWindow(s.sidePanels ? SW_SHOWNORMAL : SW_HIDE);
    show(mapPane, s.map);
    // Over the panels it covers; the panels it leaves room for are back
    // beside it.
    ::SetWindowPos(playbackPage.m_hWnd, HWND_TOP, s.page.left, s.page.top, s.page.right - s.page.left,
                   s.page.bottom - s.page.top, SWP_SHOWWINDOW);
    // The panes are arranged again for the page's new size, then the whole tree is repainted at
    // once.
    playbackPage.LayoutPanes();
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CTORQUELIANDlg::PreTranslateMessage(MSG* msg)
{
    // Keys only; the dialog manager's navigation stays off on purpose.
    return msg->message == WM_KEYDOWN && playbackPage.controlPanel.RunKey(msg->wParam);
}

void CTORQUELIANDlg::OnSysCommand(Message& m)
{
    // The system uses the low four bits of wParam, so they are masked off before comparing.
    if ((m.wParam & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal(this);
        return;
    }
    // Swallowing SC_MOVE keeps the window from moving by its caption or its system menu.
    if ((m.wParam & 0xFFF0) == SC_MOVE)
        return;  // the window stays where it is
    m.handled = false;
}

void CTORQUELIANDlg::OnPaint(Message& m)
{
    if (!::IsIconic(m_hWnd)) {
        m.handled = false;
        return;
    }
    CPaintDC dc(this);
    RECT rc = GetClientRect();
    ::DrawIcon(dc, (rc.right - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
               (rc.bottom - ::GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
}

LRESULT CTORQUELIANDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(icon);
}

void CTORQUELIANDlg::OnSize(Message& m)
{
    // The default handling runs before the panels are placed by the new size.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    LayoutPanels();
}

void CTORQUELIANDlg::OnSnapshot()
{
    playbackPage.controlPanel.CaptureSnapshot();
}

void CTORQUELIANDlg::OnCutToAvi()
{
    playbackPage.CutSelectedPaneToAvi();
}

void CTORQUELIANDlg::OnCtlColor(Message& m)
{
    // The default's result is dropped, so every static control and message box gets the black
    // brush.
    DefWindowProc(m.id, m.wParam, m.lParam);
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(backgroundBrush));
}

void CTORQUELIANDlg::OnDrawItem(Message& m)
{
    if (auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam))
        ::SetTextColor(item->hDC, RGB(255, 255, 255));
    m.handled = false;  // then the default owner drawing
}

void CTORQUELIANDlg::OnTimer(Message& m)
{
    if (m.wParam != kStartupLanguageTimer) {
        m.handled = false;
        return;
    }
    ApplyStartupLanguage();
    // Killing the timer after its first tick makes it fire once.
    KillTimer(kStartupLanguageTimer);
}
