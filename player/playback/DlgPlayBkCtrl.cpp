#include "playback/DlgPlayBkCtrl.h"

#include "AppSettings.h"
#include "playback/ChannelMatching.h"
#include "playback/GroupOpening.h"
#include "playback/PlaybackSteps.h"
#include "playback/PlayTimeText.h"
#include "playback/ControlBarLayout.h"
#include "DataExchange.h"
#include "playback/EngineCallbacks.h"
#include "FileExists.h"
#include "LanguageHolder.h"
#include "recordings/ListPages.h"
#include "PrivateMessages.h"
#include "playback/SnapshotFiles.h"
#include "vehicle/FrameElapsedTime.h"
#include "vehicle/InfoFrameReading.h"
#include "StringIds.h"
#include "WaitCursor.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

extern HWND g_hMainWnd;

namespace {

const UINT_PTR kMapTimer = 4;
const UINT kMapMs = 300;
// Collects an information frame that came while the panel was busy.
const UINT_PTR kFrameTimer = 5;

const std::vector<FileRecord>& NoRecords()
{
    static const std::vector<FileRecord> none;
    return none;
}

}  // namespace

BEGIN_MESSAGE_TABLE(CDlgPlayBkCtrl, CDialog)
    OnMessage<&CDlgPlayBkCtrl::OnSize>(WM_SIZE),
    OnMessage<&CDlgPlayBkCtrl::OnTimer>(WM_TIMER),
    OnMessage<&CDlgPlayBkCtrl::OnClose>(WM_CLOSE),
    OnMessage<&CDlgPlayBkCtrl::OnDestroy>(WM_DESTROY),
    OnMessages<&CDlgPlayBkCtrl::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnMessage<&CDlgPlayBkCtrl::OnChannelEnd>(WM_CHANNEL_END),
    OnMessage<&CDlgPlayBkCtrl::OnInfoFrame>(WM_INFO_FRAME),
    OnCommand<&CDlgPlayBkCtrl::Play>(IDC_PLAY, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::Pause>(IDC_PAUSE, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnStopButton>(IDC_STOP, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::Faster>(IDC_FASTER, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::Slower>(IDC_SLOWER, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::Rewind>(IDC_REWIND, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::PreviousFile>(IDC_PREVIOUS_FILE, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::NextFile>(IDC_NEXT_FILE, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::EnterFullScreen>(IDC_FULL_SCREEN, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::ToggleSidePanels>(IDC_SIDE_PANELS, BN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnSplit1>(IDC_BAR_SPLIT1, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnSplit4>(IDC_BAR_SPLIT4, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnSplit9>(IDC_BAR_SPLIT9, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnSplit16>(IDC_BAR_SPLIT16, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::CaptureSnapshot>(IDC_SNAPSHOT, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::OnCutToAvi>(IDC_CUT_AVI, STN_CLICKED),
    OnCommand<&CDlgPlayBkCtrl::ToggleSound>(IDC_SOUND, STN_CLICKED),
END_MESSAGE_TABLE()

CDlgPlayBkCtrl::CDlgPlayBkCtrl() : CDialog(IDD_PLAYBACK_CONTROL)
{
    sidePanelPlacement.length = sizeof sidePanelPlacement;
    PresetCaptions();
}

CDlgPlayBkCtrl::~CDlgPlayBkCtrl()
{
    // Normally stopped when the page went; never leave the engine playing.
    if (decoder) {
        for (int k = 0; k < kSlots; ++k)
            engine->Stop(decoder, k);
        CloseDecoder();
    }
}

LanguageHolder* CDlgPlayBkCtrl::Language() const
{
    return m_language ? m_language : g_Settings.language;
}

int CDlgPlayBkCtrl::SelectedPane() const
{
    return pageCallbacks.selectedPane ? pageCallbacks.selectedPane() : 0;
}

const std::vector<FileRecord>& CDlgPlayBkCtrl::ShownRecords() const
{
    return callbacks.shownRecords ? callbacks.shownRecords() : NoRecords();
}

std::vector<std::wstring> CDlgPlayBkCtrl::PlayingPaths() const
{
    std::vector<std::wstring> paths;
    if (!decoder)
        return paths;
    for (int k = 0; k < kSlots; ++k)
        if (!channelPath[k].empty() && !m_recordPath[k].empty())
            paths.push_back(m_recordPath[k]);
    return paths;
}

int CDlgPlayBkCtrl::RecordsPerListPage() const
{
    return callbacks.recordsPerListPage ? callbacks.recordsPerListPage() : RecordsPerPage(0);
}

void CDlgPlayBkCtrl::SelectListRow(int row, bool selected)
{
    if (callbacks.selectListRow)
        callbacks.selectListRow(row, selected);
}

// --- Opening -------------------------------------------------------------

int CDlgPlayBkCtrl::ResolveSelection()
{
    const ChosenRecord chosen = ResolveChosenRecord(ShownRecords(), currentIndex, restoreIndex != 0, savedIndex);
    currentIndex = chosen.currentIndex;
    restoreIndex = 0;
    return chosen.index;
}

void CDlgPlayBkCtrl::OpenSelection()
{
    WaitCursor wait;
    SetTimer(kMapTimer, kMapMs);
    highlightRows = 0;
    SelectListRow(-1, false);
    if (!OpenGroup() && !decoder) {
        playState = kIdle;  // nothing plays: not reported as playing
        ShowStopped();
    }
}

void CDlgPlayBkCtrl::UpdateListPage()
{
    if (!callbacks.groupOpened)
        return;
    const int per = RecordsPerListPage();
    bool lastRow = false, firstRows = false;
    for (int k = 0; k < 4; ++k) {
        const int row = channelIndex[k] % per;  // an empty slot's -1 counts
        lastRow = lastRow || row == per - 1;
        firstRows = firstRows || row <= 2;
    }
    const bool straddles = lastRow && firstRows;
    if (straddles)
        highlightRows = 1;
    // The list takes its group page and row, and marks the group's rows.
    callbacks.groupOpened(currentIndex, straddles);
}

// --- Rates ----------------------------------------------------------------

void CDlgPlayBkCtrl::Play()
{
    if (!decoder) {
        if (pageCallbacks.playSelectedFile)
            pageCallbacks.playSelectedFile();
        return;
    }
    RunRateCommand(PlayCommand);
}

void CDlgPlayBkCtrl::Pause()
{
    RunRateCommand(PauseCommand);
}

void CDlgPlayBkCtrl::Faster()
{
    RunRateCommand(FasterCommand);
}

void CDlgPlayBkCtrl::Slower()
{
    RunRateCommand(SlowerCommand);
}

void CDlgPlayBkCtrl::Rewind()
{
    RunRateCommand(RewindCommand);
}

void CDlgPlayBkCtrl::ShowRateLabel(RateLabel label)
{
    switch (label) {
    case RateLabel::Unchanged:
        return;
    case RateLabel::Forward:
        SetRateLabel(ForwardRateText(rateExponent, pictureMs, cameraFile));
        break;
    case RateLabel::Reverse:
        SetRateLabel(ReverseRateText(rateExponent));
        break;
    case RateLabel::Paused:
        SetRateLabel(Language() ? Language()->Text(IDS_PAUSE) : CString(L"PAUSE"));
        break;
    case RateLabel::Stopped:
        SetRateLabel(Language() ? Language()->Text(IDS_STOP) : CString(L"STOP"));
        break;
    }
    m_rateLabelSays = label;
}

void CDlgPlayBkCtrl::RelabelRate()
{
    // The speeds read the same in every language; PAUSE and STOP are words.
    if (m_rateLabelSays == RateLabel::Paused || m_rateLabelSays == RateLabel::Stopped)
        ShowRateLabel(m_rateLabelSays);
}

// --- Seeking and following the position ------------------------------------

void CDlgPlayBkCtrl::OnPositionReleased()
{
    if (decoder && positionSlider.m_hWnd)
        ApplySteps(SeekSteps(State(), positionSlider.GetPos(), SeekThen::Play));
    positionSlider.dragging = 0;
}

LRESULT CDlgPlayBkCtrl::OnStepFrame(WPARAM, LPARAM)
{
    if (decoder)
        ApplySteps(SeekSteps(State(), positionSlider.GetPos(), SeekThen::StepFrame));
    return 0;
}

void CDlgPlayBkCtrl::OnTimer(Message& m)
{
    switch (m.wParam) {
    case kPositionTimer:
        if (decoder) {
            int ms = 0;
            engine->GetPlayTime(decoder, &ms);
            if (!positionSlider.dragging) {
                positionSlider.SetPos(ms, true);
                positionSlider.Invalidate();
            }
            // The frames' clock tells the time while they come; a group
            // without frames (or before its first) shows the play time.
            if (!m_frameTimeShown) {
                const std::wstring time = PlayTimeText(ms) + CString::FromAnsi(totalTimeText);
                SetTimeLabel(time.c_str());
            }
        }
        break;
    case kFrameTimer:
        KillTimer(kFrameTimer);
        ShowNewestFrame();
        break;
    case kNextFileTimer:
        KillTimer(kNextFileTimer);
        break;
    case kMapTimer:
        if (callbacks.mapTick && callbacks.mapTick())
            KillTimer(kMapTimer);
        break;
    default:
        m.handled = false;
        return;
    }
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
}

// --- Engine reports ------------------------------------------------------------

void CDlgPlayBkCtrl::OnInfoFrame(Message& m)
{
    m.result = 0;
    ShowNewestFrame();
}

void CDlgPlayBkCtrl::ShowNewestFrame()
{
    // The newest frame the engine handed on; those it replaced came while
    // this window could not have shown them (a chart skips their samples).
    std::unique_ptr<InfoReport> frame = reports.frames.Take();
    // A frame of another group, or of this one before a seek or the hold
    // at the start, shows a place the group is no longer at.
    if (frame && frame->group == reports.Current())
        ShowFrame(*frame);
    // One that came while this one was shown is collected on a timer: the
    // system makes timer messages only once the queue is empty, so input,
    // painting and the position timer go first.
    if (reports.frames.Release())
        SetTimer(kFrameTimer, USER_TIMER_MINIMUM);
}

void CDlgPlayBkCtrl::ShowFrame(const InfoReport& report)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&report.frame);
    const size_t length = report.length < sizeof(InfoFrame) ? report.length : sizeof(InfoFrame);
    if (callbacks.infoFrame && callbacks.infoFrame(bytes, length, resyncPosition)) {
        // The time label: how far into the group the frame's own clock lies.
        const int seconds = FrameElapsedSeconds(bytes, groupStart);
        if (seconds >= 0) {
            const std::wstring time = PlayTimeText(seconds * 1000) + CString::FromAnsi(totalTimeText);
            SetTimeLabel(time.c_str());
            m_frameTimeShown = true;
        }
    }
    if (frameShownHook)
        frameShownHook();
}

bool CDlgPlayBkCtrl::RefreshGroupIndices()
{
    const std::vector<FileRecord>& records = ShownRecords();
    for (int k = 0; k < kSlots; ++k) {
        if (channelIndex[k] < 0)
            continue;
        const int i = FindRecordByPath(records, m_recordPath[k], channelIndex[k]);
        if (i < 0)
            return false;
        channelIndex[k] = i;
    }
    if (m_selectedSlot >= 0 && channelIndex[m_selectedSlot] >= 0)
        savedIndex = channelIndex[m_selectedSlot];
    return true;
}

LRESULT CDlgPlayBkCtrl::OnChannelEnd(WPARAM wParam, LPARAM lParam)
{
    // An end of another group, or of this one before a seek, a turn of
    // direction or the hold at the start, is no end any more; one that
    // comes without an open group has nothing to end.
    if (!decoder || wParam >= static_cast<WPARAM>(kSlots) || static_cast<uint32_t>(lParam) != reports.Current())
        return 0;
    if (!RefreshGroupIndices()) {
        // The list was searched again without this group's files.
        StopAll();
        return 0;
    }
    const int k = static_cast<int>(wParam);
    if (reverse) {
        // Backwards into the start: the group holds there, paused on its
        // first pictures, and PLAY goes on forwards from it.
        ApplySteps(EndBackwardSteps(State(), k));
        return 0;
    }
    // Where the file really ended, whatever its name said.
    int ms = 0;
    if (engine->GetPlayTime(decoder, &ms) != 0)
        ms = -1;
    ApplySteps(EndForwardSteps(State(), k, ms));
    return 0;
}

void CDlgPlayBkCtrl::HighlightRows()
{
    highlightRows = 0;
    if (callbacks.highlightRows)
        callbacks.highlightRows();
}

// --- Previous and next recording -----------------------------------------------

bool CDlgPlayBkCtrl::StepReady()
{
    if (!RefreshGroupIndices()) {
        StopAll();
        return false;
    }
    return !ShownRecords().empty();
}

void CDlgPlayBkCtrl::PreviousFile()
{
    if (StepReady())
        ApplySteps(PreviousSteps(State(), ShownRecords()));
}

void CDlgPlayBkCtrl::NextFile()
{
    if (StepReady())
        ApplySteps(NextSteps(State(), ShownRecords()));
}

// --- Stopping ---------------------------------------------------------------------

void CDlgPlayBkCtrl::StopAll()
{
    CloseGroup();
    ShowStopped();
}

void CDlgPlayBkCtrl::ShowStopped()
{
    ShowRateLabel(RateLabel::Stopped);
}

void CDlgPlayBkCtrl::StopBeforeAnotherGroup()
{
    // The rate label keeps its text until the next group shows its own
    // (or says STOP when none opens).
    CloseGroup();
    if (callbacks.groupOpening)
        callbacks.groupOpening();
}

void CDlgPlayBkCtrl::BeginOpening()
{
    playState = kPlaying;
    StopBeforeAnotherGroup();
}

void CDlgPlayBkCtrl::CloseGroup()
{
    if (decoder) {
        WaitCursor wait;
        ApplySteps(CloseSteps(State()));
    }
    // The play threads are gone: what they reported before is of no use.
    DropQueuedReports();
    if (pageCallbacks.repaintPanes)
        pageCallbacks.repaintPanes();
    g_Settings.firstInfoSeen = 0;
    SetTimeLabel(L"00:00 / 00:00");
    if (positionSlider.m_hWnd) {
        positionSlider.SetPos(0, true);
        positionSlider.position = 0;
    }
    for (int k = 0; k < kSlots; ++k) {
        channelNumber[k] = 0;
        channelPath[k].clear();
    }
    // The next group starts afresh on the map and in the GPS panel.
    if (callbacks.groupClosed)
        callbacks.groupClosed();
    resyncPosition = 1;
    HighlightRows();
}

void CDlgPlayBkCtrl::DropQueuedReports()
{
    if (m_hWnd) {
        // Their group number drops the ends too when they come.
        MSG msg;
        while (::PeekMessageW(&msg, m_hWnd, WM_CHANNEL_END, WM_CHANNEL_END, PM_REMOVE | PM_NOYIELD)) {
        }
        while (::PeekMessageW(&msg, m_hWnd, WM_INFO_FRAME, WM_INFO_FRAME, PM_REMOVE | PM_NOYIELD)) {
        }
        KillTimer(kFrameTimer);
    }
    // The frame that waits is freed now; the next one is told of afresh.
    reports.frames.Clear();
}

void CDlgPlayBkCtrl::OnStopButton()
{
    if (callbacks.stopChosen)
        callbacks.stopChosen();
    StopAll();
}

void CDlgPlayBkCtrl::OnClose(Message& m)
{
    StopAll();
    m.handled = false;
}

void CDlgPlayBkCtrl::OnDestroy(Message& m)
{
    if (playState >= kPlaying && playState <= kFast) {
        WaitCursor wait;
        paused = 0;
        positionSlider.SetPos(0, true);
        playState = kIdle;
        if (CExStatic& caption = captions[0]; caption.m_hWnd) {
            caption.SendMessage(WM_SETREDRAW, FALSE);
            if (LanguageHolder* lang = Language())
                caption.SetWindowText(lang->Text(IDS_PLAY).c_str());
            caption.SendMessage(WM_SETREDRAW, TRUE);
        }
        if (pageCallbacks.updatePaneInfo)
            pageCallbacks.updatePaneInfo();
    }
    playState = kIdle;
    m.handled = false;
}
