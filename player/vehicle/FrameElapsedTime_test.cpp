/*
 * Checks SecondsFromTo across midnight, and FrameElapsedSeconds against a group's start, including
 * clocks out of range and a null frame.
 */
#include "vehicle/FrameElapsedTime.h"

#include "recordings/DayClock.h"

#include <gtest/gtest.h>

#include <cstring>

// Counting is always forwards, so a target one second earlier lands almost a full day on.
TEST(FrameElapsedTime, SecondsCountForwardsAcrossMidnight)
{
    struct Case {
        int from[3], to[3];
        int seconds;
    } cases[] = {
        {{10, 0, 20}, {10, 5, 0}, 280},       // 04:40
        {{10, 0, 50}, {10, 5, 10}, 260},
        {{10, 0, 0}, {10, 0, 0}, 0},
        {{23, 59, 30}, {0, 0, 10}, 40},       // past midnight
        {{23, 0, 0}, {1, 0, 0}, 2 * 3600},
        {{10, 0, 1}, {10, 0, 0}, 86399},      // a second before: the next day
    };
    // The streamed times identify the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(SecondsFromTo(SecondsOfDay(c.from[0], c.from[1], c.from[2]), SecondsOfDay(c.to[0], c.to[1], c.to[2])),
                  c.seconds)
            << c.from[0] << ":" << c.from[1] << ":" << c.from[2] << " to " << c.to[0] << ":" << c.to[1] << ":" << c.to[2];
}

TEST(FrameElapsedTime, AFramesClockAgainstTheGroupsStart)
{
    struct Case {
        int start[3];
        uint8_t clock[3];
        int seconds;
    } cases[] = {
        {{10, 0, 20}, {10, 5, 0}, 280},
        {{10, 0, 0}, {10, 0, 0}, 0},
        {{23, 59, 30}, {0, 1, 5}, 95},        // a recording that runs past midnight
        {{10, 0, 20}, {10, 0, 19}, -1},       // before the start
        {{10, 0, 0}, {4, 0, 0}, -1},          // six hours before
        {{10, 0, 0}, {21, 59, 59}, 43199},    // within half a day on
        {{10, 0, 0}, {24, 0, 0}, -1},         // no clock
        {{10, 0, 0}, {10, 60, 0}, -1},
        {{10, 0, 0}, {10, 0, 60}, -1},
        {{0, 0, 0}, {255, 255, 255}, -1},
    };
    // From 23:59:30 to 00:01:05 is 30 seconds to midnight plus 65, giving 95.
    for (const Case& c : cases) {
        // Only bytes 3-5 carry the clock, and the rest of the 48-byte frame stays zero.
        uint8_t frame[48] = {};
        std::memcpy(frame + 3, c.clock, 3);
        EXPECT_EQ(FrameElapsedSeconds(frame, c.start), c.seconds)
            << int(c.clock[0]) << ":" << int(c.clock[1]) << ":" << int(c.clock[2]);
    }
    const int start[3] = {10, 0, 0};
    // A null frame gives -1 before any byte is read.
    EXPECT_EQ(FrameElapsedSeconds(nullptr, start), -1);
}
