#include "playback/GroupOpening.h"

#include "playback/PlayRates.h"
#include "recordings/DayClock.h"

#include <cstdio>
#include <cwchar>

namespace {

void StartOf(const FileRecord& r, int out[3])
{
    out[0] = r.startHour;
    out[1] = r.startMinute;
    out[2] = r.startSecond;
}

void EndOf(const FileRecord& r, int out[3])
{
    out[0] = r.endHour;
    out[1] = r.endMinute;
    out[2] = r.endSecond;
}

bool InRange(const std::vector<FileRecord>& records, int i)
{
    return i >= 0 && static_cast<size_t>(i) < records.size();
}

std::string TotalText(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, " / %02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

ChosenRecord ResolveChosenRecord(const std::vector<FileRecord>& records, int currentIndex, bool restore,
                                 int savedIndex)
{
    ChosenRecord c;
    c.currentIndex = restore ? savedIndex : currentIndex;
    // Short records are skipped forwards, all in one go.
    c.index = FirstPlayableFrom(records, c.currentIndex);
    if (c.index >= 0)
        c.currentIndex = c.index;
    return c;
}

SlotPlace PlaceOnGroup(const FileRecord& r, int groupStart)
{
    // On the 24-hour clock: a recording over midnight lasts from its start
    // to its end on the next day.
    const int from = SecondsApart(groupStart, StartSeconds(r));
    const int to = from + SecondsFromTo(StartSeconds(r), EndSeconds(r));
    SlotPlace place;
    place.from = from > 0 ? from : 0;
    place.to = to > from ? to : from;
    return place;
}

OpenPlan PlanGroupOpening(const std::vector<FileRecord>& records, int currentIndex, bool restore, int savedIndex)
{
    OpenPlan plan;
    const ChosenRecord chosen = ResolveChosenRecord(records, currentIndex, restore, savedIndex);
    plan.currentIndex = chosen.currentIndex;
    if (chosen.index < 0)
        return plan;

    const int s = chosen.index;
    ChannelGroup matched;
    const bool isGroup = MatchChannelFiles(records, s, matched);
    for (int k = 0; k < kChannelSlots; ++k) {
        OpenSlot& slot = plan.slots[k];
        slot.channelNumber = k + 1;
        slot.recordIndex = matched.channelIndex[k];
        slot.found = matched.channelFound[k];
        if (slot.recordIndex < 0)
            continue;
        const FileRecord& r = records[static_cast<size_t>(slot.recordIndex)];
        slot.recordPath = r.path;
        slot.path.assign(r.path, wcsnlen(r.path, 259));
        StartOf(r, slot.start);
        EndOf(r, slot.end);
        if (slot.recordIndex == s)
            plan.selectedSlot = k;
    }
    if (!isGroup) {
        plan.stage = OpenPlan::NoGroup;
        return plan;
    }
    const FileRecord& first = records[static_cast<size_t>(matched.earliest)];
    StartOf(first, plan.groupStart);
    EndOf(first, plan.groupEnd);

    int usable = 0;
    for (OpenSlot& slot : plan.slots) {
        if (slot.found && IsPlayableName(slot.path))
            ++usable;
        else
            slot.found = 0;
    }
    if (usable == 0) {
        plan.stage = OpenPlan::NoFile;
        return plan;
    }

    // The group ends when its last channel does (counted from its start,
    // so an end past midnight comes after one before it).
    const int start = SecondsOfDay(plan.groupStart[0], plan.groupStart[1], plan.groupStart[2]);
    plan.totalSeconds = PlaceOnGroup(first, start).to;
    for (OpenSlot& slot : plan.slots) {
        if (slot.recordIndex < 0)
            continue;
        const FileRecord& r = records[static_cast<size_t>(slot.recordIndex)];
        slot.place = PlaceOnGroup(r, start);
        slot.leadEnd = LeadEndAfter(r, start);
        if (slot.found && slot.place.to > plan.totalSeconds) {
            plan.totalSeconds = slot.place.to;
            for (int i = 0; i < 3; ++i)
                plan.groupEnd[i] = slot.end[i];
        }
    }
    plan.totalText = TotalText(plan.totalSeconds);
    // The label's speeds: the chosen recording's picture rate.
    plan.pictureMs = PictureMsOfName(records[static_cast<size_t>(s)].name);
    plan.stage = OpenPlan::Open;
    return plan;
}

PlaybackGroup OpenedGroup(const OpenPlan& plan, const bool opened[kChannelSlots], int sync, uint32_t syncFileMs)
{
    // Each slot's place from its recording's times, to the second; the
    // slot the engine syncs on at the open starts first, and its file's own
    // length counts too (a name may promise more than the file holds, or
    // less).
    bool open[kChannelSlots] = {};
    uint64_t first[kChannelSlots] = {}, last[kChannelSlots] = {};
    int leadEnd[kChannelSlots] = {};
    for (int k = 0; k < kChannelSlots; ++k) {
        const OpenSlot& slot = plan.slots[k];
        open[k] = opened[k] && slot.recordIndex >= 0;
        if (!open[k])
            continue;
        first[k] = uint64_t(slot.place.from) * 1000000u;
        last[k] = uint64_t(slot.place.to) * 1000000u;
        leadEnd[k] = slot.leadEnd;
    }
    const bool syncOpen = sync >= 0 && sync < kChannelSlots && open[sync];
    if (syncOpen) {
        const uint64_t own = first[sync] + uint64_t(syncFileMs) * 1000u;
        if (own > last[sync])
            last[sync] = own;
    }
    PlaybackGroup group = MakeGroup(open, first, last, leadEnd);
    if (syncOpen)
        group.sync = sync;  // the engine's choice among equal starts
    return group;
}
