// The playback control's engine half: a group's files opened into the
// engine and played, the steps of a seek, an end, a close or a
// previous/next step made on it, and the rate commands.
#include "playback/DlgPlayBkCtrl.h"

#include "AnsiPath.h"
#include "AppSettings.h"
#include "playback/EngineCallbacks.h"
#include "playback/PaneLayout.h"
#include "playback/GroupOpening.h"
#include "playback/PlaybackSteps.h"
#include "recordings/UnreachablePath.h"
#include "WaitCursor.h"

#include <commctrl.h>

#include <string>
#include <vector>

// Channel numbers are 1-based, so pane = number - 1; a dropped slot's number of -1 gives pane -2,
// which fails the range check and yields null, as does a page without a paneWindow callback.
HWND CDlgPlayBkCtrl::PaneWindowOf(int slot) const
{
    const int pane = channelNumber[slot] - 1;
    return pageCallbacks.paneWindow && pane >= 0 && pane < kPaneCount ? pageCallbacks.paneWindow(pane) : nullptr;
}

// Plans the opening from the shown records, then takes the plan's slots and, only when the plan's
// stage is Open, opens the files, wires the engine's callbacks, resets the slider and starts
// playing; any other stage returns false.
bool CDlgPlayBkCtrl::OpenGroup()
{
    const OpenPlan plan = PlanGroupOpening(ShownRecords(), currentIndex, restoreIndex != 0, savedIndex);
    currentIndex = plan.currentIndex;
    // Cleared before any return, so a saved index set by OpenGroupAt steers one opening only.
    restoreIndex = 0;
    // With no record the slots are left as they were; only the list page is refreshed.
    if (plan.stage == OpenPlan::NoRecord) {
        UpdateListPage();
        return false;
    }
    TakeSlots(plan);
    if (plan.stage != OpenPlan::Open)
        return false;

    savedIndex = currentIndex;
    totalTimeText = plan.totalText;
    g_Settings.totalTimeText = totalTimeText;
    // If no slot could be opened, StopAll tears down whatever the decoder holds and the list is
    // refreshed.
    if (!OpenChannelFiles()) {
        StopAll();
        UpdateListPage();
        return false;
    }

    engine->GetFileInfo(decoder, &fileInfo);
    bool opened[kSlots] = {};
    // A slot counts as opened only if it is still found and its path was not cleared, which is
    // what DropSlotStep does to each slot that failed in OpenChannelFiles.
    for (int k = 0; k < kSlots; ++k)
        opened[k] = channelFound[k] && !channelPath[k].empty();
    group = OpenedGroup(plan, opened, engine->GetSynChannel(decoder), fileInfo.durationMs);
    pictureMs = plan.pictureMs;
    cameraFile = fileInfo.magic[0] == 'I';
    // The report group is renewed before the callbacks are registered with &reports, so reports of
    // this group come under its new number.
    NewReportGroup();
    engine->SetInfoFrameCallBack(decoder, &reports, InfoFrameCallback);
    engine->SetEndCallBack(decoder, &reports, EndCallback);
    // The slider's cached range and position fields are set alongside the control so that later
    // reads of them match what the control shows.
    positionSlider.SetRange(0, group.spanMs);
    positionSlider.rangeMin = 0;
    positionSlider.rangeMax = group.spanMs;
    positionSlider.SetPos(0, true);
    positionSlider.position = 0;
    // PlayAll resets the rate to normal forward, so the play state is set only after it.
    PlayAll();
    playState = kPlaying;
    // Sound follows only the selected pane, and the volume slider is brought back to the stored
    // volume before the engine gets it.
    if (soundOn) {
        engine->PlaySound(decoder, SelectedPane());
        volumeSlider.SendMessage(TBM_SETPOS, TRUE, volume);
        engine->SetVolume(decoder, volume);
    }
    UpdateListPage();
    return true;
}

// Copies each slot of the plan into the control's per-slot arrays; the found flags are gathered as
// steps and applied together after every slot's fields are set.
void CDlgPlayBkCtrl::TakeSlots(const OpenPlan& plan)
{
    m_selectedSlot = plan.selectedSlot;
    std::vector<PlaybackStep> found;
    for (int k = 0; k < kSlots; ++k) {
        const OpenSlot& slot = plan.slots[k];
        channelIndex[k] = slot.recordIndex;
        found.push_back(SlotFoundStep(k, slot.found));
        channelNumber[k] = slot.channelNumber;
        channelPath[k] = slot.path;
        m_recordPath[k] = slot.recordPath;
        // Slots without a record keep their previous start and end times.
        if (slot.recordIndex >= 0)
            for (int i = 0; i < 3; ++i) {
                slotStart[k][i] = slot.start[i];
                slotEnd[k][i] = slot.end[i];
            }
    }
    ApplySteps(found);
    // With NoGroup the group's start and end stay as they were.
    if (plan.stage != OpenPlan::NoGroup)
        for (int i = 0; i < 3; ++i) {
            groupStart[i] = plan.groupStart[i];
            groupEnd[i] = plan.groupEnd[i];
        }
}

