/*
 * Checks each step list from PlaybackSteps.h against a table of expected steps, built from states
 * that small helpers make. Playing sets up slots with files over given seconds, and Ended and
 * Backwards change a copy of such a state. ExpectSteps compares the whole list. It also checks,
 * step by step, that ReentersControl marks exactly the steps written with R. Seek cases also check
 * the lead after the seek, end cases a file cut short, and the close and move cases the trace text
 * and the record opened.
 */
#include "playback/PlaybackSteps.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using Op = PlaybackStep::Op;

// Lets gtest print a step in a failure message as its op name, value, extra and any text. The
// names are indexed by the op's value, so they must stay in the enum's order, one name per op.
void PrintTo(const PlaybackStep& s, std::ostream* os)
{
    static const char* const names[] = {"NewReports", "PauseCommand", "PlayCommand", "SetRate", "ForwardAtNormal",
                                        "Pause", "Lead", "Replay", "SoundAgain", "Seek", "StepFrame", "Resync",
                                        "SliderToStart", "SetPlayState", "SlotEnded", "SlotFound", "DropSlot",
                                        "StopSlot", "Unpaused", "CloseDecoder", "NextFile", "HighlightRows", "Trace",
                                        "StopAll", "CloseForAnother", "OpenGroupAt", "NextFileTimer"};
    *os << names[s.op] << "{" << s.value << "," << s.extra;
    if (!s.text.empty())
        *os << ",\"" << s.text << "\"";
    *os << "}";
}

namespace {

// One second in the units that first and last are handed to MakeGroup in.
const uint64_t kSec = 1000000;

PlaybackStep S(Op op, int value = 0, int extra = 0)
{
    PlaybackStep s;
    s.op = op;
    s.value = value;
    s.extra = extra;
    return s;
}

// A step the tables expect, and whether applying it comes back into the
// control (R): such a step and those after it run once the list's earlier
// steps are done.
struct Expected {
    // A plain step converts to an Expected that does not reenter, so a table can mix S(...) and
    // R(...) entries.
    Expected(const PlaybackStep& s, bool r = false) : step(s), reenters(r) {}
    PlaybackStep step;
    bool reenters;
};

Expected R(Op op, int value = 0)
{
    return Expected(S(op, value), true);
}

void ExpectSteps(const std::vector<PlaybackStep>& got, const std::vector<Expected>& want, const char* what)
{
    std::vector<PlaybackStep> steps;
    for (const Expected& e : want) {
        steps.push_back(e.step);
        // The step number counts from 1, so it matches the step's place in the table.
        EXPECT_EQ(ReentersControl(e.step.op), e.reenters) << what << ": step " << steps.size();
    }
    // Compared as whole lists: a missing, extra or reordered step fails here, printed through
    // PrintTo.
    EXPECT_EQ(got, steps) << what;
}

// Slots 0.. with files from `from` to `to` seconds of the group (to 0: no
// file), playing forwards with a handle open.
PlaybackState Playing(std::vector<std::pair<int, int>> files)
{
    PlaybackState s;
    bool open[kChannelSlots] = {};
    uint64_t first[kChannelSlots] = {}, last[kChannelSlots] = {};
    int leadEnd[kChannelSlots] = {};
    for (size_t k = 0; k < files.size(); ++k) {
        // A pair whose end is 0 leaves its slot closed, and so do the slots past the last pair.
        // For example, {20, 50} opens a slot from 20 s to 50 s of the group.
        open[k] = files[k].second > 0;
        first[k] = uint64_t(files[k].first) * kSec;
        last[k] = uint64_t(files[k].second) * kSec;
        leadEnd[k] = files[k].second;
        s.channelFound[k] = open[k] ? 1 : 0;
    }
    s.group = MakeGroup(open, first, last, leadEnd);
    // Any non-null handle will do: the step functions only test it against null. It is static so
    // that its address outlives the call.
    static int handle;
    s.decoder = &handle;
    s.playState = kPlaying;
    return s;
}

PlaybackState Ended(PlaybackState s, int slot)
{
    // Sets both the group's flag and the slot's found flag, as a slot that played to its end has
    // them.
    s.group.slots[slot].ended = true;
    s.channelFound[slot] = 0;
    return s;
}

PlaybackState Backwards(PlaybackState s)
{
    // With reverse set, a seek that starts a slot again first sets the rate forwards (SetRate 0,
    // 0).
    s.reverse = 1;
    s.rateExponent = -1;
    s.playState = kSlowOrReverse;
    return s;
}

}  // namespace

