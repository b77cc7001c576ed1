/*
 * Converts recording times of day to seconds, and measures lengths between them round midnight.
 */
#include "recordings/DayClock.h"

int SecondsOfDay(int hour, int minute, int second)
{
    return hour * 3600 + minute * 60 + second;
}

int SecondsOfHms(int hms)
{
    return SecondsOfDay(hms / 10000, hms / 100 % 100, hms % 100);
}

int SecondsFromTo(int from, int to, int lookBack)
{
    int d = (to - from + lookBack) % kSecondsPerDay;
    // C++ `%` keeps a negative difference's sign: 235955 to 5 with look-back 59 gives -86331, then
    // 69, and so returns 10.
    if (d < 0)
        d += kSecondsPerDay;
    return d - lookBack;
}

int SecondsApart(int from, int to)
{
    return SecondsFromTo(from, to, kSecondsPerDay / 2 - 1);
}
