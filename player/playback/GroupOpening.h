// How the playback control opens the group of a chosen record, as plain
// values: which record opens (a pending previous/next step, short records
// skipped), the channel files of its group slot by slot, the group's times,
// its total and, once the files are open, the group the slider spans. The
// control makes the engine calls and applies the plan; no file, engine or
// window here.
//
// The total and the span come from one rule (SlotPlace): each slot's
// recording on the group's time, from the group's earliest start, over
// midnight where it goes past it.
#pragma once

#include "playback/ChannelMatching.h"
#include "playback/PlaybackGroup.h"
#include "recordings/FileRecord.h"

#include <stdint.h>
#include <string>
#include <vector>

// The record an open takes: `savedIndex` when a previous/next step is
// pending (`restore`), else `currentIndex`; short records skipped forwards.
// -1 when there is none.
struct ChosenRecord {
    int currentIndex = 0;  // after the pending step
    int index = -1;        // the record to open, -1: none
};
ChosenRecord ResolveChosenRecord(const std::vector<FileRecord>& records, int currentIndex, bool restore,
                                 int savedIndex);

// A recording's place on the group's time, in seconds from the group's
// start (seconds of the day): from its start (never before the group's) to
// its end.
struct SlotPlace {
    int from = 0;
    int to = 0;
};
SlotPlace PlaceOnGroup(const FileRecord& r, int groupStart);

struct OpenSlot {
    int channelNumber = 0;  // slot k: k + 1
    int recordIndex = -1;   // in the records; -1: none
    int found = 0;          // 1: the slot has a file that will be opened
    std::wstring path;      // the file it plays (at most 259 characters)
    std::wstring recordPath;// the record's whole path, to find it again
    int start[3] = {};      // its recording's start and end (hour, minute,
    int end[3] = {};        // second); kept as they were without a record
    SlotPlace place;        // on the group's time
    int leadEnd = 0;        // its end as the lead rule counts it (LeadEndAfter)
};

struct OpenPlan {
    enum Stage {
        NoRecord,   // nothing to open (the list's page follows currentIndex)
        NoGroup,    // the record is of no channel: the slots are emptied
        NoFile,     // no slot has a file that can be opened
        Open,       // the slots' files are to be opened
    } stage = NoRecord;
    int currentIndex = 0;  // the index after a pending step and short records
    int selectedSlot = -1; // the slot of the chosen record
    OpenSlot slots[kChannelSlots];
    int groupStart[3] = {};  // the group's earliest start (Open, NoFile)
    int groupEnd[3] = {};    // the latest end of its files (Open)
    int totalSeconds = 0;
    std::string totalText;   // " / MM:SS"
    int pictureMs = 0;       // the chosen recording's picture interval
};

// The plan for opening the group of the record at `currentIndex` (or at
// `savedIndex` when `restore`).
OpenPlan PlanGroupOpening(const std::vector<FileRecord>& records, int currentIndex, bool restore, int savedIndex);

// The group the engine plays once the files are open: the slots that
// opened (`opened`), on the plan's times; the slot the engine syncs on
// leads and counts its own file's length (`syncFileMs`) where that is
// longer than its name says. `sync` outside the open slots: the group's own
// choice.
PlaybackGroup OpenedGroup(const OpenPlan& plan, const bool opened[kChannelSlots], int sync, uint32_t syncFileMs);