TEST(PlaybackSteps, SeekAndStep)
{
    const PlaybackState four = Playing({{0, 60}, {0, 60}, {0, 60}, {0, 60}});
    // Channel 1 cut short at 20 s and ended; channel 3 starts at 20 s.
    PlaybackState late = Ended(Playing({{0, 20}, {0, 30}, {20, 50}}), 0);
    // Slot 2, running to 50 s, leads once slot 0 has ended at 20 s.
    late.group.sync = 2;
    struct Case {
        const char* what;
        PlaybackState state;
        int ms;
        SeekThen then;
        std::vector<Expected> steps;
        int sync;  // the lead after it
    } cases[] = {
        {"released where every channel plays", four, 30000, SeekThen::Play,
         {S(Op::NewReports), S(Op::Seek, 30000), S(Op::Resync), R(Op::PlayCommand)}, four.group.sync},
        {"held: one picture, stepped", four, 30000, SeekThen::StepFrame,
         {S(Op::NewReports), S(Op::Seek, 30000), S(Op::StepFrame), S(Op::SetPlayState, kPausedOrStepped)},
         four.group.sync},
        {"back before an ended channel's end: it plays again and leads", late, 10000, SeekThen::Play,
         {S(Op::NewReports), S(Op::Replay, 0), S(Op::SoundAgain), S(Op::Seek, 10000), S(Op::Lead, 0), S(Op::Resync),
          R(Op::PlayCommand)},
         0},
        {"backwards, a channel started again goes forwards first", Backwards(late), 10000, SeekThen::StepFrame,
         {S(Op::NewReports), S(Op::SetRate, 0, 0), S(Op::Replay, 0), S(Op::SoundAgain), S(Op::Seek, 10000),
          S(Op::Lead, 0), S(Op::StepFrame), S(Op::SetPlayState, kPausedOrStepped)},
         0},
        {"past the ended channel's end: it stays ended, the lead stays", late, 45000, SeekThen::Play,
         {S(Op::NewReports), S(Op::Seek, 45000), S(Op::Resync), R(Op::PlayCommand)}, 2},
        {"where the lead has no picture yet: the one that shows one leads", Playing({{0, 60}, {20, 60}}), 10000,
         SeekThen::Play,
         {S(Op::NewReports), S(Op::Seek, 10000), S(Op::Resync), R(Op::PlayCommand)}, 0},
    };
    for (const Case& c : cases) {
        const StepList list = SeekSteps(c.state, c.ms, c.then);
        ExpectSteps(list.steps, c.steps, c.what);
        EXPECT_EQ(list.group.sync, c.sync) << c.what;
    }
    // The state itself is left as it was.
    EXPECT_TRUE(late.group.slots[0].ended);
}

TEST(PlaybackSteps, ChannelEnds)
{
    PlaybackState twoLeft = Ended(Playing({{0, 60}, {0, 50}, {0, 40}}), 2);
    PlaybackState lastOne = Ended(Ended(Playing({{0, 60}, {0, 50}}), 1), 0);
    // Slot 1 has ended and slot 0 plays on, so slot 0 is the last channel left.
    lastOne.channelFound[0] = 1;
    lastOne.group.slots[0].ended = false;
    PlaybackState atStart = Backwards(Playing({{0, 60}, {0, 60}}));
    // Slot 1 is already at its start, so when slot 0 reaches its own start, none is left going
    // back and the group holds there.
    atStart.group.slots[1].atStart = true;
    const PlaybackState lateStart = Backwards(Playing({{0, 60}, {20, 60}}));
    struct Case {
        const char* what;
        PlaybackState state;
        bool forward;
        int slot;
        int playTimeMs;
        std::vector<Expected> steps;
    } cases[] = {
        {"forwards, another channel ends later: it leads", twoLeft, true, 1, 50000,
         {S(Op::SlotEnded, 1), S(Op::Lead, 0)}},
        {"forwards, equal ends keep the highest slot", Playing({{0, 60}, {0, 60}, {0, 60}}), true, 0, 60000,
         {S(Op::SlotEnded, 0), S(Op::Lead, 2)}},
        {"forwards, the last channel: on to the next recording", lastOne, true, 0, 60000,
         {S(Op::SlotEnded, 0), R(Op::NextFile), S(Op::HighlightRows)}},
        {"backwards, every channel at its start: held there, paused, forwards", atStart, false, 0, 0,
         {R(Op::PauseCommand), S(Op::NewReports), S(Op::SetRate, 0, 0), S(Op::ForwardAtNormal), S(Op::Lead, 0),
          S(Op::Replay, 0), S(Op::Replay, 1), S(Op::SoundAgain), S(Op::Pause, 1), S(Op::Seek, 0), S(Op::Resync),
          S(Op::SliderToStart)}},
        {"backwards, a channel that starts later holds while the other goes on", lateStart, false, 1, 0,
         {S(Op::Lead, 0)}},
    };
    for (const Case& c : cases) {
        const StepList list =
            c.forward ? EndForwardSteps(c.state, c.slot, c.playTimeMs) : EndBackwardSteps(c.state, c.slot);
        ExpectSteps(list.steps, c.steps, c.what);
    }
    // A file that ended before its name said: the group knows where.
    const StepList cut = EndForwardSteps(twoLeft, 0, 30000);
    EXPECT_EQ(cut.group.slots[0].endMs, 30000);
    EXPECT_TRUE(cut.group.slots[0].ended);
    EXPECT_EQ(EndForwardSteps(twoLeft, 0, -1).group.slots[0].endMs, 60000);
}

