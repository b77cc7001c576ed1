// Times of day as recordings carry them (hour, minute, second; or HHMMSS,
// hour x 10000 + minute x 100 + second), and the lengths between them. A
// recorder's clock goes round at midnight: a recording that starts at
// 23:59:30 and ends at 00:00:10 lasts 40 s, and two channels that start at
// 23:59:55 and 00:00:05 started 10 s apart. Every length worked out from
// two times of day comes from here.
#pragma once

const int kSecondsPerDay = 86400;

int SecondsOfDay(int hour, int minute, int second);
// HHMMSS to seconds of the day.
int SecondsOfHms(int hms);

// Seconds from `from` to `to` (both seconds of the day), going forwards
// round the clock, where a `to` up to `lookBack` seconds before `from`
// counts as that much before it (negative) rather than on the next day:
// -lookBack .. 86399 - lookBack. With no look-back: 0..86399, an end
// below its start is on the next day and an end equal to its start is 0.
int SecondsFromTo(int from, int to, int lookBack = 0);

// How far `to` lies from `from` on the 24-hour clock, the shorter way
// round: negative when `to` comes first. -43199..43200.
int SecondsApart(int from, int to);