// Creates the decoder and opens each found slot's file into it; a slot whose path cannot be spelt
// in ANSI is both listed as unreachable and dropped, and one whose OpenFile returns nonzero is
// dropped. Returns true when at least one file opened.
bool CDlgPlayBkCtrl::OpenChannelFiles()
{
    engine->CreateDecoder(&decoder);
    if (!decoder) {
        // No handle: the engine would take every open of a null handle for
        // a success. Nothing is open.
        for (int k = 0; k < kSlots; ++k)
            if (channelFound[k])
                ApplySteps({DropSlotStep(k)});
        return false;
    }
    int opened = 0;
    std::vector<std::wstring> unreachable;
    for (int k = 0; k < kSlots; ++k) {
        if (channelPath[k].empty() || !channelFound[k])
            continue;
        std::string path;
        const bool spelt = AnsiPath(channelPath[k], path);
        if (!spelt)
            unreachable.push_back(channelPath[k]);
        // The short-circuit keeps OpenFile from being called with a path that failed to convert.
        if (!spelt || engine->OpenFile(path.c_str(), PaneWindowOf(k), k, decoder) != 0) {
            ApplySteps({DropSlotStep(k)});
        } else {
            ++opened;
        }
    }
    ShowUnreachablePaths(::GetAncestor(m_hWnd, GA_ROOT), unreachable);
    return opened > 0;
}

// Starts every slot that has a path and is found, then returns to unpaused normal forward play
// (exponent 0, also stored in the settings) and starts the position timer.
void CDlgPlayBkCtrl::PlayAll()
{
    for (int k = 0; k < kSlots; ++k)
        if (!channelPath[k].empty() && channelFound[k])
            engine->Play(decoder, k);
    paused = 0;
    rateExponent = 0;
    g_Settings.playRate = 0;
    SetTimer(kPositionTimer, kPositionMs);
    ShowRateLabel(RateLabel::Forward);
}

// --- Steps ---------------------------------------------------------------

void CDlgPlayBkCtrl::NewReportGroup()
{
    reports.window = m_hWnd;
    reports.Next();
    m_frameTimeShown = false;
}

void CDlgPlayBkCtrl::ApplySteps(const StepList& list)
{
    // The list's group replaces the current group before any of its steps run, so the steps see
    // the new group.
    group = list.group;
    ApplySteps(list.steps);
}

void CDlgPlayBkCtrl::ApplySteps(const std::vector<PlaybackStep>& steps)
{
    // The list's own steps up to the first one that comes back into the
    // control; that one and the rest run in order once this list is no
    // longer being applied.
    size_t i = 0;
    // stepsDepth counts nested applications and stepsDepthSeen keeps the deepest reached. For
    // steps [Seek, NextFile, Trace] where only NextFile re-enters, Seek runs at the raised depth;
    // NextFile and Trace run after it is lowered again.
    ++stepsDepth;
    if (stepsDepth > stepsDepthSeen)
        stepsDepthSeen = stepsDepth;
    for (; i < steps.size() && !ReentersControl(steps[i].op); ++i)
        ApplyStep(steps[i]);
    --stepsDepth;
    for (; i < steps.size(); ++i)
        ApplyStep(steps[i]);
}

