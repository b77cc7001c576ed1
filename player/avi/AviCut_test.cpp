/*
 * Tests the export rules in AviCut.h with case tables: each row gives inputs and the expected
 * result, and each loop streams the inputs into the failure message so a failing row names itself.
 * Out-parameters are preset before each call, so rows expecting false or Ignore also show that
 * nothing was written.
 */
#include "avi/AviCut.h"

#include "Calverin.h"

#include <gtest/gtest.h>

TEST(AviCut, TimesPackAsTheConverterReadsThem)
{
    // Each row is checked both ways: the HHMMSS integer must split into the time, and the time
    // must pack to the expected value.
    struct Case {
        int hms;
        TimeOfDay time;
        int packed;
    } cases[] = {
        {0, {0, 0, 0}, 0},
        {235959, {23, 59, 59}, 23 << 16 | 59 << 8 | 59},
        {101505, {10, 15, 5}, 0x0A0F05},
        {90000, {9, 0, 0}, 0x090000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeFromHms(c.hms), c.time) << c.hms;
        EXPECT_EQ(PackTime(c.time), c.packed) << c.hms;
        // Ties PackTime to the CALVERIN_PACK_TIME macro from Calverin.h, so the dialog's packing
        // and that macro cannot disagree for these times.
        EXPECT_EQ(PackTime(c.time), CALVERIN_PACK_TIME(c.time.hour, c.time.minute, c.time.second)) << c.hms;
    }
    // Leading zeros are kept: midnight gives six zeros, not a single 0.
    EXPECT_EQ(TimeDigits({0, 0, 0}), L"000000");
    EXPECT_EQ(TimeDigits({23, 59, 59}), L"235959");
}

