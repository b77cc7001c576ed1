/*
 * Joins the main dialog's panels by filling their callback members with lambdas that call into the
 * dialog or its other panels. WirePanels runs the per-panel wirings, ending with the control
 * panel's two sets, for the file list and for the vehicle display. Every lambda keeps references
 * to members of the same dialog, so each is valid only while that dialog lives.
 */
#include "app/PanelWiring.h"

#include "LanguageHolder.h"
#include "app/AboutDlg.h"
#include "app/MainDialog.h"
#include "avi/DlgAvi.h"
#include "vehicle/ScopeDlg.h"
#include "app/Relaunch.h"
#include "app/SettingNotSaved.h"
#include "PrivateMessages.h"

namespace {

// The list's choice, play and escape go to the playback page. The list asks the page's control
// panel which paths are playing.
void WireFileList(CTORQUELIANDlg& dlg)
{
    CDlgFileList& list = dlg.fileList;
    CDlgPlayBack& page = dlg.playbackPage;
    list.callbacks.recordChosen = [&page](int index) { page.controlPanel.ChooseRecord(index); };
    list.callbacks.play = [&page] { page.PlaySelectedFile(); };
    list.callbacks.escape = [&page] {
        if (page.fullScreen)
            page.LeaveFullScreen();
    };
    list.callbacks.searchRootShown = [&dlg](const std::wstring& path) { dlg.ShowSearchRoot(path); };
    list.callbacks.playingPaths = [&page] { return page.controlPanel.PlayingPaths(); };
}

void WireSearchPanel(CTORQUELIANDlg& dlg)
{
    CDlgSearchPannel& search = dlg.searchPanel;
    CDlgFileList& list = dlg.fileList;
    CDlgPlayBack& page = dlg.playbackPage;
    // A newly chosen root sends the list back to page 1, both the requested page and the page
    // shown.
    search.callbacks.rootChosen = [&list] {
        list.currentPage = 1;
        list.shownPage = 1;
    };
    // Only sent once the page's window exists; until then, the start of a day search is dropped.
    search.callbacks.daySearchStarts = [&page] {
        if (page.m_hWnd)
            ::SendMessageW(page.m_hWnd, WM_PANEL_EVENT, PANEL_EVENT_DAY_SEARCH, 0);
    };
    // The day is passed by address. SendMessageW returns after the list has handled it, so the
    // pointer stays valid throughout.
    search.callbacks.searchDay = [&list](const SearchDate& day) {
        if (list.m_hWnd)
            ::SendMessageW(list.m_hWnd, WM_SEARCH_DAY, reinterpret_cast<WPARAM>(&day), 0);
    };
    search.callbacks.typeChosen = [&list](int type) { list.ApplyTypeFilter(type); };
    search.callbacks.languageImages = [&dlg] { dlg.LoadLanguageImages(); };
    search.callbacks.languageTexts = [&dlg] { dlg.UpdateTexts(); };
    // The false argument marks a language setting; the map-provider callback below passes true.
    search.callbacks.languageNotSaved = [&dlg] { ShowSettingNotSaved(dlg.m_hWnd, false); };
}

void WireVehiclePanels(CTORQUELIANDlg& dlg)
{
    CSpeedometer& gps = dlg.gpsPanel;
    gps.callbacks.trackColourChanged = [&dlg] { dlg.ApplyTrackColour(); };
    gps.callbacks.mapShownChanged = [&dlg] { dlg.ApplyScreenLayout(); };
    gps.callbacks.about = [&gps] {
        CDlgAbout about;
        about.DoModal(&gps);
    };
    gps.callbacks.mapProviderChosen = [] { RestartForMapProvider(g_hMainWnd); };
    gps.callbacks.gpsFixNotSaved = [&dlg] { ShowSettingNotSaved(dlg.m_hWnd, false); };
    gps.callbacks.mapProviderNotSaved = [&dlg] { ShowSettingNotSaved(dlg.m_hWnd, true); };
    dlg.mapPane.callbacks.toggleMap = [&dlg] { dlg.ToggleMap(); };
    CScopeDlg& scope = dlg.scopePanel;
    dlg.legendBar.callbacks.speedUnitChanged = [&scope] { scope.FollowSpeedUnit(); };
    dlg.legendBar.callbacks.showSpeedChart = [&scope] { scope.ShowSpeedChart(); };
    dlg.legendBar.callbacks.showAccelerationChart = [&scope] { scope.ShowAccelerationChart(); };
    // The vehicle display draws into the GPS panel and the map pane; these pointers set its
    // targets.
    dlg.vehicle.gpsPanel = &gps;
    dlg.vehicle.mapPane = &dlg.mapPane;
}

// This file's own WirePage, which WirePanels calls. It sets no file-list callback, and it clears
// charts through the dialog's scope panel.
void WirePage(CTORQUELIANDlg& dlg)
{
    CDlgPlayBack& page = dlg.playbackPage;
    if (dlg.language)
        dlg.language->playbackPage = &page;

    PlaybackPageHostCallbacks& c = page.callbacks;
    c.showStreamInfo = [&dlg](const std::wstring& text) { dlg.ShowStreamInfo(text); };
    c.applyScreenLayout = [&dlg] { dlg.ApplyScreenLayout(); };
    c.clearCharts = [&dlg] { dlg.scopePanel.ResetCharts(); };

    for (CDlgVideo& pane : page.panes)
        pane.callbacks.exportAvi = [](CWnd* owner, const std::wstring& sourcePath, const std::wstring& parseName) {
            RunAviExportDialog(owner, sourcePath, parseName);
        };
}

}  // namespace

// The page is wired first, which also points the language holder at the page.
void WirePanels(CTORQUELIANDlg& dlg)
{
    WirePage(dlg);
    WireFileList(dlg);
    WireSearchPanel(dlg);
    WireVehiclePanels(dlg);
    WireControlToList(dlg.playbackPage.controlPanel, dlg.fileList);
    WireControlToVehicle(dlg.playbackPage.controlPanel, dlg.vehicle);
}

void WireControlToList(CDlgPlayBkCtrl& control, CDlgFileList& list)
{
    PlaybackControlCallbacks& c = control.callbacks;
    // Returns a reference to the list's own vector, so the control panel reads the shown page's
    // records, not a copy.
    c.shownRecords = [&list]() -> const std::vector<FileRecord>& { return list.ShownRecords(); };
    c.recordsPerListPage = [&list] { return list.RecordsPerPage(); };
    c.selectListRow = [&list](int row, bool selected) { list.SelectRow(row, selected); };
    c.groupOpened = [&list](int index, bool straddles) { list.ShowGroupOpened(index, straddles); };
    c.highlightRows = [&list] { list.HighlightPlayingRows(); };
    c.stopChosen = [&list] { list.ForgetChosenRecord(); };
}

void WireControlToVehicle(CDlgPlayBkCtrl& control, VehicleDisplay& vehicle)
{
    PlaybackControlCallbacks& c = control.callbacks;
    // Passes resyncPosition through to VehicleDisplay::Show to be set there.
    c.infoFrame = [&vehicle](const uint8_t* data, size_t length, int& resyncPosition) {
        return vehicle.Show(data, length, resyncPosition);
    };
    c.mapTick = [&vehicle] { return vehicle.PlaceOnMap(); };
    c.groupClosed = [&vehicle] { vehicle.Stop(); };
    c.groupOpening = [&vehicle] { vehicle.ClearForNewGroup(); };
}
