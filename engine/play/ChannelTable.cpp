/*
 * Keeps per-slot bookkeeping for the decoder handle's channels. Opening a slot or ending its play
 * re-chooses the sync channel through SyncChannelAfterOpen and SyncChannelAfterEnd. GroupStart,
 * InfoSource and ChannelSeekMs only read the arrays.
 */
#include "ChannelTable.h"

int ChannelTable::OpenCount() const {
    int n = 0;
    for (bool o : open) n += o ? 1 : 0;
    return n;
}

void ChannelTable::Opened(int channel, uint64_t firstTimestamp, bool withInfo) {
    if (!Valid(channel)) return;
    open[channel] = true;
    carriesInfo[channel] = withInfo;
    playing[channel] = false;
    start[channel] = firstTimestamp;
    sync = SyncChannelAfterOpen(channel, open, start);
}

void ChannelTable::Closed(int channel) {
    if (!Valid(channel)) return;
    open[channel] = false;
    playing[channel] = false;
}

bool ChannelTable::SetPlaying(int channel, bool on) {
    if (!Valid(channel)) return false;
    // Closed slots are clamped to not playing. The result is false only for a start refused that
    // way; a stop always succeeds.
    playing[channel] = on && open[channel];
    return playing[channel] == on;
}

int ChannelTable::Ended(int channel) {
    if (!Valid(channel)) return sync;
    playing[channel] = false;
    // The slot is unmarked first, so the rule never chooses the channel that just ended.
    sync = SyncChannelAfterEnd(channel, sync, playing, start);
    return sync;
}

int ChannelTable::Choose(int channel) {
    if (!HasFile(channel)) return -1;
    // Returning 1 for the current sync channel spares the caller from re-slaving everyone.
    if (channel == sync) return 1;
    sync = channel;
    return 0;
}

uint64_t ChannelTable::GroupStart() const {
    uint64_t earliest = kNoStart;
    for (int k = 0; k < kChannelCount; ++k)
        if (open[k] && start[k] < earliest) earliest = start[k];
    return earliest;
}

int ChannelTable::InfoSource() const {
    if (HasFile(sync) && carriesInfo[sync]) return sync;
    for (int k = 0; k < kChannelCount; ++k)
        if (open[k] && carriesInfo[k]) return k;
    return sync;
}

int ChannelSeekMs(int groupMs, uint64_t groupStart, uint64_t first, uint64_t last, bool playing) {
    // 64-bit and signed: a moment before the channel's start is negative.
    const int64_t atUs = int64_t(groupStart - first) + int64_t(groupMs) * 1000;
    if (atUs <= 0) return 0;
    const int64_t at = atUs / 1000;
    // For example, start 100 s, first 120 s and groupMs 45000 give 25,000,000 µs, which is 25000
    // ms. A last at or before first gives end 0.
    const int64_t end = last > first ? int64_t((last - first) / 1000) : 0;
    if (at <= end) return int(at);
    return playing ? int(end) : -1;
}