TEST(AviCut, TheRangeIsCheckedByHourMinuteAndSecond)
{
    // Rows probe each level of the comparison: a later start loses by the minute or the hour even
    // when its seconds are lower, and any field outside its range rejects the row whatever the
    // order.
    struct Case {
        TimeOfDay start, end;
        bool accepted;
    } cases[] = {
        {{10, 15, 5}, {10, 15, 9}, true},
        {{10, 15, 5}, {10, 15, 5}, true},    // one second
        {{0, 0, 0}, {23, 59, 59}, true},
        {{10, 15, 9}, {10, 15, 5}, false},   // end before start
        {{10, 16, 0}, {10, 15, 59}, false},  // by the minute, not the second
        {{11, 0, 0}, {10, 59, 59}, false},   // by the hour
        {{23, 59, 0}, {0, 0, 10}, false},    // no cut across midnight
        {{24, 0, 0}, {24, 0, 1}, false},     // out of range
        {{0, 60, 0}, {0, 60, 1}, false},
        {{0, 0, 5}, {0, 0, 60}, false},
        {{-1, 0, 0}, {0, 0, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCutRangeAccepted(c.start, c.end), c.accepted)
            << c.start.hour << ":" << c.start.minute << ":" << c.start.second << " - " << c.end.hour << ":"
            << c.end.minute << ":" << c.end.second;
}

TEST(AviCut, CutRangesOfARecordingOverMidnight)
{
    // Two recordings: one from 23:59:30 to 00:00:10 that crosses midnight, and one inside 10:15
    // that keeps the one-day rule.
    const TimeOfDay midnightStart{23, 59, 30}, midnightEnd{0, 0, 10};
    const TimeOfDay dayStart{10, 15, 0}, dayEnd{10, 15, 20};
    struct Case {
        TimeOfDay start, end, recordedStart, recordedEnd;
        bool accepted;
    } cases[] = {
        {{23, 59, 30}, {0, 0, 10}, midnightStart, midnightEnd, true},   // the whole recording
        {{23, 59, 40}, {0, 0, 5}, midnightStart, midnightEnd, true},
        {{23, 59, 40}, {23, 59, 50}, midnightStart, midnightEnd, true}, // before midnight
        {{0, 0, 2}, {0, 0, 8}, midnightStart, midnightEnd, true},       // after it
        {{0, 0, 5}, {0, 0, 5}, midnightStart, midnightEnd, true},       // one second
        {{0, 0, 5}, {23, 59, 40}, midnightStart, midnightEnd, false},   // end before start
        {{23, 59, 50}, {23, 59, 40}, midnightStart, midnightEnd, false},
        {{23, 59, 40}, {0, 0, 60}, midnightStart, midnightEnd, false},  // out of range
        // A recording within one day: as before.
        {{10, 15, 5}, {10, 15, 9}, dayStart, dayEnd, true},
        {{10, 15, 9}, {10, 15, 5}, dayStart, dayEnd, false},
        {{23, 59, 0}, {0, 0, 10}, dayStart, dayEnd, false},
        {{10, 15, 5}, {10, 15, 5}, dayStart, dayStart, true},  // start equal to end
    };
    // The four-argument overload: a cut across midnight is refused for the day recording but taken
    // for the one over midnight when its end falls later, counted from 23:59:30.
    for (const Case& c : cases)
        EXPECT_EQ(IsCutRangeAccepted(c.start, c.end, c.recordedStart, c.recordedEnd), c.accepted)
            << c.start.hour << ":" << c.start.minute << ":" << c.start.second << " - " << c.end.hour << ":"
            << c.end.minute << ":" << c.end.second << " of a recording from " << c.recordedStart.hour << ":"
            << c.recordedStart.minute << ":" << c.recordedStart.second;
}

TEST(AviCut, OutputNamesAndPaths)
{
    // One cut, 10:15:05 to 10:15:09, serves every name row; only the first seven characters of
    // each name survive.
    const TimeOfDay s{10, 15, 5}, e{10, 15, 9};
    struct NameCase {
        const wchar_t* name;
        const wchar_t* out;
    } names[] = {
        {L"100-01-101500-101520-00p000.h264", L"100-01-101505-101509.AVI"},
        {L"201-03-000000-000000-02p000.h264", L"201-03-101505-101509.AVI"},
        {L"abc.h", L"abc.h101505-101509.AVI"},  // shorter than 7: the whole name
        {L"", L"101505-101509.AVI"},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(AviOutputName(c.name, s, e), c.out) << c.name;
    // The full-day extremes show each time padded to six digits.
    EXPECT_EQ(AviOutputName(L"x", {0, 0, 0}, {23, 59, 59}), L"x000000-235959.AVI");

    // Rows cover a destination with and without a trailing backslash, a drive root, the fallback
    // to the source folder, and a missing file name.
    struct PathCase {
        const wchar_t *dest, *source, *file, *path;
    } paths[] = {
        {L"D:\\out", L"C:\\rec\\", L"a.AVI", L"D:\\out\\a.AVI"},
        {L"D:\\out\\", L"C:\\rec\\", L"a.AVI", L"D:\\out\\a.AVI"},
        {L"D:\\", L"C:\\rec\\", L"a.AVI", L"D:\\a.AVI"},
        {L"", L"C:\\rec\\", L"a.AVI", L"C:\\rec\\a.AVI"},  // empty: the source folder
        {L"", L"", L"a.AVI", L"a.AVI"},                     // a source without folder
        {L"D:\\out", L"C:\\rec\\", L"", L""},               // no file name: nothing
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(AviOutputPath(c.dest, c.source, c.file), c.path) << c.dest << " | " << c.file;
}

TEST(AviCut, AChosenSourcePathSplitsAtItsLastBackslash)
{
    // taken says whether the split succeeds; folder and name are the expected outputs, empty when
    // nothing is written.
    struct Case {
        const wchar_t* path;
        bool taken;
        const wchar_t *folder, *name;
    } cases[] = {
        {L"C:\\rec\\day\\a.h264", true, L"C:\\rec\\day\\", L"a.h264"},
        {L"a.h264", true, L"", L"a.h264"},
        {L"\\a.h264", false, L"", L""},  // the last backslash is the first character
        {L"C:\\rec\\", false, L"", L""}, // no name
        {L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        // Fresh empty outputs for each row, so a false row also checks that nothing was left in
        // them.
        std::wstring folder, name;
        EXPECT_EQ(SplitSourcePath(c.path, folder, name), c.taken) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(AviCut, OnlyARecordingNameWithARangeGivesTheTimes)
{
    // fromName says whether the name alone gives the range; start, end and info are the expected
    // outputs, left at 0 and empty otherwise.
    struct Case {
        const wchar_t* name;
        bool fromName;
        int start, end;
        const wchar_t* info;
    } cases[] = {
        {L"201-02-101500-102000-02p000.h264", true, 101500, 102000, L"10:15:00-10:20:00 CH02 PAL CIF 25F/S"},
        {L"100-01-000000-235959-00p000.h264", true, 0, 235959, L"00:00:00-23:59:59 CH01 PAL D1 25F/S"},
        {L"201-02-101500-101500-02p000.h264", false, 0, 0, L""},  // still being recorded
        {L"clip.h264", false, 0, 0, L""},
        {L"201-02-101500-102000-02p000.H264", false, 0, 0, L""},  // the rule is case-sensitive
    };
    for (const Case& c : cases) {
        int start = 0, end = 0;
        std::wstring info;
        EXPECT_EQ(RangeFromRecordName(c.name, start, end, info), c.fromName) << c.name;
        EXPECT_EQ(start, c.start) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(info, c.info) << c.name;
    }
    // Header times get the same zero-padded colon format as the times in the information text.
    EXPECT_EQ(HeaderRangeText(101500, 101520), L"10:15:00-10:15:20");
    EXPECT_EQ(HeaderRangeText(0, 235959), L"00:00:00-23:59:59");
}

TEST(AviCut, ProgressReportsMoveTheBarInPerMille)
{
    // Rows walk the bar from 0 to complete, then the reports that must not move it: a total of 0
    // or less, and a negative current, which wins over any total.
    struct Case {
        int current, total;
        ProgressStep step;
        int perMille;  // -7: not given
    } cases[] = {
        {0, 130, ProgressStep::Move, 0},
        {1, 130, ProgressStep::Move, 7},      // 7.69: truncated
        {65, 130, ProgressStep::Move, 500},
        {129, 130, ProgressStep::Move, 992},
        {130, 130, ProgressStep::Finished, 1000},
        {1, 1, ProgressStep::Finished, 1000},
        {2000000000, 2000000001, ProgressStep::Move, 999},  // no overflow
        {0, 0, ProgressStep::Ignore, -7},     // a total of 0 divides nothing
        {5, 0, ProgressStep::Ignore, -7},
        {3, -4, ProgressStep::Ignore, -7},
        {-1, 130, ProgressStep::Failed, -7},
        {-1, 0, ProgressStep::Failed, -7},    // failed before the clip was measured
    };
    for (const Case& c : cases) {
        // -7 cannot come from the computation, so rows expecting it detect any write by
        // ReadProgress.
        int perMille = -7;
        EXPECT_EQ(ReadProgress(c.current, c.total, perMille), c.step) << c.current << "/" << c.total;
        EXPECT_EQ(perMille, c.perMille) << c.current << "/" << c.total;
    }
}
