// The playback control panel along the bottom of the playback page.
//
// Its engine-driving half turns the record chosen in the recording list
// into a recording group of up to eight channel files (slot k plays
// channel number k + 1 in pane k), opens them into one engine handle and
// plays, pauses, changes the rate, plays backwards, seeks, steps single
// frames, follows the play position, moves on when the channels end, steps
// to the previous or next recording, and stops. Engine callbacks arrive as
// posted messages (EngineCallbacks.h). Stopping waits for the engine's play
// threads, then drops the reports they queued before they ended: a report
// never reaches a later group.
// The decisions are plain functions over the panel's state
// (PlaybackState.h): the opening plan (GroupOpening.h), the steps of a
// seek, an end, a close or a previous/next step (PlaybackSteps.h) and the
// rate commands (PlayRates.h); ControlEngine.cpp makes them on the engine.
//
// Its visible half, in ControlBar.cpp, is the control bar: the position
// and volume sliders, the bitmap buttons with their tool tips, the image
// labels for pane splits, snapshot, cut to AVI and sound, the rate and
// time labels, laid out for the panel's width (ControlBarLayout.h); the
// keys; the sound switch and volume; the full-screen and side-panel
// buttons; the snapshot of the playing channels with its notice
// (SnapshotFiles.h, CDlgDelayNotiFy).
//
// The panel knows nothing of the page it sits in: what it needs of the
// page it asks through pageCallbacks, which the page sets.
#pragma once

#include "Dialog.h"
#include "playback/DlgDelayNotiFy.h"
#include "playback/EngineApi.h"
#include "playback/EngineCallbacks.h"
#include "playback/PlaybackGroup.h"
#include "playback/PlaybackState.h"
#include "ExStatic.h"
#include "recordings/FileRecord.h"
#include "Gdi.h"
#include "ImageButton.h"
#include "playback/PlayRates.h"
#include "ProSliderCtrl.h"
#include "SliderCtrl.h"
#include "resource.h"

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

struct OpenPlan;
struct PlaybackStep;
struct StepList;
class LanguageHolder;

// What the control needs from the recording list and the vehicle display,
// set by the control's owner. Each is called where the control needs it,
// at once; an empty one is skipped (or answers as no list would).
struct PlaybackControlCallbacks {
    // The records the list shows; record indices index these.
    std::function<const std::vector<FileRecord>&()> shownRecords;
    // How many records a page of the list shows.
    std::function<int()> recordsPerListPage;
    // Marks row (-1: every row) of the list as selected or not.
    std::function<void(int row, bool selected)> selectListRow;
    // A group opened (or was tried) from the record at index (-1: none);
    // straddles: its rows cross the end of a page of the list.
    std::function<void(int index, bool straddles)> groupOpened;
    // The playing group's rows are marked again.
    std::function<void()> highlightRows;
    // The stop button: the list forgets the record chosen.
    std::function<void()> stopChosen;
    // One information frame of the playing group; true when it was shown.
    std::function<bool(const uint8_t* data, size_t length, int& resyncPosition)> infoFrame;
    // The map timer's tick: true once the vehicle and the track are on the
    // map (the timer then stops).
    std::function<bool()> mapTick;
    // The group stopped: the map and the GPS panel start afresh.
    std::function<void()> groupClosed;
    // Another group is about to open (the one before is closed): nothing
    // of the group before stays on show.
    std::function<void()> groupOpening;
};

// What the control needs from the page it sits in, set by the page before
// the control's window is created. Each is called, synchronously, where
// the control used to call the page; one that is not set does nothing (or
// answers none, 0, false).
struct PlaybackPageCallbacks {
    // Plays the record the list chose (Play with nothing open, the
    // previous/next steps).
    std::function<void()> playSelectedFile;
    // The selected pane, whose channel's sound plays.
    std::function<int()> selectedPane;
    // The window the engine draws pane's channel into (pane 0..7).
    std::function<HWND(int pane)> paneWindow;
    // Every pane's picture cleared (the group closed).
    std::function<void()> repaintPanes;
    // The selected pane's stream information shown again.
    std::function<void()> updatePaneInfo;