void CDlgPlayBkCtrl::ApplyStep(const PlaybackStep& step)
{
    // For the per-slot steps value is the slot index; other steps read it as a rate, a time, a
    // pause flag or a state.
    const int k = step.value;
    switch (step.op) {
    case PlaybackStep::NewReports: NewReportGroup(); break;
    case PlaybackStep::PauseCommand: RunRateCommand(PauseCommand); break;
    case PlaybackStep::PlayCommand: Play(); break;
    // extra carries the reverse flag, as ApplyRate fills it.
    case PlaybackStep::SetRate: engine->SetPlayRate(decoder, step.value, step.extra); break;
    case PlaybackStep::ForwardAtNormal:
        reverse = 0;
        rateExponent = 0;
        g_Settings.playRate = 0;
        break;
    case PlaybackStep::Pause: engine->Pause(decoder, step.value); break;
    case PlaybackStep::Lead:
        engine->SetSynChannel(decoder, k);
        // The callback lives on the sync channel only.
        engine->SetInfoFrameCallBack(decoder, &reports, InfoFrameCallback);
        break;
    case PlaybackStep::Replay:
        engine->Play(decoder, k);
        channelFound[k] = 1;
        break;
    case PlaybackStep::SoundAgain:
        if (soundOn) {
            engine->PlaySound(decoder, SelectedPane());
            engine->SetVolume(decoder, volume);
        }
        break;
    case PlaybackStep::Seek: engine->SetPlayTime(decoder, step.value); break;
    case PlaybackStep::StepFrame: engine->PlayOneByOne(decoder); break;
    case PlaybackStep::Resync: resyncPosition = 1; break;
    case PlaybackStep::SliderToStart:
        // The slider is not moved while the user drags it or before its window exists.
        if (positionSlider.m_hWnd && !positionSlider.dragging)
            positionSlider.SetPos(0, true);
        break;
    case PlaybackStep::SetPlayState: playState = step.value; break;
    case PlaybackStep::SlotEnded: channelFound[k] = 0; break;
    case PlaybackStep::SlotFound: channelFound[k] = step.extra; break;
    // Dropping clears the path and number, so later loops over the slots skip it; StopSlot instead
    // keeps the path and clears only the record index and found flag.
    case PlaybackStep::DropSlot:
        channelPath[k].clear();
        channelNumber[k] = -1;
        channelFound[k] = 0;
        break;
    case PlaybackStep::StopSlot:
        engine->Stop(decoder, k);
        channelIndex[k] = -1;
        channelFound[k] = 0;
        break;
    case PlaybackStep::Unpaused: paused = 0; break;
    case PlaybackStep::CloseDecoder: CloseDecoder(); break;
    case PlaybackStep::NextFile: NextFile(); break;
    case PlaybackStep::HighlightRows: HighlightRows(); break;
    case PlaybackStep::Trace: ::OutputDebugStringA(step.text.c_str()); break;
    case PlaybackStep::StopAll: StopAll(); break;
    case PlaybackStep::CloseForAnother: StopBeforeAnotherGroup(); break;
    // The saved index and restore flag make the next OpenGroup, reached through playSelectedFile,
    // plan from this index; if no decoder results, the control shows stopped.
    case PlaybackStep::OpenGroupAt:
        savedIndex = k;
        restoreIndex = 1;
        if (pageCallbacks.playSelectedFile)
            pageCallbacks.playSelectedFile();
        if (!decoder)
            ShowStopped();
        break;
    case PlaybackStep::NextFileTimer: SetTimer(kNextFileTimer, kNextFileMs); break;
    }
}

void CDlgPlayBkCtrl::CloseDecoder()
{
    // Closes each slot's file before erasing the decoder; the handle is nulled so later steps and
    // RunRateCommand see no decoder.
    WaitCursor wait;
    if (decoder) {
        for (int k = 0; k < kSlots; ++k)
            engine->CloseFile(decoder, k);
        engine->EraseDecoder(decoder);
        decoder = nullptr;
    }
    // A reverse rate does not outlive its decoder: the next group starts forward at normal speed.
    if (reverse) {
        rateExponent = 0;
        reverse = 0;
    }
}

// --- Rates ---------------------------------------------------------------

void CDlgPlayBkCtrl::ApplyRate(const RateResult& r)
{
    std::vector<PlaybackStep> steps;
    for (const EngineStep& e : r.steps) {
        PlaybackStep step;
        switch (e.op) {
        case EngineStep::Pause: step.op = PlaybackStep::Pause; break;
        case EngineStep::SetRate: step.op = PlaybackStep::SetRate; break;
        case EngineStep::NewReports: step.op = PlaybackStep::NewReports; break;
        }
        step.value = e.value;
        step.extra = e.reverse;
        steps.push_back(step);
    }
    ApplySteps(steps);
    ShowRateLabel(r.label);
    g_Settings.playRate = rateExponent;
}

void CDlgPlayBkCtrl::RunRateCommand(RateResult (*command)(RateState&))
{
    // Without a decoder the rate command does not run and nothing changes.
    if (!decoder)
        return;
    // A turn gives the reports a new number before the engine turns: ends
    // reported in the other direction are no ends in this one.
    const RateResult r = command(*this);
    ApplyRate(r);
    // After any command that leaves playback forward, no slot is marked as being at its start.
    if (!reverse)
        for (GroupSlot& slot : group.slots)
            slot.atStart = false;
}
