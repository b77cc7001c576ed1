#include "playback/PlaybackSteps.h"

#include <cstdio>

namespace {

PlaybackStep Step(PlaybackStep::Op op, int value = 0, int extra = 0)
{
    PlaybackStep step;
    step.op = op;
    step.value = value;
    step.extra = extra;
    return step;
}

StepList Begin(const PlaybackState& s)
{
    StepList list;
    list.group = s.group;
    return list;
}

void Add(StepList& list, PlaybackStep::Op op, int value = 0, int extra = 0)
{
    list.steps.push_back(Step(op, value, extra));
}

// The slots that ended play again (from their start; a seek follows).
void Replay(StepList& list, const std::vector<int>& slots)
{
    if (slots.empty())
        return;
    for (int k : slots)
        Add(list, PlaybackStep::Replay, k);
    Add(list, PlaybackStep::SoundAgain);
}

void Lead(StepList& list, int slot)
{
    if (slot >= 0)
        Add(list, PlaybackStep::Lead, slot);
}

// The group closes and record `index` opens; with none there, all stops.
void MoveToGroupAt(StepList& list, const std::vector<FileRecord>& records, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= records.size()) {
        Add(list, PlaybackStep::StopAll);
        return;
    }
    Add(list, PlaybackStep::CloseForAnother);
    Add(list, PlaybackStep::OpenGroupAt, index);
}

}  // namespace

bool ReentersControl(PlaybackStep::Op op)
{
    switch (op) {
    case PlaybackStep::PauseCommand:
    case PlaybackStep::PlayCommand:
    case PlaybackStep::NextFile:
    case PlaybackStep::StopAll:
    case PlaybackStep::CloseForAnother:
    case PlaybackStep::OpenGroupAt:
        return true;
    default:
        return false;
    }
}

PlaybackStep SlotFoundStep(int slot, int found)
{
    return Step(PlaybackStep::SlotFound, slot, found);
}

PlaybackStep DropSlotStep(int slot)
{
    return Step(PlaybackStep::DropSlot, slot);
}

StepList SeekSteps(const PlaybackState& s, int ms, SeekThen then)
{
    StepList list = Begin(s);
    const SeekStep seek = Seek(list.group, ms);
    Add(list, PlaybackStep::NewReports);
    // A channel started again backwards would be at its start at once.
    if (s.reverse && !seek.replay.empty())
        Add(list, PlaybackStep::SetRate, 0, 0);
    Replay(list, seek.replay);
    Add(list, PlaybackStep::Seek, ms);
    if (seek.changed || !seek.replay.empty())
        Lead(list, seek.sync);
    if (then == SeekThen::Play) {
        Add(list, PlaybackStep::Resync);
        Add(list, PlaybackStep::PlayCommand);
    } else {
        Add(list, PlaybackStep::StepFrame);
        Add(list, PlaybackStep::SetPlayState, kPausedOrStepped);
    }
    return list;
}

StepList EndForwardSteps(const PlaybackState& s, int slot, int playTimeMs)
{
    StepList list = Begin(s);
    if (slot < 0 || slot >= kChannelSlots)
        return list;
    Add(list, PlaybackStep::SlotEnded, slot);
    // Where the file really ended, whatever its name said.
    if (playTimeMs > 0 && playTimeMs < list.group.slots[slot].endMs)
        list.group.slots[slot].endMs = playTimeMs;
    const EndStep end = EndForward(list.group, slot);
    if (end.kind == EndStep::NextGroup) {
        Add(list, PlaybackStep::NextFile);
        Add(list, PlaybackStep::HighlightRows);
        return list;
    }
    // The group's time, its span and its total go on as they were.
    Lead(list, end.sync);
    return list;
}

StepList EndBackwardSteps(const PlaybackState& s, int slot)
{
    StepList list = Begin(s);
    const EndStep end = EndBackward(list.group, slot, s.paused != 0);
    if (end.kind == EndStep::Lead) {
        Lead(list, end.sync);
    } else if (end.kind == EndStep::HoldAtStart) {
        // Paused, forwards from the start: nothing the engine reported
        // while going back holds any more.
        Add(list, PlaybackStep::PauseCommand);
        Add(list, PlaybackStep::NewReports);
        Add(list, PlaybackStep::SetRate, 0, 0);
        Add(list, PlaybackStep::ForwardAtNormal);
        // The lead first: the channels started again follow it. Started
        // again, every channel plays forwards and counts as playing; paused
        // at once, each shows its first picture.
        Lead(list, end.sync);
        Replay(list, end.replay);
        Add(list, PlaybackStep::Pause, 1);
        Add(list, PlaybackStep::Seek, 0);
        Add(list, PlaybackStep::Resync);
        Add(list, PlaybackStep::SliderToStart);
    }
    return list;
}

StepList CloseSteps(const PlaybackState& s)
{
    StepList list = Begin(s);
    if (!s.decoder)
        return list;
    for (int k = 0; k < kChannelSlots; ++k)
        Add(list, PlaybackStep::StopSlot, k);
    Add(list, PlaybackStep::Unpaused);
    Add(list, PlaybackStep::CloseDecoder);
    return list;
}

StepList PreviousSteps(const PlaybackState& s, const std::vector<FileRecord>& records)
{
    StepList list = Begin(s);
    if (records.empty())
        return list;
    int a = s.savedIndex;
    for (int i : s.channelIndex)
        if (i != -1 && i < a)
            a = i;
    MoveToGroupAt(list, records, a - 1);
    return list;
}

StepList NextSteps(const PlaybackState& s, const std::vector<FileRecord>& records)
{
    StepList list = Begin(s);
    if (records.empty())
        return list;
    int a = s.savedIndex;
    char trace[160];
    std::snprintf(trace, sizeof trace, "nTemp:%d ; ", a);
    std::string line = trace;
    for (int i : s.channelIndex) {
        if (i > a)
            a = i;
        std::snprintf(trace, sizeof trace, "%d ; ", a);
        line += trace;
    }
    PlaybackStep traced = Step(PlaybackStep::Trace);
    traced.text = line;
    list.steps.push_back(traced);
    MoveToGroupAt(list, records, a + 1);
    if (list.steps.back().op == PlaybackStep::OpenGroupAt)
        Add(list, PlaybackStep::NextFileTimer);
    return list;
}
