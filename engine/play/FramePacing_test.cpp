#include "FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(IntervalMs, RoundsFromSixTenthsAndTreatsBackwardsAsNominal) {
    struct Case { uint64_t earlier, later; uint32_t ms; } cases[] = {
        {0, 40000, 40},
        {1000000, 1040599, 40},
        {1000000, 1040600, 41},
        {500, 500, 0},
        {2000000, 1000000, 40},            // backwards
        {0, 5000000000ull, 705032},        // only the low 32 bits of the distance count
    };
    for (const Case& c : cases) EXPECT_EQ(IntervalMs(c.earlier, c.later), c.ms) << c.later;
}

TEST(ForwardIntervalMs, FastAndSlowStepsByFileKind) {
    struct Case { uint32_t base; int rate; bool camera; uint32_t ms; } cases[] = {
        {40, 0, false, 40}, {40, 1, false, 31}, {40, 2, false, 22}, {40, 3, false, 13},
        {40, 4, false, 10}, {40, 5, false, 5}, {40, 6, false, 2}, {40, 8, false, 0},
        {40, 1, true, 32}, {40, 4, true, 8}, {40, 5, true, 5}, {40, 6, true, 2},
        {40, -1, false, 80}, {40, -3, false, 240}, {40, -8, false, 640}, {40, -8, true, 640},
        {20, 3, false, 7},                 // a share of any interval: nothing wraps
        {33, 1, false, 26}, {33, 3, false, 11}, {33, 4, true, 7}, {29, 7, true, 1},
        {1000, -8, false, 16000},          // a slow step longer than a gap
        {5001, 0, false, kShowAtOnceMs}, {5001, 2, false, kShowAtOnceMs}, {5001, -1, true, kShowAtOnceMs},
        {40, 40, false, 0},                // hostile rates stay defined
        {40, INT32_MIN, false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForwardIntervalMs(c.base, c.rate, c.camera), c.ms) << c.rate << " camera " << c.camera;
    EXPECT_GT(ForwardIntervalMs(5001, 1, false), kLongestIntervalMs);   // a gap: at once
}

// Every step at 25 pictures a second, as the rate buttons reach them:
// pictures 40 ms apart, I-frames a second apart.
TEST(ForwardIntervalMs, TheStepsAt25PicturesASecond) {
    const uint32_t recorder[17] = {640, 560, 480, 400, 320, 240, 160, 80, 40, 31, 22, 13, 250, 125, 62, 31, 15};
    const uint32_t camera[17] = {640, 560, 480, 400, 320, 240, 160, 80, 40, 32, 24, 16, 8, 5, 2, 1, 0};
    for (int r = -8; r <= 8; ++r) {
        EXPECT_EQ(ForwardIntervalMs(r >= 4 ? 1000 : 40, r, false), recorder[r + 8]) << r;
        EXPECT_EQ(ForwardIntervalMs(40, r, true), camera[r + 8]) << r;
    }
    const uint32_t back[6] = {1000, 500, 250, 166, 125, 100};
    for (int r = 0; r >= -5; --r) EXPECT_EQ(ReverseIntervalMs(1000, r), back[-r]) << r;
}

namespace {

// The speed Pace plays frames `recordingMs` apart at when it shows each
// for `shownMs` and decoding takes no time: recording time over wall time,
// infinite when the frames come back to back.
double PacedSpeed(uint32_t recordingMs, uint32_t shownMs) {
    PaceClock clock;
    uint32_t now = 0;
    int shown = 0;
    for (int tries = 0; shown < 20 && tries < 1000; ++tries) {
        if (Pace(&clock, shownMs, now)) ++shown;
        else now += PaceWaitMs(clock, shownMs, now) ? PaceWaitMs(clock, shownMs, now) : 1;
    }
    return now == 0 ? HUGE_VAL : double(shown) * recordingMs / now;
}

}  // namespace

// At any picture rate a recording file's name can tell (1 to 35 a second),
// for recorder and camera files and I-frames from every picture (backwards)
// or a fraction of a second (forwards) to 4 s apart: each FASTER step plays faster than the one before, each SLOWER
// step slower, each backward step faster.
TEST(ForwardIntervalMs, TheStepsKeepTheirOrderAtEveryPictureRate) {
    for (int fps = 1; fps <= 35; ++fps) {
        const uint32_t pictureMs = uint32_t((1000 + fps / 2) / fps);
        for (uint32_t iframeMs : {pictureMs, 250u, 1000u, 4000u}) {
            for (bool camera : {false, true}) {
                // A recorder's I-frames come a group of pictures apart:
                // closer than 64 ms its fastest steps meet at decode speed.
                if (!camera && iframeMs < 64) continue;
                auto speed = [&](int r) {
                    const uint32_t base = !camera && r >= 4 ? iframeMs : pictureMs;
                    return PacedSpeed(base, ForwardIntervalMs(base, r, camera));
                };
                EXPECT_NEAR(speed(0), 1.0, 1e-9);
                for (int r = 1; r <= 8; ++r)
                    EXPECT_GT(speed(r), speed(r - 1))
                        << "faster " << r << " at " << fps << "/s, camera " << camera << ", I-frames " << iframeMs;
                for (int r = -1; r >= -8; --r)
                    EXPECT_LT(speed(r), speed(r + 1))
                        << "slower " << r << " at " << fps << "/s, camera " << camera;
            }
            for (int r = -1; r >= -5; --r)
                EXPECT_GT(PacedSpeed(iframeMs, ReverseIntervalMs(iframeMs, r)),
                          PacedSpeed(iframeMs, ReverseIntervalMs(iframeMs, r + 1)))
                    << "backwards " << r << " at " << fps << "/s, I-frames " << iframeMs;
        }
    }
}

TEST(ReverseIntervalMs, SlowRatesDivide) {
    EXPECT_EQ(ReverseIntervalMs(1000, -2), 250u);
    EXPECT_EQ(ReverseIntervalMs(1000, -5), 100u);
    EXPECT_EQ(ReverseIntervalMs(1000, 0), 1000u);
    EXPECT_EQ(ReverseIntervalMs(1000, 3), 1000u);
    EXPECT_EQ(ReverseIntervalMs(31, -4), 3u);
    EXPECT_EQ(ReverseIntervalMs(31, -5), 2u);    // 31 / 10 is 3 too: a step faster
    EXPECT_EQ(ReverseIntervalMs(1000, INT32_MIN), 0u);
    EXPECT_EQ(ReverseIntervalMs(12000, -1), kShowAtOnceMs);
}

TEST(IsDue, WaitsTheIntervalAndRestartsOnWrap) {
    uint32_t tick = 1000;
    EXPECT_FALSE(IsDue(&tick, 40, 1039));
    EXPECT_TRUE(IsDue(&tick, 40, 1040));
    EXPECT_EQ(tick, 1000u);
    EXPECT_FALSE(IsDue(&tick, 40, 5));    // the counter wrapped
    EXPECT_EQ(tick, 5u);
    EXPECT_TRUE(IsDue(&tick, 40, 45));
}

// The wait before Pace says "now" is what is left of the interval less the
// credit; a player resting exactly that long wakes up on time.
TEST(PaceWaitMs, IsWhatIsLeftUntilPaceSaysNow) {
    struct Case { uint32_t tick, credit, interval, now, wait; } cases[] = {
        {1000, 0, 40, 1000, 40}, {1000, 0, 40, 1025, 15}, {1000, 0, 40, 1040, 0}, {1000, 0, 40, 1100, 0},
        {1000, 15, 40, 1010, 15},      // credit shortens the wait
        {1000, 60, 40, 1000, 0},       // a whole interval of credit: at once
        {1000, 0, kShowAtOnceMs, 1000, 0},   // at once
        {1000, 0, 6000, 1000, 6000},   // a slow step may be longer than a gap
        {1000, 0, 40, 5, 40},          // the counter wrapped: a whole interval
    };
    for (const Case& c : cases) {
        PaceClock clock{c.tick, c.credit};
        EXPECT_EQ(PaceWaitMs(clock, c.interval, c.now), c.wait) << c.tick << " " << c.credit << " " << c.now;
        PaceClock paced = clock;
        if (c.wait > 0 && c.now >= c.tick) {
            EXPECT_EQ(Pace(&paced, c.interval, c.now + c.wait - 1), 0);
            EXPECT_EQ(Pace(&paced, c.interval, c.now + c.wait), 1);
        } else if (c.now >= c.tick) {
            EXPECT_EQ(Pace(&paced, c.interval, c.now), 1);
        }
    }
}

TEST(Pace, DecodesOnTimeAndCarriesLatenessForward) {
    PaceClock clock;
    clock.tick = 1000;
    EXPECT_EQ(Pace(&clock, 40, 1020), 0);
    EXPECT_EQ(Pace(&clock, 40, 1040), 1);
    EXPECT_EQ(clock.tick, 1040u);
    EXPECT_EQ(clock.credit, 0u);
    // 100 ms late: the 60 ms over the interval stay as credit...
    EXPECT_EQ(Pace(&clock, 40, 1140), 1);
    EXPECT_EQ(clock.credit, 60u);
    // ...so the next frame comes at once; then the player waits again.
    EXPECT_EQ(Pace(&clock, 40, 1140), 1);
    EXPECT_EQ(clock.credit, 20u);
    EXPECT_EQ(Pace(&clock, 40, 1140), 0);
    // The 20 ms left over shorten the next wait: due after 20 ms, not 40.
    EXPECT_EQ(Pace(&clock, 40, 1159), 0);
    EXPECT_EQ(Pace(&clock, 40, 1160), 1);
    EXPECT_EQ(clock.credit, 0u);
}

TEST(Pace, SmallLatenessNeverPilesUpIntoABackToBackFrame) {
    // A player that wakes 7 ms late for every frame keeps showing each
    // frame for about an interval, never one right after another.
    PaceClock clock;
    clock.tick = 0;
    uint32_t now = 0, shown = 0;
    for (int frame = 0; frame < 200; ++frame) {
        uint32_t before = now;
        while (!Pace(&clock, 40, now)) now += 10;
        if (frame > 0) {
            EXPECT_GE(now - before, 30u) << frame;
        }
        now += 7;
        ++shown;
    }
    EXPECT_EQ(shown, 200u);
}

TEST(Pace, HugeIntervalDecodesAndResetsTheClock) {
    PaceClock clock;
    clock.tick = 100;
    clock.credit = 70;
    EXPECT_EQ(Pace(&clock, ForwardIntervalMs(6000, 0, false), 150), 1);   // a 6 s gap
    EXPECT_EQ(clock.tick, 150u);
    EXPECT_EQ(clock.credit, 0u);
}
