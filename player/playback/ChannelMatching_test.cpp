/*
 * Checks the channel matching through its public functions. Most tests are tables of cases run in
 * a loop, with each case's text as the failure message. Rec builds a FileRecord as the recorder
 * lists it: times are given as HHMMSS numbers and the name carries the channel and both times, so
 * NameStartEqualsEnd and RecordChannel's name fallback see real names. ExpectGroup compares all
 * eight slots, so any slot a case does not list must stay empty. The cases cover slot filling, the
 * 59 s look-back, the search reach, short records, midnight crossing, the lead choice and the
 * lookup by path.
 */
#include "playback/ChannelMatching.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A record of channel `channel` from start to end (HHMMSS) on 2026-12-`day`,
// named as the recorder names it; `headerChannel` is what the file's header
// gave (by default the same).
FileRecord Rec(int channel, int start, int end, int day = 10, int headerChannel = -1)
{
    FileRecord r;
    r.year = 26;
    r.month = 12;
    r.day = uint8_t(day);
    // Times are split by division, so 235930 gives 23, 59, 30 and 10 gives 00:00:10.
    r.startHour = uint8_t(start / 10000);
    r.startMinute = uint8_t(start / 100 % 100);
    r.startSecond = uint8_t(start % 100);
    r.endHour = uint8_t(end / 10000);
    r.endMinute = uint8_t(end / 100 % 100);
    r.endSecond = uint8_t(end % 100);
    // -1 makes the header's channel the same as the name's. A 0 or 255 here leaves RecordChannel
    // to fall back on the name.
    r.channel = headerChannel < 0 ? channel : headerChannel;
    wchar_t name[64];
    // Example: channel 2 from 5 to 505 is named 000-02-000005-000505-00p000.h264, so the name's
    // third and fourth parts hold its start and end.
    std::swprintf(name, 64, L"000-%02d-%06d-%06d-00p000.h264", channel, start, end);
    SetRecordName(r, name, std::wstring(L"C:\\card\\") + name);
    return r;
}

struct Found {
    int slot;
    int index;
};

void ExpectGroup(const ChannelGroup& g, std::vector<Found> found, const char* what)
{
    for (int k = 0; k < kChannelSlots; ++k) {
        // A slot the case does not list must hold -1 and not be found. A listed slot must hold its
        // index and be found.
        int want = -1;
        for (const Found& f : found)
            if (f.slot == k)
                want = f.index;
        EXPECT_EQ(g.channelIndex[k], want) << what << ", slot " << k;
        EXPECT_EQ(g.channelFound[k], want >= 0 ? 1 : 0) << what << ", slot " << k;
    }
}

}  // namespace

