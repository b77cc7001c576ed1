// Frame timing of a channel player: how long one frame stays on screen at
// a play rate, and whether the next frame is due. Plain functions over a
// small clock record; the caller passes the tick count, so tests can drive
// time by hand.
#pragma once

#include <stdint.h>

// Milliseconds between two video timestamps (microseconds). A timestamp
// going backwards gives the nominal 40 ms. Rounds up from .6 ms.
uint32_t IntervalMs(uint64_t earlier, uint64_t later);

// The frame interval in forward play at `rate` (an exponent: positive
// shortens, negative lengthens) for pictures `baseMs` apart. The steps
// keep their order at any picture interval, each faster one faster than
// the one before:
// - The first fast steps (recorder 1-3, camera 1-4) show every picture for
//   the recording's own interval times (40 - 9·rate) / 40 (camera:
//   (40 - 8·rate) / 40), rounded to the ms: at 40 ms that takes 9 (8) ms
//   a step off, at any other interval the same share.
// - The faster steps (recorder: I-frames only, `baseMs` their spacing)
//   halve the interval rate - 2 times. A camera file's keep 8 - rate ms at
//   least: in whole ms its fastest step (0: as fast as the pictures decode)
//   and each one below it stay apart at any picture rate. (A recorder's
//   I-frames a second or so apart halve into distinct ms anyway.)
// - Slow steps show each picture 2·|rate| times as long, also beyond
//   kResyncIntervalMs.
// A gap in the recording (`baseMs` above kResyncIntervalMs), or a fast
// step that would still show a picture that long, gives kShowAtOnceMs.
uint32_t ForwardIntervalMs(uint32_t baseMs, int32_t rate, bool cameraFile);
// The same for backward play over I-frames: slow rates divide the spacing
// by 2·|rate|, each step 1 ms shorter than the one before at least.
uint32_t ReverseIntervalMs(uint32_t baseMs, int32_t rate);

constexpr uint32_t kResyncIntervalMs = 5000;
constexpr uint32_t kNominalIntervalMs = 40;
// The slowest step (x16) at the longest interval that is no gap.
constexpr uint32_t kLongestIntervalMs = 16 * kResyncIntervalMs;
// An interval above kLongestIntervalMs: show the picture now and restart
// the clock.
constexpr uint32_t kShowAtOnceMs = 0xFFFFFFFFu;

struct PaceClock {
    uint32_t tick = 0;     // tick count at the last decode or reset
    uint32_t credit = 0;   // lateness carried forward, ms
};

// True when `ms` have passed since `tick`. A tick counter that wrapped
// restarts the tick and is not due.
bool IsDue(uint32_t* tick, uint32_t ms, uint32_t now);

// 1: decode the next frame now; 0: wait. The credit lets a late player
// decode frames back to back until it has caught up. An interval above
// kLongestIntervalMs decodes now and restarts the clock.
int Pace(PaceClock* clock, uint32_t intervalMs, uint32_t now);
// How long until Pace gives 1 for a frame of `intervalMs` (0: now). A
// player rests that long, not a fixed part of the interval: every rest
// costs a wait on the system's scheduler, and under Wine each one is a
// round trip to its server.
uint32_t PaceWaitMs(const PaceClock& clock, uint32_t intervalMs, uint32_t now);