TEST(PlaybackSteps, CloseAndMoveOn)
{
    std::vector<FileRecord> records(6);
    PlaybackState group = Playing({{0, 60}, {0, 60}});
    // The group holds records 3 and 4 of six: previous opens record 2, and next opens record 5.
    group.channelIndex[0] = 3;
    group.channelIndex[1] = 4;
    group.savedIndex = 3;
    PlaybackState first = group;
    first.channelIndex[0] = 0;
    first.channelIndex[1] = 1;
    // With record 0 first, previous looks for record -1 and stops everything.
    first.savedIndex = 0;
    PlaybackState last = group;
    // Record 5 is the last of six: next looks for record 6, past the end, and stops everything.
    last.channelIndex[1] = 5;
    const std::vector<FileRecord> none;
    PlaybackState closed = group;
    closed.decoder = nullptr;

    // Every slot is stopped, used or not, before the handle closes.
    std::vector<Expected> close;
    for (int k = 0; k < kChannelSlots; ++k)
        close.push_back(S(Op::StopSlot, k));
    close.push_back(S(Op::Unpaused));
    close.push_back(S(Op::CloseDecoder));
    ExpectSteps(CloseSteps(group).steps, close, "close");
    // Without a handle there are no steps at all.
    EXPECT_TRUE(CloseSteps(closed).steps.empty());

    // The trace reads nTemp with the saved index, then the running maximum after each slot. Empty
    // slots (-1) keep that maximum, so the group's trace gives 3, then 4 for slot 1 and 4 again
    // for each slot after it.
    auto trace = [](const char* text) {
        PlaybackStep s = S(Op::Trace);
        s.text = text;
        return s;
    };
    // NextFileTimer follows only an OpenGroupAt, so a next step that stops ends at StopAll.
    struct Case {
        const char* what;
        StepList list;
        std::vector<Expected> steps;
    } cases[] = {
        {"previous: before the group's first record", PreviousSteps(group, records),
         {R(Op::CloseForAnother), R(Op::OpenGroupAt, 2)}},
        {"previous at the first record: stopped", PreviousSteps(first, records), {R(Op::StopAll)}},
        {"previous without records: nothing", PreviousSteps(group, none), {}},
        {"next: after the group's last record", NextSteps(group, records),
         {trace("nTemp:3 ; 3 ; 4 ; 4 ; 4 ; 4 ; 4 ; 4 ; 4 ; "), R(Op::CloseForAnother), R(Op::OpenGroupAt, 5),
          S(Op::NextFileTimer)}},
        {"next at the last record: stopped", NextSteps(last, records),
         {trace("nTemp:3 ; 3 ; 5 ; 5 ; 5 ; 5 ; 5 ; 5 ; 5 ; "), R(Op::StopAll)}},
        {"next without records: nothing", NextSteps(group, none), {}},
    };
    for (const Case& c : cases)
        ExpectSteps(c.list.steps, c.steps, c.what);
}
