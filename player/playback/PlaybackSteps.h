// What the playback control does on a seek, a channel's end forwards or
// backwards, a close and a step to the previous or next recording, as
// plain values: each takes the control's state and gives the steps to take
// in order (engine calls and the state changes that go with them) and the
// group as it is after them. The control applies the steps in one place;
// tests read them. The rate commands are the same kind of values
// (PlayRates.h).
#pragma once

#include "playback/PlaybackState.h"

#include <string>
#include <vector>

struct PlaybackStep {
    enum Op {
        NewReports,      // the engine's reports from now on belong to a new group number
        PauseCommand,    // the rate command Pause (PlayRates.h)
        PlayCommand,     // the rate command Play
        SetRate,         // OV_SetPlayRate(value, extra): rate, reverse
        ForwardAtNormal, // the rate state: forwards at 1X
        Pause,           // OV_Pause(value)
        Lead,            // OV_SetSynChannel(value), the information callback with it
        Replay,          // OV_Play(value): the slot plays again
        SoundAgain,      // the sound on again (a channel started again has it off)
        Seek,            // OV_SetPlayTime(value)
        StepFrame,       // OV_PlayOneByOne
        Resync,          // the next position fix shows without its hold
        SliderToStart,   // the position slider at 0 (unless its button is held)
        SetPlayState,    // playState = value
        SlotEnded,       // slot `value` played to its end: it plays no more
        SlotFound,       // slot `value` has a file to play (extra 1) or none (0)
        DropSlot,        // slot `value`'s file failed to open: no path, channel -1
        StopSlot,        // OV_Stop(value); the slot holds no record any more
        Unpaused,        // paused = 0 (the engine stopped)
        CloseDecoder,    // every file closed, the handle erased
        NextFile,        // on to the next recording
        HighlightRows,   // the list's playing rows
        Trace,           // `text` to the debugger output
        StopAll,         // stopped, the rate label says STOP
        CloseForAnother, // stopped for another group (the rate label kept)
        OpenGroupAt,     // record `value` is remembered and the page opens it
        NextFileTimer,   // the one-shot timer after a step to the next recording
    } op;
    int value = 0;
    int extra = 0;
    std::string text;

    bool operator==(const PlaybackStep& o) const
    {
        return op == o.op && value == o.value && extra == o.extra && text == o.text;
    }
};

// Whether applying a step of kind `op` comes back into the control's own
// step lists: a rate command (its engine steps), a close (the close steps),
// a step to the next recording, another group opened through the page (the
// open's own steps). The control applies such a step, and every step after
// it in order, only once the list's steps before it are done, so that one
// list is never being applied while another is.
bool ReentersControl(PlaybackStep::Op op);

PlaybackStep SlotFoundStep(int slot, int found);
PlaybackStep DropSlotStep(int slot);

struct StepList {
    std::vector<PlaybackStep> steps;
    PlaybackGroup group;  // the group after the steps
};

// A seek to `ms` of the group's time from the position slider: released,
// the group plays on from there at normal speed; held, it shows the
// picture there (a single step).
enum class SeekThen { Play, StepFrame };
StepList SeekSteps(const PlaybackState& s, int ms, SeekThen then);

// Slot `slot` played to its end forwards; `playTimeMs` is where the engine
// stood then (-1 when it did not say): where a file cut short really ended.
StepList EndForwardSteps(const PlaybackState& s, int slot, int playTimeMs);
// Slot `slot` reached its start backwards: another slot leads, or the group
// holds at its start, paused, every slot again from there, forwards.
StepList EndBackwardSteps(const PlaybackState& s, int slot);

// The open group closed: every slot stopped and forgotten, the engine
// handle erased. Nothing without a handle.
StepList CloseSteps(const PlaybackState& s);

// The recording before the group's first one, or after its last one (of
// the group's records in `records`, the list's shown records, and
// `savedIndex`): the group closes and that one opens; with
// none, everything stops. Nothing without records.
StepList PreviousSteps(const PlaybackState& s, const std::vector<FileRecord>& records);
StepList NextSteps(const PlaybackState& s, const std::vector<FileRecord>& records);