TEST(ChannelMatching, FindsTheOtherChannelsOfTheGroup)
{
    // Worked cases: with channel 1 chosen, its row searches backward only for channels 8, 7 and 6.
    // So in the next-group case index 1 is never read, and index 3 is found forward. In the reach
    // case, channel 2 sits nine records after index 0, one past the reach. The backward case fails
    // because 09:55:00-10:00:00 ends exactly at the chosen start.
    struct Case {
        const char* what;
        std::vector<FileRecord> records;
        int selected;
        bool matched;
        std::vector<Found> found;
    } cases[] = {
        {"channels 1, 2, 4 fill slots 0, 1, 3",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100500), Rec(4, 100000, 100500)}, 0, true,
         {{0, 0}, {1, 1}, {3, 2}}},
        {"channel 2 chosen: channel 1 at index 0 is found backwards",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100500), Rec(3, 100000, 100500)}, 1, true,
         {{0, 0}, {1, 1}, {2, 2}}},
        {"a start 59 s before is taken",
         {Rec(1, 100100, 100600), Rec(2, 100001, 100600)}, 0, true, {{0, 0}, {1, 1}}},
        {"a start 60 s before is not",
         {Rec(1, 100100, 100600), Rec(2, 100000, 100600)}, 0, true, {{0, 0}}},
        {"a short record is not taken",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100004)}, 0, true, {{0, 0}}},
        {"another date is not taken",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100500, 11)}, 0, true, {{0, 0}}},
        {"a start right at the chosen end is not taken",
         {Rec(1, 100000, 100500), Rec(2, 100500, 101000)}, 0, true, {{0, 0}}},
        {"the next group is not taken",
         {Rec(1, 100000, 100500), Rec(2, 100000, 100500), Rec(1, 100500, 101000), Rec(2, 100500, 101000)}, 2, true,
         {{0, 2}, {1, 3}}},
        {"forward searches reach 8 records",
         {Rec(1, 100000, 100500), Rec(1, 100000, 100500), Rec(1, 100000, 100500), Rec(1, 100000, 100500),
          Rec(1, 100000, 100500), Rec(1, 100000, 100500), Rec(1, 100000, 100500), Rec(1, 100000, 100500),
          Rec(1, 100000, 100500), Rec(2, 100000, 100500)},
         0, true, {{0, 0}}},
        {"a backward match must end after the chosen start",
         {Rec(2, 95500, 100000), Rec(3, 100000, 100500)}, 1, true, {{2, 1}}},
        {"the header's channel 0 falls back to the name's",
         {Rec(1, 100000, 100500), Rec(3, 100000, 100500, 10, 0)}, 1, true, {{0, 0}, {2, 1}}},
        {"channel 0 in header and name writes nothing",
         {Rec(0, 100000, 100500)}, 0, false, {}},
        {"channel 9 writes nothing", {Rec(9, 100000, 100500)}, 0, false, {}},
        {"a header channel of 255 with a name of channel 12 writes nothing",
         {Rec(12, 100000, 100500, 10, 255)}, 0, false, {}},
        {"a selection outside the records", {Rec(1, 100000, 100500)}, 1, false, {}},
    };
    for (const Case& c : cases) {
        ChannelGroup g;
        // The failing cases are channel 0 in both header and name, channels 9 and 12, which are no
        // slot, and an index one past the end. Each leaves the group empty.
        EXPECT_EQ(MatchChannelFiles(c.records, c.selected, g), c.matched) << c.what;
        ExpectGroup(g, c.found, c.what);
    }
}

TEST(ChannelMatching, TheGroupTimesAreThoseOfItsEarliestFile)
{
    // Record 1 starts at 10:00:05, before 10:00:10 and 10:00:20, so it is the earliest even though
    // record 0 was chosen.
    std::vector<FileRecord> records = {Rec(1, 100010, 100550), Rec(2, 100005, 100500), Rec(3, 100020, 100600)};
    ChannelGroup g;
    ASSERT_TRUE(MatchChannelFiles(records, 0, g));
    EXPECT_EQ(g.earliest, 1);
    // Equal starts keep the chosen record.
    records = {Rec(1, 100000, 100500), Rec(2, 100000, 100400)};
    // Index 1 (channel 2) is chosen and finds channel 1 backward at the same start. The strict
    // comparison keeps index 1.
    ASSERT_TRUE(MatchChannelFiles(records, 1, g));
    EXPECT_EQ(g.earliest, 1);
}

TEST(ChannelMatching, TotalTimeTexts)
{
    struct Case {
        int start[3], end[3];
        const char* text;
    } cases[] = {
        {{10, 0, 0}, {10, 5, 0}, " / 05:00"},
        {{10, 0, 50}, {10, 5, 10}, " / 04:20"},
        {{10, 0, 10}, {10, 5, 50}, " / 05:40"},
        {{9, 59, 30}, {11, 0, 0}, " / 60:30"},
        {{23, 59, 30}, {0, 0, 10}, " / 00:40"},  // across midnight
        {{23, 59, 50}, {0, 1, 0}, " / 01:10"},
        {{23, 0, 0}, {1, 0, 0}, " / 120:00"},
        {{12, 0, 0}, {12, 0, 0}, " / 00:00"},    // end equal to start
    };
    // 23:00:00 to 01:00:00 goes round midnight to 7200 s, written 120:00, because the minutes are
    // not capped at 59.
    for (const Case& c : cases)
        EXPECT_EQ(TotalTimeText(c.start, c.end), c.text);
}

