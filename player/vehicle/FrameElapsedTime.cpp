/*
 * Reads a frame's clock from bytes 3-5 and counts the seconds forward from a group's start, or
 * returns -1.
 */
#include "vehicle/FrameElapsedTime.h"

#include "recordings/DayClock.h"

int FrameElapsedSeconds(const uint8_t* frame, const int start[3])
{
    if (!frame)
        return -1;
    const int clock[3] = {frame[3], frame[4], frame[5]};
    if (clock[0] > 23 || clock[1] > 59 || clock[2] > 59)
        return -1;
    const int seconds = SecondsFromTo(SecondsOfDay(start[0], start[1], start[2]),
                                      SecondsOfDay(clock[0], clock[1], clock[2]));
    // Half a day on still counts; beyond that the frame is taken as coming before the start.
    return seconds > kSecondsPerDay / 2 ? -1 : seconds;
}