    // The bar's buttons and keys.
    std::function<void(int count)> setPaneCount;  // 1, 4, 9 or 16 cells
    std::function<void()> cutSelectedPaneToAvi;
    std::function<bool()> fullScreen;  // whether the page is full screen
    std::function<void()> enterFullScreen;
    std::function<void()> leaveFullScreen;
    std::function<void()> toggleSidePanels;
};

struct PlaybackStateSeam;

// The playback state is a private base: the control alone writes it, the
// others read it through State().
class CDlgPlayBkCtrl : public CDialog, private PlaybackState {
    DECLARE_MESSAGE_TABLE()
    // Test fixtures standing in for the engine set its facts through it.
    friend struct PlaybackStateSeam;

public:
    using PlaybackState::kSlots;

    CDlgPlayBkCtrl();
    ~CDlgPlayBkCtrl() override;

    // The playback facts, for those that only read them.
    const PlaybackState& State() const { return *this; }

    // The language the panel speaks (null: the settings' own); set by its
    // owner before the window is created.
    void SetLanguage(LanguageHolder* language) { m_language = language; }

    // Callbacks: what the control needs from the rest of the player
    PlaybackControlCallbacks callbacks;

    // What the panel asks of its page, and the engine it drives; both set
    // before the window is created.
    PlaybackPageCallbacks pageCallbacks;
    const EngineApi* engine = &OstrivelEngine();

    // Where the engine's reports go, with the number of the group they
    // belong to.
    ReportSink reports;

    // The control bar's state and controls that others look at.
    static const int kButtonCount = 10;
    static const int kCaptionCount = 6;
    unsigned short volume = 0xFFFF;
    int sidePanelHidden = 0;
    CDlgDelayNotiFy notice;
    CProSliderCtrl positionSlider;
    CSliderCtrl volumeSlider;

    // Called after each information frame the panel took (tests make the
    // panel slow with it).
    std::function<void()> frameShownHook;

    // The record the list chose: the one OpenSelection opens next.
    void ChooseRecord(int index) { currentIndex = index; }
    // Opens the group of the record at currentIndex (or the one remembered
    // for a previous/next step) and plays it.
    void OpenSelection();
    // The record OpenSelection will open: applies a pending restore, then
    // skips short records forwards. -1 when there is none.
    int ResolveSelection();
    void Play();
    void Pause();
    void Faster();
    void Slower();
    void Rewind();
    void PreviousFile();
    void NextFile();
    void StopAll();
    // The playback command of a WM_KEYDOWN key (MainKeys.h), run: Space,
    // the arrows, Escape; false for a key that is not ours.
    bool RunKey(WPARAM key);
    // StopAll for another group that opens at once: the rate label is left
    // to that group.
    void StopBeforeAnotherGroup();
    // The volume slider shows `volume`, which the engine plays at (0 with
    // the sound off).
    void ApplyVolume();
    // A BMP file of the picture of every playing channel among slots 0-3,
    // beside its recording; the notice lists each file saved or not.
    void CaptureSnapshot();
    // The buttons' tool tips and the rate label's PAUSE or STOP in the
    // current language (a language change).
    void RelabelButtons();
    // Full screen: the page over the main window, the other panels hidden
    // (the page's work).
    void EnterFullScreen();
    // The side panels hidden with the page over their room, or back (the
    // page's work; it keeps the switch's state here).
    void ToggleSidePanels();
    // The side-panel switch's state as the page changed it: shown, or
    // hidden with the page's placement before and its rectangle now.
    void RecordSidePanelsShown();
    void RecordSidePanelsHidden(const WINDOWPLACEMENT& pagePlacement, const RECT& pageRect);
    void ToggleSound();
    // The channel of pane plays its sound, at the volume the bar shows (a
    // pane clicked); nothing while no group is open.
    void PlaySoundOf(int pane);
    // A group is about to open: counted as playing, with what played
    // stopped (StopBeforeAnotherGroup).
    void BeginOpening();

    // The files of the group that plays (the slots whose file is open);
    // none when nothing plays.
    std::vector<std::wstring> PlayingPaths() const;

    // The most step lists ever applied at once: one, as none is applied
    // inside another.
    int StepListsAtOnce() const { return stepsDepthSeen; }

