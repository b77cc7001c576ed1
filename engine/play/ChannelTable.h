// The decoder handle's four slots as plain data and functions, shared by
// the handle, the channel sync and their tests.
#pragma once

#include "MutexLock.h"
#include "SyncRules.h"

#include <stdint.h>

// Which slots hold a file, which play, their start timestamps and the sync
// channel: the bookkeeping behind the handle, without the players.
struct ChannelTable {
    bool open[kChannelCount] = {};
    bool playing[kChannelCount] = {};
    uint64_t start[kChannelCount] = {kNoStart, kNoStart, kNoStart, kNoStart};
    bool carriesInfo[kChannelCount] = {};   // the slot's file has information frames
    int sync = 0;

    static bool Valid(int channel) { return channel >= 0 && channel < kChannelCount; }
    bool HasFile(int channel) const { return Valid(channel) && open[channel]; }
    int OpenCount() const;

    // A file opened in the slot: its start counts, the sync channel is
    // chosen again by the earliest start.
    void Opened(int channel, uint64_t firstTimestamp, bool withInfo = true);
    // The slot is empty again; its start stays for a later open to replace.
    void Closed(int channel);
    // Play or stop of a channel; a channel without a file never plays.
    bool SetPlaying(int channel, bool on);
    // The channel's file ended: it no longer plays and the sync channel is
    // chosen again. Gives the new sync channel.
    int Ended(int channel);
    // The caller's choice. 0: it changed and the playing channels must be
    // made its slaves; 1: unchanged (already the sync channel); -1: refused
    // (no file in that slot).
    int Choose(int channel);
    // The group's time starts at the earliest start of its open channels
    // (kNoStart with none open). The play time and the seeks count from
    // it, whichever channel syncs: when the lead moves to a channel that
    // started later, the time goes on without a jump.
    uint64_t GroupStart() const;
    // The one channel whose information frames the caller is given: the
    // sync channel when its file carries them, else the lowest open channel
    // whose file does (the sync channel when none does). It follows the
    // sync channel, the opens and the closes, never the play: a seek, a
    // rate or a direction cannot make two channels take turns.
    int InfoSource() const;
};

// Where a seek to `groupMs` of the group's time puts a channel whose file
// runs from `first` to `last` (microseconds), in milliseconds of its own
// file: the same moment as every other channel. Before its start it shows
// its first picture (0); past its end it goes to its end, or, when it no
// longer plays (`playing` false: it ended there already), stays where it
// is (-1).
int ChannelSeekMs(int groupMs, uint64_t groupStart, uint64_t first, uint64_t last, bool playing);

// Starts channel `channel` of `table` with `start` (0: started), `lock`
// guarding the table. The channel is marked playing first and `start` runs
// outside the lock: a file so short or damaged that its thread ends at once
// reports that end after the mark, which clears it. (Marked after the
// start, such a channel would stay marked for good, could later become the
// sync channel and hold every other channel still.) A start that fails
// takes the mark back. 1 when it failed or the slot holds no file.
template <class Start> int PlayChannel(CMutexLock& lock, ChannelTable& table, int channel, Start start) {
    {
        CAutoLock hold(lock);
        if (!table.SetPlaying(channel, true)) return 1;
    }
    if (start() == 0) return 0;
    CAutoLock hold(lock);
    table.SetPlaying(channel, false);
    return 1;
}
