#include "vehicle/FrameElapsedTime.h"

namespace {

const int kSecondsPerDay = 24 * 3600;

}  // namespace

int SecondsAcrossMidnight(const int from[3], const int to[3])
{
    const int seconds = (to[0] - from[0]) * 3600 + (to[1] - from[1]) * 60 + (to[2] - from[2]);
    return seconds < 0 ? seconds + kSecondsPerDay : seconds;
}

int FrameElapsedSeconds(const uint8_t* frame, const int start[3])
{
    if (!frame)
        return -1;
    const int clock[3] = {frame[3], frame[4], frame[5]};
    if (clock[0] > 23 || clock[1] > 59 || clock[2] > 59)
        return -1;
    const int seconds = SecondsAcrossMidnight(start, clock);
    return seconds > kSecondsPerDay / 2 ? -1 : seconds;
}
