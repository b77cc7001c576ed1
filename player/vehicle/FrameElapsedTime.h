// How far into the playing group an information frame lies, by its own
// clock: what the time label shows while the frames come.
#pragma once

#include <stdint.h>

// The seconds into a group that started at `start` (hour, minute, second)
// of the frame whose clock (bytes 3-5: hour, minute, second) is given, or
// -1 when the frame tells none: a clock out of range, or one that lies
// before the start (the short way round the day: more than 12 hours on).
int FrameElapsedSeconds(const uint8_t* frame, const int start[3]);
