/*
 * Converts between packed times of day and their fields, counts seconds from one time to another
 * with wrap past midnight, and maps a cut onto the recording's microsecond timestamps through
 * SecondsAfter for both of its ends.
 */
#include "CutTimes.h"

namespace calverin {

int PackTime(const TimeOfDay& t) { return t.hour << 16 | t.minute << 8 | t.second; }

bool UnpackTime(int packed, TimeOfDay* out) {
    // Read as unsigned, a negative packed value keeps its high bits in the hour: -1 gives hour
    // 0xFFFF, which the range check refuses.
    uint32_t v = uint32_t(packed);
    TimeOfDay t;
    t.hour = int(v >> 16);
    t.minute = int(v >> 8 & 0xFF);
    t.second = int(v & 0xFF);
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    if (out) *out = t;
    return true;
}

int SecondsOfDay(const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

int SecondsAfter(const TimeOfDay& start, const TimeOfDay& t) {
    int d = SecondsOfDay(t) - SecondsOfDay(start);
    // From 23:59:50 to 00:00:05: 5 - 86390 = -86385, plus 86400 gives 15.
    return d < 0 ? d + kSecondsPerDay : d;
}

bool IsCutAccepted(const TimeOfDay& cutStart, const TimeOfDay& cutEnd, const TimeOfDay& recordedEnd) {
    const int start = SecondsOfDay(cutStart), end = SecondsOfDay(cutEnd), recorded = SecondsOfDay(recordedEnd);
    return end >= start || (end <= recorded && recorded < start);
}

ClipWindow MapCut(const TimeOfDay& headerStart, uint64_t firstTimestamp, const TimeOfDay& cutStart,
                  const TimeOfDay& cutEnd) {
    int from = SecondsAfter(headerStart, cutStart);
    int to = SecondsAfter(headerStart, cutEnd);
    // Header 08:30:00, cut 08:29:00-08:30:30: from = 86340 and to = 30, so from becomes 0.
    if (from > to) from = 0;   // the start wrapped, the end did not
    ClipWindow w;
    w.start = firstTimestamp + uint64_t(from) * kMicrosPerSecond;
    // Adding one second to the end makes the window stop after the whole end second: a cut from
    // 08:30:20 to 08:30:20 spans 20 s to 21 s.
    w.end = firstTimestamp + uint64_t(to + 1) * kMicrosPerSecond;
    return w;
}

}  // namespace calverin
