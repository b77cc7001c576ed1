/*
 * Tests PlanGroupOpening against a table of record lists. For each case it checks the stage, the
 * index opened, and each slot's record, found flag and path, the group's start and the total text.
 * With every planned file treated as open, it then checks OpenedGroup's span and sync. The second
 * test shows that a slot whose file fails to open drops out of the span but still counts in the
 * total, and that a sync on a closed slot falls back to the group's own lead.
 */
#include "playback/GroupOpening.h"

#include "testing/RecordOfDay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A record of channel `channel` from start to end (HHMMSS) on 2026-12-10
// in C:\card\.
FileRecord Rec(int channel, int start, int end, const wchar_t* prefix = L"100")
{
    return RecordOfDay(channel, start, end, L"C:\\card\\", prefix);
}

// Matches OpenSlot's recordIndex of -1, so a slot with no record can be compared directly.
const int kNone = -1;

}  // namespace

// The plan and, with every planned file open and slot `sync` leading on a
// file of `syncFileMs`, the slider's span.
TEST(GroupOpening, PlansTheGroupOfTheChosenRecord)
{
    // Times are HHMMSS written as plain ints, so 235930 is 23:59:30 and 10 is 00:00:10. The
    // midnight case therefore spans 40 s and its total is " / 00:40".
    struct Case {
        const char* what;
        std::vector<FileRecord> records;
        int currentIndex;
        bool restore;
        int savedIndex;
        OpenPlan::Stage stage;
        int opens;                   // the index the plan opens (currentIndex after it)
        std::vector<int> slotRecord; // slots 0..: the record each plays, kNone: none
        int groupStart;              // HHMMSS
        const char* total;
        int sync;
        uint32_t syncFileMs;
        // The span is the group's time unless the sync file is longer. With channel 3 running
        // 08:30:20 to 08:30:50, a 30000 ms sync file still spans 50000. A 70000 ms sync file over
        // a 60 s name spans 70000, while a 20000 ms one keeps 60000.
        int spanMs;
    } cases[] = {
        {"ordinary group of channels 1, 2 and 4",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100500), Rec(4, 100000, 100500)}, 1, false, 0, OpenPlan::Open, 1,
         {0, 1, kNone, 2}, 100000, " / 05:00", 0, 300000, 300000},
        {"start and end seconds apart: 10:00:50 to 10:05:10",
         {Rec(1, 100050, 100510), Rec(2, 100050, 100510)}, 0, false, 0, OpenPlan::Open, 0, {0, 1}, 100050,
         " / 04:20", 0, 260000, 260000},
        {"10:00:10 to 10:05:50", {Rec(1, 100010, 100550)}, 0, false, 0, OpenPlan::Open, 0, {0}, 100010, " / 05:40", 0,
         340000, 340000},
        {"a group over midnight",
         {Rec(1, 235930, 10), Rec(2, 235930, 10), Rec(3, 235930, 10), Rec(4, 235930, 10)}, 2, false, 0,
         OpenPlan::Open, 2, {0, 1, 2, 3}, 235930, " / 00:40", 2, 40000, 40000},
        {"a channel that starts late ends the group",
         {Rec(1, 83000, 83030), Rec(2, 83000, 83030), Rec(4, 83000, 83030), Rec(3, 83020, 83050)}, 0, false, 0,
         OpenPlan::Open, 0, {0, 1, 3, 2}, 83000, " / 00:50", 0, 30000, 50000},
        {"short records are skipped forwards",
         {Rec(1, 90000, 90003), Rec(2, 90000, 90004), Rec(1, 90010, 90110), Rec(2, 90010, 90110)}, 0, false, 0,
         OpenPlan::Open, 2, {2, 3}, 90010, " / 01:00", 0, 60000, 60000},
        {"a pending step opens the remembered record",
         {Rec(1, 90000, 90100), Rec(2, 90000, 90100), Rec(1, 90200, 90300), Rec(2, 90200, 90300)}, 0, true, 2,
         OpenPlan::Open, 2, {2, 3}, 90200, " / 01:00", 0, 60000, 60000},
        {"a missing channel leaves its slot empty",
         {Rec(1, 90000, 90100), Rec(3, 90000, 90100), Rec(4, 90000, 90030)}, 0, false, 0, OpenPlan::Open, 0,
         {0, kNone, 1, 2}, 90000, " / 01:00", 0, 60000, 60000},
        {"the sync file holds more than its name says: the total keeps the name, the span the file",
         {Rec(1, 90000, 90100), Rec(2, 90000, 90100)}, 0, false, 0, OpenPlan::Open, 0, {0, 1}, 90000, " / 01:00", 0,
         70000, 70000},
        {"the sync file holds less than its name says: both keep the name",
         {Rec(1, 90000, 90100), Rec(2, 90000, 90100)}, 0, false, 0, OpenPlan::Open, 0, {0, 1}, 90000, " / 01:00", 0,
         20000, 60000},
        {"no record there", {Rec(1, 90000, 90100)}, 3, false, 0, OpenPlan::NoRecord, 3, {}, 0, "", -1, 0, 0},
        {"only short records from there", {Rec(1, 90000, 90100), Rec(1, 90200, 90202)}, 1, false, 0,
         OpenPlan::NoRecord, 1, {}, 0, "", -1, 0, 0},
        {"a file no channel's name can be opened from",
         {Rec(1, 90000, 90100, L"000"), Rec(2, 90000, 90100, L"000")}, 0, false, 0, OpenPlan::NoFile, 0, {}, 90000,
         "", -1, 0, 0},
    };
    for (const Case& c : cases) {
        const OpenPlan plan = PlanGroupOpening(c.records, c.currentIndex, c.restore, c.savedIndex);
        EXPECT_EQ(plan.stage, c.stage) << c.what;
        EXPECT_EQ(plan.currentIndex, c.opens) << c.what;
        // A NoRecord plan is checked only for its stage and index; its slots and times are not
        // looked at.
        if (plan.stage == OpenPlan::NoRecord)
            continue;
        bool opened[kChannelSlots] = {};
        for (int k = 0; k < kChannelSlots; ++k) {
            // Slots past the case's list expect no record.
            const int want = size_t(k) < c.slotRecord.size() ? c.slotRecord[size_t(k)] : kNone;
            const OpenSlot& slot = plan.slots[k];
            EXPECT_EQ(slot.channelNumber, k + 1) << c.what;
            // For NoFile every slot must have found 0, and nothing else about the slot is checked.
            if (plan.stage == OpenPlan::NoFile) {
                EXPECT_EQ(slot.found, 0) << c.what << ", slot " << k;
                continue;
            }
            EXPECT_EQ(slot.recordIndex, want) << c.what << ", slot " << k;
            EXPECT_EQ(slot.found, want >= 0 ? 1 : 0) << c.what << ", slot " << k;
            // A slot with no record must carry an empty path.
            EXPECT_EQ(slot.path, want >= 0 ? std::wstring(c.records[size_t(want)].path) : std::wstring())
                << c.what << ", slot " << k;
            // opened mirrors found, as if every planned file had opened.
            opened[k] = slot.found != 0;
            // selectedSlot is checked only at the slot that holds the opened record.
            if (want == c.opens)
                EXPECT_EQ(plan.selectedSlot, k) << c.what;
        }
        // Packs the start back into HHMMSS for comparison: {10, 0, 50} gives 100050.
        EXPECT_EQ(plan.groupStart[0] * 10000 + plan.groupStart[1] * 100 + plan.groupStart[2], c.groupStart) << c.what;
        EXPECT_EQ(plan.totalText, c.total) << c.what;
        // Only an Open plan has a group to span.
        if (plan.stage != OpenPlan::Open)
            continue;
        const PlaybackGroup group = OpenedGroup(plan, opened, c.sync, c.syncFileMs);
        EXPECT_EQ(group.spanMs, c.spanMs) << c.what;
        // In every case the requested sync slot is open, so OpenedGroup keeps it.
        EXPECT_EQ(group.sync, c.sync) << c.what;
    }
}

// A slot whose file failed to open takes no part in the group the slider
// spans; the total was told before the files were opened.
TEST(GroupOpening, TheGroupSpansTheSlotsThatOpened)
{
    const std::vector<FileRecord> records = {Rec(1, 90000, 90100), Rec(2, 90000, 90200)};
    const OpenPlan plan = PlanGroupOpening(records, 0, false, 0);
    // The total comes from the longer record, 09:00:00 to 09:02:00, even though its slot will not
    // open.
    EXPECT_EQ(plan.totalText, " / 02:00");
    EXPECT_EQ(plan.groupEnd[1], 2);
    // Slot 1 fails to open, and the slots not listed default to false.
    bool opened[kChannelSlots] = {true, false};
    const PlaybackGroup group = OpenedGroup(plan, opened, 0, 60000);
    // Only slot 0 is left, so the span falls to its 60000 ms file.
    EXPECT_EQ(group.spanMs, 60000);
    EXPECT_FALSE(group.slots[1].open);
    // The engine syncing on a slot that is not open: the group's own lead.
    const PlaybackGroup other = OpenedGroup(plan, opened, 1, 0);
    EXPECT_EQ(other.sync, 0);
}