    // The recording list's shown records (empty without the list).
    const std::vector<FileRecord>& ShownRecords() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void PresetCaptions();
    void OnSize(Message& m);
    void OnCtlColor(Message& m);
    void OnSplit1();
    void OnSplit4();
    void OnSplit9();
    void OnSplit16();
    void SetPaneCount(int n);
    void OnCutToAvi();
    void ApplyVolumeFromSlider();
    LanguageHolder* Language() const;
    void OnTimer(Message& m);
    void OnClose(Message& m);
    void OnDestroy(Message& m);
    LRESULT OnChannelEnd(WPARAM wParam, LPARAM);
    void OnInfoFrame(Message& m);
    // The newest information frame, if one waits, shown.
    void ShowNewestFrame();
    void ShowFrame(const InfoReport& report);
    LRESULT OnStepFrame(WPARAM, LPARAM);
    void OnPositionReleased();
    void OnStopButton();

    // The page's selected pane (0 without a page).
    int SelectedPane() const;

    // The previous/next step's start: the group's records found again
    // (false, and stopped, when one is gone); false with no records.
    bool StepReady();
    // OpenSelection's work; false when nothing was opened.
    bool OpenGroup();
    // The plan's records, paths and times in the slots.
    void TakeSlots(const OpenPlan& plan);
    bool OpenChannelFiles();
    // The page's window that slot's channel is drawn into (null: none).
    HWND PaneWindowOf(int slot) const;
    void PlayAll();
    // StopAll's work but the rate label.
    void CloseGroup();
    void ShowStopped();  // the rate label says STOP
    void CloseDecoder();
    void DropQueuedReports();
    void UpdateListPage();
    void HighlightRows();
    // Finds each slot's record again by its path; false when one is gone.
    bool RefreshGroupIndices();
    // The engine's reports from now on belong to a new group number; those
    // made before are dropped when they come.
    void NewReportGroup();
    // The steps of a seek, an end, a close or a previous/next step, made
    // in order: the only place that changes whether a slot plays.
    void ApplySteps(const StepList& list);
    void ApplySteps(const std::vector<PlaybackStep>& steps);
    void ApplyStep(const PlaybackStep& step);
    int stepsDepth = 0;      // the step lists being applied now (one at most)
    int stepsDepthSeen = 0;  // the most there ever were at once
    void ApplyRate(const RateResult& r);
    // A rate command on the rate state as it is now, applied to the engine.
    void RunRateCommand(RateResult (*command)(RateState&));
    // The rate label says `label` (Unchanged: leaves it), remembered so
    // that a language change says it again in the new language.
    void ShowRateLabel(RateLabel label);
    void RelabelRate();
    void SetRateLabel(const std::wstring& text);
    void SetTimeLabel(const wchar_t* text);
    int RecordsPerListPage() const;
    void SelectListRow(int row, bool selected);

    // The slider follows the play; the step to the next recording's
    // one-shot timer.
    static const UINT_PTR kPositionTimer = 1;
    static const UINT kPositionMs = 750;
    static const UINT_PTR kNextFileTimer = 2;
    static const UINT kNextFileMs = 1000;

    // The control bar.
    CBrush brush;               // the panel's background
    int bkScheme = 0;           // the colour scheme at start (1: dark)
    int soundOn = 1;
    WINDOWPLACEMENT sidePanelPlacement = {};  // the page's, while the side panels are hidden
    RECT sidePanelRect = {};
    CExStatic captions[kCaptionCount];  // 225, 226, 227, 228, 216, 217
    CImageButton buttons[kButtonCount]; // 219, 232, 220, 221, 222, 223, 224, 218, 233, 234
    CExStatic splitStatics[4];          // one, four, nine, sixteen panes
    CExStatic snapshotStatic;
    CExStatic cutAviStatic;
    CExStatic soundStatic;

    CFont m_timeFont;
    LanguageHolder* m_language = nullptr;

    // The time label follows the frames of this report group.
    bool m_frameTimeShown = false;
    int m_selectedSlot = -1;  // the slot of the record the user chose
    // What the rate label says; Unchanged while it shows the resource's text.
    RateLabel m_rateLabelSays = RateLabel::Unchanged;
    // The path of each slot's record as matched (kept when its open
    // failed), to find the records again after the list changed.
    std::wstring m_recordPath[kSlots];
};
