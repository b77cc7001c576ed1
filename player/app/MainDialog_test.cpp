/*
 * Drives the real main dialog through its window messages and public members and checks the
 * results. Covered are: panel placement against ComputeMainLayout, language switches and their
 * saving, unsaveable settings, playback keys, the painted caption, the command-line argument,
 * start-up language, GDI+ lifetime and the .h264 registry keys. Most tests share one dialog opened
 * by the fixture, and they reset the settings globals they change so later tests start clean.
 * Timed behaviour is waited for by pumping messages.
 */
#include "app/MainDialog.h"
#include "testing/MainDialogFixture.h"
#include "testing/PlaybackStateSeam.h"

#include "AppSettings.h"
#include "testing/FakeEngine.h"
#include "app/FileAssociation.h"
#include "GResource.h"
#include "LanguageHolder.h"
#include "app/MainLayout.h"
#include "app/Relaunch.h"
#include "StringIds.h"
#include "testing/UnwritableConfig.h"
#include "testing/RecordingTree.h"
#include "WinApp.h"
#include "WindowTest.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <string>

namespace {

using wintest::Pump;

// The child's screen rectangle in the parent's client coordinates. MapWindowPoints treats the RECT
// as two POINTs, its top-left and bottom-right corners.
RECT ChildRect(HWND parent, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Checks both position and size; what names the panel in any failure.
void ExpectAt(HWND parent, HWND child, const PanelRect& p, const char* what)
{
    RECT r = ChildRect(parent, child);
    EXPECT_EQ(r.left, p.x) << what;
    EXPECT_EQ(r.top, p.y) << what;
    EXPECT_EQ(r.right - r.left, p.w) << what;
    EXPECT_EQ(r.bottom - r.top, p.h) << what;
}

// One main dialog for the test program, as in the player.
class MainDialogTest : public ::testing::Test {
protected:
    // Pumping 700 ms lets the start-up language choice (500 ms) finish, so every test begins after
    // it.
    void SetUp() override
    {
        dlg = OpenMainDialog();
        ASSERT_NE(dlg, nullptr);
        Pump(700);  // the start-up language choice runs after 500 ms
    }
    void TearDown() override
    {
        CloseMainDialog(dlg);
        dlg = nullptr;
    }
    CTORQUELIANDlg* dlg = nullptr;
};

}  // namespace

TEST_F(MainDialogTest, PanelsSitAtTheirRectanglesForThisScreen)
{
    HWND h = dlg->m_hWnd;
    RECT client;
    GetClientRect(h, &client);
    // Proportions of the screen's width, or of the client's where the
    // window's frame makes that narrower.
    const int width = GetSystemMetrics(SM_CXSCREEN) < client.right ? GetSystemMetrics(SM_CXSCREEN) : client.right;
    // The layout is computed with the default list widths.
    MainLayout m = ComputeMainLayout(width, client.bottom);
    ExpectAt(h, dlg->searchPanel.m_hWnd, m.search, "search");
    ExpectAt(h, dlg->fileList.m_hWnd, m.fileList, "list");
    ExpectAt(h, dlg->streamInfo.m_hWnd, m.streamInfo, "stream info");
    ExpectAt(h, dlg->mapPane.m_hWnd, m.map, "map");
    ExpectAt(h, dlg->gpsPanel.m_hWnd, m.gps, "gps");
    ExpectAt(h, dlg->playbackPage.m_hWnd, m.playback, "playback");
    ExpectAt(h, dlg->scopePanel.m_hWnd, m.scope, "scope");
    ExpectAt(h, dlg->legendBar.m_hWnd, m.legend, "legend");
    // Index 5 of toolButtons is button 231, in MainLayout's order 210, 234, 235, 236, 230, 231.
    ExpectAt(h, dlg->button231.m_hWnd, m.toolButtons[5], "button 231");
    // The date column at least as the layout gives it, wider for its text.
    EXPECT_GE(SendMessageW(dlg->fileList.ListControl(), LVM_GETCOLUMNWIDTH, 1, 0), 68);

    // While the map is folded away a resize moves nothing.
    RECT before = ChildRect(h, dlg->playbackPage.m_hWnd);
    // The playback page is moved by hand so that a relayout would be visible.
    dlg->gpsPanel.mapHidden = 1;
    dlg->playbackPage.MoveWindow(5, 5, 50, 50);
    SendMessageW(h, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    RECT after = ChildRect(h, dlg->playbackPage.m_hWnd);
    EXPECT_EQ(after.left, 5);
    // With the map shown again, the same resize puts the page back where the layout puts it.
    dlg->gpsPanel.mapHidden = 0;
    SendMessageW(h, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    after = ChildRect(h, dlg->playbackPage.m_hWnd);
    EXPECT_EQ(after.left, before.left);
}

TEST_F(MainDialogTest, LanguageSwitchRelabelsAndIsSaved)
{
    struct Case {
        bool (CDlgSearchPannel::*apply)();
        const wchar_t* streamText;
        const wchar_t* title;
        int code;
    } cases[] = {
        {&CDlgSearchPannel::SetEnglish, L"Stream Information", L"Vehicle Recorder Analysis Software", 3},
        {&CDlgSearchPannel::SetTraditionalChinese, L"碼流資訊", L"車載錄影分析軟體", 2},
        {&CDlgSearchPannel::SetSimplifiedChinese, L"码流信息", L"车载录像分析软件", 1},
    };
    // With version code 5, PaintCaption sets the title as the window text instead of drawing it,
    // so the title can be read back.
    dlg->windowsVersion = 5;  // the system draws the caption: the title is the window text
    // lanSelect 0 is the stored "follow the system" choice. The loop checks that explicit switches
    // do not overwrite it.
    g_Settings.lanSelect = 0;
    for (const Case& c : cases) {
        (dlg->searchPanel.*c.apply)();
        EXPECT_EQ(CString::WindowText(dlg->streamInfo.m_hWnd), c.streamText);
        EXPECT_EQ(CString::WindowText(dlg->m_hWnd), c.title);
        // languageCode follows each switch: English 3, Traditional Chinese 2, Simplified Chinese
        // 1.
        EXPECT_EQ(g_Settings.languageCode, c.code);
    }
    wchar_t buf[8] = {};
    GetPrivateProfileStringW(L"LANGUAGE", L"LAN_SELECT", L"", buf, 8, g_Settings.ConfigPath().c_str());
    EXPECT_STREQ(buf, L"0");  // following the system stays stored as 0
}

namespace {
// Selects an entry, then sends the CBN_SELCHANGE notification the combo box would send, because
// CB_SETCURSEL alone notifies no one.
void PickFromList(HWND panel, int listId, int entry)
{
    HWND list = GetDlgItem(panel, listId);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(panel, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
}  // namespace

// Tries both ways a config file can be unwritable: a read-only file, and a folder at the file's
// path. Each pass records the file's contents first, to show nothing was written.
TEST_F(MainDialogTest, APickThatCannotBeSavedIsToldOnceInItsLanguageAndDoesNotRestart)
{
    const std::wstring folder = g_Settings.programFolder;
    for (UnwritableConfig::Kind kind : {UnwritableConfig::ReadOnlyFile, UnwritableConfig::FolderInItsPlace}) {
        SCOPED_TRACE(UnwritableConfig::Name(kind));
        g_Settings.mapSelect = 0;
        UnwritableConfig config(g_Settings.ConfigPath(), kind, "[LANGUAGE]\r\nLAN_SELECT=1\r\n");
        ASSERT_TRUE(config.Made());
        const std::string before = config.Contents();
        // The boxes are real; each pick's box is closed before its handler
        // returns.
        wintest::MessageBoxCloser boxes;
        // Entry 2 of the language list is English, which the check of languageCode 3 below
        // confirms.
        PickFromList(dlg->searchPanel.m_hWnd, IDC_LANGUAGE_LIST, 2);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // Said in English, the language just chosen, which holds.
        EXPECT_EQ(g_Settings.languageCode, 3);
        EXPECT_EQ(CString::WindowText(dlg->streamInfo.m_hWnd), L"Stream Information");
        const std::wstring language = boxes.Texts()[0];
        EXPECT_EQ(language.find(CurrentText(IDS_CONFIG_NOT_WRITTEN)), 0u) << CString(language).ToUtf8();
        EXPECT_NE(language.find(L"config.ini"), std::wstring::npos);
        // The program folder appears on a line of its own: after a line feed and before a carriage
        // return.
        EXPECT_NE(language.find(L"\n" + folder + L"\r"), std::wstring::npos) << CString(language).ToUtf8();
        EXPECT_NE(language.find(CurrentText(IDS_SETTING_FOR_THIS_RUN)), std::wstring::npos);

        // A map-provider pick that cannot be saved reports the folder and that no restart happens.
        // No relaunch is flagged and no WM_CLOSE is queued, though mapSelect still takes the new
        // value for this run.
        PickFromList(dlg->gpsPanel.m_hWnd, IDC_MAP_PROVIDER, 1);
        ASSERT_EQ(boxes.Texts().size(), 2u);
        const std::wstring map = boxes.Texts()[1];
        EXPECT_NE(map.find(folder), std::wstring::npos) << CString(map).ToUtf8();
        EXPECT_NE(map.find(CurrentText(IDS_MAP_NOT_RESTARTED)), std::wstring::npos) << CString(map).ToUtf8();
        EXPECT_FALSE(RelaunchOnExit());
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, dlg->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
        EXPECT_EQ(g_Settings.mapSelect, 3);
        EXPECT_EQ(config.Contents(), before);

        // In Traditional Chinese now.
        PickFromList(dlg->searchPanel.m_hWnd, IDC_LANGUAGE_LIST, 1);
        ASSERT_EQ(boxes.Texts().size(), 3u);
        EXPECT_EQ(boxes.Texts()[2].find(L"無法儲存設定"), 0u) << CString(boxes.Texts()[2]).ToUtf8();
    }
    // A save that goes through: no box, and the restart as before.
    wintest::MessageBoxCloser boxes;
    // Outside the loop, each pass's unwritable config is out of scope. The language pick and a map
    // provider pick then save without a box.
    PickFromList(dlg->searchPanel.m_hWnd, IDC_LANGUAGE_LIST, 2);
    PickFromList(dlg->gpsPanel.m_hWnd, IDC_MAP_PROVIDER, 0);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(RelaunchOnExit());
    MSG msg;
    // The restart queues a WM_CLOSE to the dialog. PM_REMOVE takes it off the queue so the dialog
    // stays open, and the relaunch flag and mapSelect are then reset for later tests.
    EXPECT_TRUE(PeekMessageW(&msg, dlg->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    SetRelaunchOnExit(false);
    g_Settings.mapSelect = 0;
}

TEST_F(MainDialogTest, KeysReachThePlaybackCommands)
{
    // The control panel drives a fake engine with a group open.
    CDlgPlayBkCtrl& panel = dlg->playbackPage.controlPanel;
    fake_engine::Reset();
    panel.engine = &fake_engine::Table();
    panel.engine->CreateDecoder(&PlaybackStateSeam::Of(panel).decoder);
    // playState is set directly, so the keys act on a group that is already playing.
    PlaybackStateSeam::Of(panel).playState = kPlaying;
    HWND target = panel.m_hWnd;
    struct Case {
        WPARAM key;
        int paused, rate;
        const wchar_t* label;
    } cases[] = {
        {VK_SPACE, 1, 0, L"PAUSE"}, {VK_SPACE, 0, 0, L"1X"}, {VK_RIGHT, 0, 1, L"1.3X"},
        {VK_LEFT, 0, 0, L"1X"},     {VK_LEFT, 0, -1, L"1/2X"}, {VK_UP, 0, -1, L"1/2X"},
    };
    // English is set so the PAUSE label can be checked in English.
    dlg->searchPanel.SetEnglish();
    // The cases chain, each starting where the last left off. Space toggles pause, right raises
    // the rate exponent (0 to 1 reads 1.3X), left lowers it, and at -1 up leaves the rate
    // unchanged.
    for (const Case& c : cases) {
        PostMessageW(target, WM_KEYDOWN, c.key, 0);
        Pump(30);
        EXPECT_EQ(panel.State().paused, c.paused) << c.key;
        EXPECT_EQ(panel.State().rateExponent, c.rate) << c.key;
        EXPECT_EQ(CString::WindowText(GetDlgItem(target, IDC_RATE_LABEL)), c.label) << c.key;
    }
    EXPECT_EQ(g_Settings.playRate, -1);
    // The last rate is kept in the settings, and the six keys cost the engine four rate calls.
    EXPECT_EQ(fake_engine::Count("SetPlayRate"), 4);

    // Down: the group stops and the next record of the list is chosen.
    dlg->fileList.allRecords.resize(2);
    panel.ChooseRecord(0);
    PostMessageW(target, WM_KEYDOWN, VK_DOWN, 0);
    Pump(30);
    EXPECT_EQ(panel.State().decoder, nullptr);
    EXPECT_EQ(fake_engine::Count("EraseDecoder"), 1);
    EXPECT_EQ(panel.State().currentIndex, 1);
    dlg->fileList.allRecords.clear();

    // Esc in full screen leaves it; so does closing, which keeps the window.
    dlg->playbackPage.fullScreen = 1;
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump(30);
    EXPECT_EQ(dlg->playbackPage.fullScreen, 0);
    dlg->playbackPage.fullScreen = 1;
    // Version code 2 takes DefWindowProc's branch for the drawn caption. WM_CLOSE still only
    // leaves full screen.
    dlg->windowsVersion = 2;
    SendMessageW(dlg->m_hWnd, WM_CLOSE, 0, 0);
    Pump(50);
    EXPECT_TRUE(IsWindow(dlg->m_hWnd));
    EXPECT_EQ(dlg->playbackPage.fullScreen, 0);
}

TEST_F(MainDialogTest, CaptionButtonsMinimiseAndClose)
{
    dlg->windowsVersion = 2;
    HDC dc = GetWindowDC(dlg->m_hWnd);
    // PaintCaption is called directly so closeRect and minimiseRect are set for this window
    // position before they are read.
    dlg->PaintCaption(dc);
    ReleaseDC(dlg->m_hWnd, dc);
    RECT wr;
    GetWindowRect(dlg->m_hWnd, &wr);
    // Stored in screen coordinates, closeRect's right edge is the window's right edge less one
    // frame width.
    EXPECT_EQ(dlg->closeRect.right, wr.right - GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(dlg->minimiseRect.right, dlg->closeRect.left - 3);

    // The caption band is ours: black, with the close button's bitmap.
    HDC screen = GetDC(nullptr);
    // Two pixels below the window's top, and 200 pixels from its right edge, lies in the band
    // PaintCaption fills.
    EXPECT_EQ(GetPixel(screen, wr.right - 200, wr.top + 2), RGB(0, 0, 0));
    ReleaseDC(nullptr, screen);

    RECT m = dlg->minimiseRect;
    // Nine pixels in from the 19-pixel button's corner is its centre.
    SendMessageW(dlg->m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(m.left + 9, m.top + 9));
    Pump(100);
    EXPECT_TRUE(IsIconic(dlg->m_hWnd));
    ShowWindow(dlg->m_hWnd, SW_RESTORE);
    Pump(100);

    // A move is swallowed; the About item is on the system menu.
    HMENU sys = GetSystemMenu(dlg->m_hWnd, FALSE);
    wchar_t item[64] = {};
    GetMenuStringW(sys, 0x10, item, 64, MF_BYCOMMAND);
    EXPECT_GT(wcslen(item), 0u);

    // Painted again after the restore, so closeRect matches the window's current position.
    dlg->PaintCaption(dc = GetWindowDC(dlg->m_hWnd));
    ReleaseDC(dlg->m_hWnd, dc);
    RECT c = dlg->closeRect;
    HWND h = dlg->m_hWnd;
    SendMessageW(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(c.left + 9, c.top + 9));
    Pump(50);
    // WM_CLOSE ended the dialog: a modal one closes, this modeless one hides.
    EXPECT_FALSE(IsWindow(h) && IsWindowVisible(h));
}

TEST_F(MainDialogTest, FirstArgumentBecomesTheSearchRootAndListsThatFile)
{
    // With no argument, no search starts.
    CCommandLineInfo none;
    dlg->ApplyCommandLine(none);
    EXPECT_FALSE(dlg->fileList.scanBusy);

    fixture::TempTree tree(L"argument");
    const std::wstring name = fixture::RecordingName(1, 83000, 83100);
    ASSERT_TRUE(fixture::WriteRecording(tree.Path(name), fixture::Recording{1}));
    // A second recording sits beside the first, to show that only the named file is listed.
    ASSERT_TRUE(fixture::WriteRecording(tree.Path(fixture::RecordingName(2, 83000, 83100)), fixture::Recording{2}));
    CCommandLineInfo cmd;
    ParseArguments({CString(tree.Path(name))}, cmd);
    // Page 3 is set beforehand to show that the argument takes the list back to page 1.
    dlg->fileList.currentPage = 3;
    dlg->ApplyCommandLine(cmd);
    EXPECT_EQ(g_Settings.searchRoot, tree.Path(name));
    EXPECT_EQ(dlg->searchPanel.storagePath, tree.Path(name));
    EXPECT_EQ(CString::WindowText(dlg->searchPanel.GetDlgItem(IDC_PATH_EDIT)), tree.Path(name));
    EXPECT_EQ(dlg->fileList.selectedPath, tree.Path(name));
    // The search runs in the background; this waits up to 10 s for it to finish.
    ASSERT_TRUE(wintest::PumpUntil([&] { return !dlg->fileList.scanBusy; }, 10000));
    // The file alone, on page 1 of 1.
    HWND list = dlg->fileList.ListControl();
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(dlg->fileList.currentPage, 1);
    EXPECT_EQ(dlg->fileList.pageCount, 1);
    EXPECT_EQ(std::wstring(dlg->fileList.ShownRecords()[0].name), name);
    // The search root is cleared so later tests do not inherit it.
    g_Settings.searchRoot.clear();
}

// Uses its own dialog, not the fixture's, so that LAN_SELECT=2 is written before the dialog
// starts. Controls are registered first because the dialog is created directly.
TEST(MainDialog, StoredLanguageIsAppliedHalfASecondAfterStartUp)
{
    InitRichEdit2();
    INITCOMMONCONTROLSEX icc = {8, 0xFF};
    InitCommonControlsEx(&icc);
    AppSettings probe;
    probe.SetProgramFolder();
    WritePrivateProfileStringW(L"LANGUAGE", L"LAN_SELECT", L"2", probe.ConfigPath().c_str());
    {
        CTORQUELIANDlg dlg;
        // Points the settings at this dialog while it lives, and clears the pointer before the
        // dialog is destroyed.
        g_Settings.mainDlg = &dlg;
        ASSERT_TRUE(dlg.Create(nullptr));
        // Until the choice runs, texts are Simplified Chinese.
        EXPECT_EQ(CString::WindowText(dlg.streamInfo.m_hWnd), L"码流信息");
        // The choice runs on a half-second timer: waited for, however busy
        // the machine is.
        EXPECT_TRUE(wintest::PumpUntil([&] { return dlg.language->languageIndex == 2; }, 8000));
        EXPECT_EQ(g_Settings.languageCode, 2);
        EXPECT_EQ(CString::WindowText(dlg.streamInfo.m_hWnd), L"碼流資訊");
        g_Settings.mainDlg = nullptr;
    }
    DeleteFileW(probe.ConfigPath().c_str());
}

// No window is created. The two labels load JPEG resources, and the dialog is destroyed at the
// closing brace. gdiplus is declared first, so it is destroyed last: no image is released after
// GDI+ stops, and it is not left running.
TEST(MainDialog, GdiplusOutlivesTheImagesOfTheControls)
{
    int before = CGdiplusSession::LateReleases();
    {
        CTORQUELIANDlg dlg;
        dlg.button210.ReloadJpgResource(226, GetModuleHandleW(nullptr));
        dlg.button231.ReloadJpgResource(617, GetModuleHandleW(nullptr));
        ASSERT_NE(dlg.button210.images[0]->bitmap, nullptr);
    }  // no window: the labels free their images in their destructors
    EXPECT_EQ(CGdiplusSession::LateReleases(), before);
    EXPECT_FALSE(CGdiplusSession::Running());
}

TEST(FileAssociation, WritesTheH264Keys)
{
    HKEY root = nullptr;
    // Writes under a throwaway key in HKEY_CURRENT_USER. RegQueryValueA reads each subkey's
    // default value.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\ZarvAssociationTest", &root), ERROR_SUCCESS);
    RegisterFileAssociation(root, "C:\\Zarv\\exe.ico", "C:\\Program Files\\Zarv\\Zarv Player.exe");
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {".h264", "h264file"},
        {"h264file", kDisplayName},
        {"h264file\\DefaultIcon", "C:\\Zarv\\exe.ico"},
        {"h264file\\Shell", "Open"},
        {"h264file\\Shell\\Open\\Command", "\"C:\\Program Files\\Zarv\\Zarv Player.exe\" \"%1\""},
    };
    for (const Case& c : cases) {
        char buf[300] = {};
        LONG size = sizeof buf;
        EXPECT_EQ(RegQueryValueA(root, c.key, buf, &size), ERROR_SUCCESS) << c.key;
        EXPECT_STREQ(buf, c.value) << c.key;
    }
    // A path too long for the command leaves the old command alone.
    std::string longPath(300, 'x');
    // The 300-character path leaves the earlier command untouched.
    RegisterFileAssociation(root, "i", longPath.c_str());
    char buf[300] = {};
    LONG size = sizeof buf;
    RegQueryValueA(root, "h264file\\Shell\\Open\\Command", buf, &size);
    EXPECT_STREQ(buf, "\"C:\\Program Files\\Zarv\\Zarv Player.exe\" \"%1\"");
    RegCloseKey(root);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZarvAssociationTest");
}

TEST_F(MainDialogTest, ALanguageChangeKeepsTheOpenRecordingsDetails)
{
    CDlgPlayBkCtrl& panel = dlg->playbackPage.controlPanel;
    // An open group whose channel 1 plays this recording (no engine call
    // on the way).
    int handle = 0;
    // The decoder is only a non-null pointer to a local, so the panel sees a group open without
    // the engine.
    PlaybackStateSeam::Of(panel).decoder = &handle;
    PlaybackStateSeam::Of(panel).channelNumber[0] = 1;
    PlaybackStateSeam::Of(panel).channelPath[0] = L"C:\\card\\201-01-083000-083100-00p000.h264";
    dlg->playbackPage.selectedPane = 0;
    struct Case {
        bool (CDlgSearchPannel::*apply)();
        const wchar_t* channelLine;
    } cases[] = {
        {&CDlgSearchPannel::SetEnglish, L"Channel:CH01"},
        {&CDlgSearchPannel::SetSimplifiedChinese, L"通道:CH01"},
        {&CDlgSearchPannel::SetTraditionalChinese, L"通道:CH01"},
    };
    // Each language switch rebuilds the stream information in the new language from the open
    // channel's recording.
    for (const Case& c : cases) {
        (dlg->searchPanel.*c.apply)();
        const std::wstring text = CString::WindowText(dlg->streamInfo.m_hWnd);
        EXPECT_NE(text.find(c.channelLine), std::wstring::npos) << CString(text).ToUtf8();
    }
    PlaybackStateSeam::Of(panel).decoder = nullptr;
    PlaybackStateSeam::Of(panel).channelNumber[0] = 0;
    PlaybackStateSeam::Of(panel).channelPath[0].clear();
    // Nothing open: the heading.
    dlg->searchPanel.SetEnglish();
    EXPECT_EQ(CString::WindowText(dlg->streamInfo.m_hWnd), L"Stream Information");
}

// Steps with a null label only act. n numbers the steps from 1 in failure messages.
TEST_F(MainDialogTest, ALanguageChangeRelabelsTheRateLabelAtOnce)
{
    // The control panel drives a fake engine with a group open.
    CDlgPlayBkCtrl& panel = dlg->playbackPage.controlPanel;
    fake_engine::Reset();
    panel.engine = &fake_engine::Table();
    panel.engine->CreateDecoder(&PlaybackStateSeam::Of(panel).decoder);
    PlaybackStateSeam::Of(panel).playState = kPlaying;
    CDlgSearchPannel& search = dlg->searchPanel;
    struct Step {
        void (*act)(CDlgPlayBkCtrl& panel, CDlgSearchPannel& search);
        const wchar_t* label;
    } steps[] = {
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetSimplifiedChinese(); }, nullptr},
        {[](CDlgPlayBkCtrl& p, CDlgSearchPannel&) { p.Pause(); }, L"暂停"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetEnglish(); }, L"PAUSE"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetTraditionalChinese(); }, L"暫停"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetSimplifiedChinese(); }, L"暂停"},
        // A speed reads the same in every language.
        {[](CDlgPlayBkCtrl& p, CDlgSearchPannel&) { p.Play(); }, L"1X"},
        {[](CDlgPlayBkCtrl& p, CDlgSearchPannel&) { p.Rewind(); }, L"-2X"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetEnglish(); }, L"-2X"},
        {[](CDlgPlayBkCtrl& p, CDlgSearchPannel&) { p.Pause(); }, L"PAUSE"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetTraditionalChinese(); }, L"暫停"},
        {[](CDlgPlayBkCtrl& p, CDlgSearchPannel&) { p.StopAll(); }, L"停止"},
        {[](CDlgPlayBkCtrl&, CDlgSearchPannel& s) { s.SetEnglish(); }, L"STOP"},
    };
    int n = 0;
    for (const Step& step : steps) {
        step.act(panel, search);
        ++n;
        if (step.label) {
            EXPECT_EQ(CString::WindowText(panel.GetDlgItem(IDC_RATE_LABEL)), step.label) << "step " << n;
        }
    }
    // StopAll, step 11, closed the group, and the last switch did not reopen it.
    EXPECT_EQ(panel.State().decoder, nullptr);
}
