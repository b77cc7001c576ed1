#include "FramePacing.h"

uint32_t IntervalMs(uint64_t earlier, uint64_t later) {
    if (later < earlier) return kNominalIntervalMs;
    uint64_t d = later - earlier;
    uint32_t ms = uint32_t(uint32_t(d) / 1000u);
    if (d % 1000u >= 600u) ms += 1;
    return ms;
}

// Rates come from the caller unchecked: shifts past the word and products
// past 32 bits must not be undefined.
static uint32_t Halve(uint32_t ms, int32_t times) {
    return times >= 32 ? 0u : ms >> times;
}

// `ms` times parts / 40, rounded to the nearest ms.
static uint32_t Share(uint32_t ms, uint32_t parts) {
    return uint32_t((uint64_t(ms) * parts + 20u) / 40u);
}

static uint32_t AtMostLongest(uint64_t ms) {
    return ms > kLongestIntervalMs ? kShowAtOnceMs : uint32_t(ms);
}

uint32_t ForwardIntervalMs(uint32_t baseMs, int32_t rate, bool cameraFile) {
    if (rate > (cameraFile ? 4 : 3)) {
        // I-frames only (recorder), or every picture (camera), halved.
        uint32_t ms = Halve(baseMs, rate - 2);
        if (cameraFile && rate < 8 && ms < uint32_t(8 - rate)) ms = uint32_t(8 - rate);
        return ms > kResyncIntervalMs ? kShowAtOnceMs : ms;
    }
    if (baseMs > kResyncIntervalMs) return kShowAtOnceMs;   // a gap in the recording
    if (rate > 0) return Share(baseMs, 40u - (cameraFile ? 8u : 9u) * uint32_t(rate));
    if (rate < 0) return AtMostLongest(uint64_t(baseMs) * 2u * uint64_t(-int64_t(rate)));
    return baseMs;
}

uint32_t ReverseIntervalMs(uint32_t baseMs, int32_t rate) {
    uint32_t ms = baseMs;
    if (rate < 0) {
        // Each step 1 ms shorter than the one before at least (down to 0):
        // I-frames a picture apart divide into the same whole ms otherwise.
        ms = uint32_t(baseMs / 2u);
        for (int64_t k = 2; k <= -int64_t(rate) && ms > 0; ++k) {
            const uint32_t divided = uint32_t(baseMs / (2u * uint64_t(k)));
            ms = divided < ms ? divided : ms - 1;
        }
    }
    return ms > kResyncIntervalMs ? kShowAtOnceMs : ms;
}

bool IsDue(uint32_t* tick, uint32_t ms, uint32_t now) {
    if (now < *tick) {
        *tick = now;
        return false;
    }
    return now - *tick >= ms;
}

uint32_t PaceWaitMs(const PaceClock& clock, uint32_t intervalMs, uint32_t now) {
    if (intervalMs > kLongestIntervalMs) return 0;
    uint32_t wait = clock.credit >= intervalMs ? 0 : intervalMs - clock.credit;
    if (now < clock.tick) return wait;   // the counter wrapped: Pace restarts the tick
    uint32_t elapsed = now - clock.tick;
    return elapsed >= wait ? 0 : wait - elapsed;
}

int Pace(PaceClock* clock, uint32_t intervalMs, uint32_t now) {
    if (intervalMs > kLongestIntervalMs) {
        clock->tick = now;
        clock->credit = 0;
        return 1;
    }
    // The credit shortens the wait for the next frame too: spent only a
    // whole interval at a time, lateness of a few ms a frame would pile up
    // until one frame was shown for no time at all.
    uint32_t wait = clock->credit >= intervalMs ? 0 : intervalMs - clock->credit;
    if (wait == 0 || IsDue(&clock->tick, wait, now)) {
        clock->credit = clock->credit + (now - clock->tick) - intervalMs;
        clock->tick = now;
        return 1;
    }
    return 0;
}
