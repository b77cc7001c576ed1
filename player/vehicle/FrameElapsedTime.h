// How far into the playing group an information frame lies, by its own
// clock: what the time label shows while the frames come.
#pragma once

#include <stdint.h>

// Seconds from `from` to `to`, each an hour, minute and second of the day,
// counted forwards: a `to` earlier in the day than `from` lies on the next
// day (a recording that runs past midnight).
int SecondsAcrossMidnight(const int from[3], const int to[3]);

// The seconds into a group that started at `start` (hour, minute, second)
// of the frame whose clock (bytes 3-5: hour, minute, second) is given, or
// -1 when the frame tells none: a clock out of range, or one that lies
// before the start (the short way round the day: more than 12 hours on).
int FrameElapsedSeconds(const uint8_t* frame, const int start[3]);
