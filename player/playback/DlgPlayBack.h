// The playback page in the middle of the main dialog: eight video panes in
// 1, 4, 9 or 16 cells and, along its bottom, the playback control panel.
// It starts playing the record chosen in the recording list (the control
// panel matches and opens the group), tracks the selected pane, shows its
// stream information in the main window and owns the full-screen state:
// full screen is entered and left here, and so is the side-panel switch.
//
// The page answers its control panel's and its panes' callbacks itself;
// what it needs from the window around it, it asks through `callbacks`.
#pragma once

#include "playback/DlgPlayBkCtrl.h"
#include "playback/DlgVideo.h"
#include "playback/PaneLayout.h"
#include "resource.h"

#include <functional>
#include <string>

class LanguageHolder;

// What the page needs from the window that holds it, set before the page's
// window is created; each is called where the page used to reach that
// window. One that is not set does nothing (or answers none).
struct PlaybackPageHostCallbacks {
    // The stream-information box shows text.
    std::function<void(const std::wstring& text)> showStreamInfo;
    // The page placed, and the other panels shown or hidden, for the
    // page's full-screen flag, the bar's side-panel switch and the map
    // switch as they stand now. Without it the page places itself.
    std::function<void()> applyScreenLayout;
    // The scope panel's charts emptied (a recording starts).
    std::function<void()> clearCharts;
};

class CDlgPlayBack : public CDialog {
    DECLARE_MESSAGE_TABLE()

public:
    CDlgPlayBack();
    // The window goes first: its destruction stops the engine, which the
    // members below still serve.
    ~CDlgPlayBack() override;

    int paneCount = 9;
    int previousPaneCount = 1;
    CDlgVideo panes[kPaneCount];
    CDlgPlayBkCtrl controlPanel;
    int selectedPane = 0;
    LanguageHolder* language = nullptr;
    WINDOWPLACEMENT savedPlacement = {};
    int fullScreen = 0;
    RECT fullScreenRect = {};

    PlaybackPageHostCallbacks callbacks;

    // Plays the record the recording list chose, with its channel group.
    void PlaySelectedFile();
    // The highest channel number to lay out for the file at path: the
    // selected pane's, or that of a recording file of its folder.
    int FindChannelFiles(const std::wstring& path) const;
    void OpenFileGroup(int highest);
    void LayoutPanes();
    // paneCount = n, laid out (the bar's split buttons).
    void SetPaneCount(int n);
    // The selected pane's stream information into the main window's box.
    void UpdatePaneInfo();
    // Full screen: the page over the main window's client area (the part
    // on screen), the other panels hidden. Nothing when already in it.
    void EnterFullScreen();
    void LeaveFullScreen();
    // The side panels hidden with the page over their room, or back; the
    // switch's state is kept in the control panel.
    void ToggleSidePanels();
    // "Cut and Turn to AVI" through the selected pane's own command.
    void CutSelectedPaneToAvi();

    // What the pane's cut to AVI takes: the file it plays, with the times
    // of its own recording; false when it plays none.
    bool CutSourceOf(int pane, AviSource& out) const;

protected:
    BOOL OnInitDialog() override;

private:
    void OnPaneClicked(Message& m);
    void OnPaneDoubleClicked(Message& m);
    void OnPanelEvent(Message& m);
    void OnSize(Message& m);
    void OnGetMinMaxInfo(Message& m);
    void OnPaint();
    void OnDestroy(Message& m);
};