TEST(ChannelMatching, TheSlotThatEndsLastLeads)
{
    // Slots 1 and 2 end at 10:05:10 and slots 0 and 3 at 10:05:00. Each case's index array names
    // the record that each slot holds.
    const std::vector<FileRecord> records = {
        Rec(1, 100000, 100500), Rec(2, 100000, 100510), Rec(3, 100000, 100510), Rec(4, 100000, 100500)};
    struct Case {
        const char* what;
        int index[kChannelSlots];
        int found[kChannelSlots];
        int candidate;
    } cases[] = {
        {"the later end wins", {0, 1, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0}, 1},
        {"equal ends keep the highest slot", {-1, 1, 2, -1, -1, -1, -1, -1}, {0, 1, 1, 0, 0, 0, 0, 0}, 2},
        {"equal ends keep the highest slot, whichever ends later", {0, -1, -1, 3, -1, -1, -1, -1},
         {1, 0, 0, 1, 0, 0, 0, 0}, 3},
        {"a slot not found takes no part", {0, 1, -1, -1, -1, -1, -1, -1}, {1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"an index outside the records takes no part", {0, 99, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0}, 0},
        {"... nor a negative one", {-1, -1, -1, -1, -1, -1, -1, -1}, {1, 1, 0, 0, 0, 0, 0, 0}, -1},
        {"none left", {0, 1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 0, 0, 0, 0, 0}, -1},
    };
    // In the negative case two slots are marked found but no index is in range, so nothing is
    // usable and the answer is -1.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSyncCandidate(records, c.index, c.found), c.candidate) << c.what;

    // A record whose name's start and end agree counts from its start.
    std::vector<FileRecord> open = {Rec(1, 100000, 100500), Rec(2, 100000, 100000)};
    // The name still reads 10:00:00-10:00:00, so slot 1's lead end is 10:00:00. Slot 0, ending at
    // 10:05:00, therefore leads despite slot 1's later end field.
    open[1].endMinute = 10;  // the engine saw it end at 10:10:00
    EXPECT_TRUE(NameStartEqualsEnd(open[1]));
    EXPECT_FALSE(NameStartEqualsEnd(open[0]));
    const int index[kChannelSlots] = {0, 1, -1, -1, -1, -1, -1, -1};
    const int found[kChannelSlots] = {1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ChooseSyncCandidate(open, index, found), 0);
}

TEST(ChannelMatching, ShortRecordsAreSkippedForwards)
{
    // Record 1 runs from 23:59:58 to 00:00:01. Record 3 lasts 1 s, so nothing playable is left
    // from index 3.
    std::vector<FileRecord> records = {Rec(1, 100000, 100004), Rec(1, 235958, 1), Rec(1, 100010, 100015),
                                       Rec(1, 100020, 100021)};
    EXPECT_TRUE(IsShortRecord(records[0]));
    EXPECT_TRUE(IsShortRecord(records[1]));  // crosses midnight: 3 s
    EXPECT_FALSE(IsShortRecord(records[2]));
    EXPECT_EQ(FirstPlayableFrom(records, 0), 2);
    EXPECT_EQ(FirstPlayableFrom(records, 2), 2);
    EXPECT_EQ(FirstPlayableFrom(records, 3), -1);
    EXPECT_EQ(FirstPlayableFrom(records, 4), -1);
    // Starts below zero and past the end both return -1 without reading a record.
    EXPECT_EQ(FirstPlayableFrom(records, -1), -1);
}

TEST(ChannelMatching, LengthsGoRoundTheClockAtMidnight)
{
    struct Case {
        int start, end;
        bool isShort;
    } cases[] = {
        {235930, 10, false},    // 40 s over midnight
        {235959, 5, false},     // 6 s
        {235958, 2, true},      // 4 s
        {100000, 100005, false},
        {100000, 100004, true},
        {100000, 100000, true}, // end equal to start
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShortRecord(Rec(1, c.start, c.end)), c.isShort) << c.start << "-" << c.end;
    std::vector<FileRecord> records = {Rec(1, 235930, 10), Rec(2, 100000, 100500)};
    // The record over midnight lasts 40 s, so it is itself the first playable one.
    EXPECT_EQ(FirstPlayableFrom(records, 0), 0);

    // The lead rule's ends, from the group's start: past midnight is later.
    EXPECT_EQ(LeadEndAfter(Rec(1, 235930, 10), 86370), 40);
    EXPECT_EQ(LeadEndAfter(Rec(2, 235940, 235959), 86370), 29);
    // 36000 is 10:00:00, so a record from 10:00:10 to 10:05:00 ends 10 + 290 = 300 s after it.
    EXPECT_EQ(LeadEndAfter(Rec(2, 100010, 100500), 36000), 300);
}

TEST(ChannelMatching, ChannelsThatStartEitherSideOfMidnightAreOneGroup)
{
    struct Case {
        const char* what;
        std::vector<FileRecord> records;
        int selected;
        std::vector<Found> found;
        int earliest;
    } cases[] = {
        {"23:59:55 chosen, 00:00:05 of the next day found forwards",
         {Rec(1, 235955, 455, 10), Rec(2, 5, 505, 11)}, 0, {{0, 0}, {1, 1}}, 0},
        {"... and of the same date, as a recorder may write it",
         {Rec(1, 235955, 455, 10), Rec(2, 5, 505, 10)}, 0, {{0, 0}, {1, 1}}, 0},
        {"00:00:05 chosen, 23:59:55 of the day before found backwards",
         {Rec(1, 235955, 455, 10), Rec(2, 5, 505, 11)}, 1, {{0, 0}, {1, 1}}, 0},
        {"a start 10 s before over midnight, listed after, found forwards",
         {Rec(1, 5, 505, 11), Rec(2, 235955, 455, 10)}, 0, {{0, 0}, {1, 1}}, 1},
        {"a start 60 s before over midnight is not",
         {Rec(1, 5, 505, 11), Rec(2, 235905, 455, 10)}, 0, {{0, 0}}, 0},
        {"two days on is not",
         {Rec(1, 235955, 455, 10), Rec(2, 5, 505, 12)}, 0, {{0, 0}}, 0},
        {"a start right at the chosen end after midnight is not taken",
         {Rec(1, 235930, 10, 10), Rec(2, 10, 110, 11)}, 0, {{0, 0}}, 0},
        {"the group after midnight is not taken",
         {Rec(1, 235930, 10, 10), Rec(2, 235930, 10, 10), Rec(1, 10, 110, 11), Rec(2, 10, 110, 11)}, 0,
         {{0, 0}, {1, 1}}, 0},
        {"nor the group before it",
         {Rec(1, 235930, 10, 10), Rec(2, 235930, 10, 10), Rec(1, 10, 110, 11), Rec(2, 10, 110, 11)}, 3,
         {{0, 2}, {1, 3}}, 3},
    };
    for (const Case& c : cases) {
        ChannelGroup g;
        // In the listed-after case, the chosen 00:00:05 sees 23:59:55 as 10 s before, which is
        // inside the look-back, and the start over midnight allows the day before; that record
        // also becomes the earliest. 23:59:05 is 60 s before and is not taken. Day 12 is two days
        // from day 10, so no shift reaches it.
        EXPECT_TRUE(MatchChannelFiles(c.records, c.selected, g)) << c.what;
        ExpectGroup(g, c.found, c.what);
        EXPECT_EQ(g.earliest, c.earliest) << c.what;
    }
}

TEST(ChannelMatching, NamesThatAreNotOpenedAndRecordsFoundAgain)
{
    struct Case {
        const wchar_t* path;
        bool playable;
    } cases[] = {
        {L"C:\\card\\000-01-100000-100500-00p000.h264", false},
        {L"C:\\card\\101-01-100000-100500-00p000.h264", true},
        {L"C:\\card\\9", true},
        {L"C:\\card\\", false},
        {L"", false},
        {L"201-01-100000-100500-00p000.h264", true},
    };
    // Only the first character after the last backslash counts. A leading 0 is not playable, a
    // name that is just 9 is, and a path with no backslash is read from its start.
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayableName(c.path), c.playable) << std::string(c.path, c.path + wcslen(c.path));

    std::vector<FileRecord> records = {Rec(1, 100000, 100500), Rec(2, 100000, 100500)};
    const std::wstring second = records[1].path;
    EXPECT_EQ(FindRecordByPath(records, second, 1), 1);
    // Hint 0 holds another path and hint 7 is out of range, so both fall back to the scan.
    EXPECT_EQ(FindRecordByPath(records, second, 0), 1);
    EXPECT_EQ(FindRecordByPath(records, second, 7), 1);
    records.erase(records.begin());
    // After the erase the record sits at index 0 and hint 1 is past the end, so the scan finds it.
    EXPECT_EQ(FindRecordByPath(records, second, 1), 0);
    EXPECT_EQ(FindRecordByPath(records, L"C:\\card\\gone.h264", 0), -1);
    // An empty path returns -1 before any record is compared.
    EXPECT_EQ(FindRecordByPath(records, L"", 0), -1);
}
