/*
 * Groups a chosen recording with the files of the other channels that cover the same time, and
 * answers the control panel's smaller questions about the list: lengths, the leading channel, the
 * first playable record and a record's index by path. MatchChannelFiles reads the chosen record's
 * channel and walks that channel's row of kSearches. For each entry it runs SearchForward or
 * SearchBackward over at most eight neighbours. Both fill the same ChannelGroup through Take and
 * skip a slot already filled, so once a slot is filled it is never replaced. Times are seconds of
 * the day with lengths taken round the clock, and SameDay lets a match carry the neighbouring date
 * when its start lies over midnight.
 */
#include "playback/ChannelMatching.h"

#include "recordings/DayClock.h"
#include "recordings/RecordFileName.h"

#include <cstdio>

namespace {

// The searches for the other channels, by the chosen record's channel:
// positive n = forward search for channel n, negative = backward.
const int kSearches[8][14] = {
    {2, 3, 4, 5, 6, 7, 8, -8, -7, -6},
    {-1, 3, 4, 5, 6, 7, 8, 1, -4, -3, -5, -6, -7, -8},
    {-2, -1, 4, 1, 2, 5, 6, 7, 8, -4, -5, -6, -7, -8},
    {-3, -2, -1, -5, -6, -7, -8, 1, 2, 3, 5, 6, 7, 8},
    {-3, -2, -1, -4, -6, -7, -8, 1, 2, 3, 4, 6, 7, 8},
    {-3, -2, -1, -4, -5, -7, -8, 1, 2, 3, 4, 5, 7, 8},
    {-3, -2, -1, -4, -5, -6, -8, 1, 2, 3, 4, 5, 6, 8},
    {-3, -2, -1, -4, -5, -7, -6, 1, 2, 3, 4, 5, 7, 6},
};
// Forward searches read at most this many records after the chosen one, and backward ones at most
// this many before it, never below index 0.
const int kSearchReach = 8;

struct RecordDate {
    int year, month, day;
    bool operator==(const RecordDate& o) const { return year == o.year && month == o.month && day == o.day; }
};

RecordDate DateOf(const FileRecord& r)
{
    return {r.year, r.month, r.day};
}

// year counts years after 2000. Callers must keep month within 1-12, because days[month - 1] is
// read unchecked.
int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = 2000 + year;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The day before (-1) or after (+1); a date that is no date stays as it is.
RecordDate ShiftDay(RecordDate d, int days)
{
    // The month is checked before DaysInMonth is called, so a bad month never indexes its table;
    // such a date comes back unchanged.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || days == 0)
        return d;
    if (days > 0) {
        if (++d.day > DaysInMonth(d.year, d.month)) {
            d.day = 1;
            // The last day of month 12 rolls over to day 1 of month 1 of the next year.
            if (++d.month > 12) {
                d.month = 1;
                ++d.year;
            }
        }
    } else if (--d.day < 1) {
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        // Going back from day 1 lands on the last day of the month before, so day 1 of month 3 in
        // a leap year becomes day 29 of month 2.
        d.day = DaysInMonth(d.year, d.month);
    }
    return d;
}

// r is of s's recording day: r starts `offset` seconds after s (negative:
// before it), and a start that lies over midnight from s's may carry the
// date of the day before or after.
bool SameDay(const FileRecord& r, const FileRecord& s, int offset)
{
    if (DateOf(r) == DateOf(s))
        return true;
    // Example: s starts at 23:59:55 (86395) and r starts 10 s later, so at = 86405 is past the day
    // and r may carry the next date. A start 10 s before 00:00:05 gives at = -5 and allows the day
    // before.
    const int at = StartSeconds(s) + offset;
    const int crossed = at >= kSecondsPerDay ? 1 : at < 0 ? -1 : 0;
    // Only a start that leaves s's day allows the shifted date, and only by one day, so a date two
    // days on never matches.
    return crossed != 0 && DateOf(r) == ShiftDay(DateOf(s), crossed);
}

int Duration(const FileRecord& r)
{
    // Round the clock: 23:59:58 to 00:00:02 counts as 4 s.
    return SecondsFromTo(StartSeconds(r), EndSeconds(r));
}

bool InRange(const std::vector<FileRecord>& records, int i)
{
    // Negative indices fail here too, so callers may pass -1 or an unchecked hint.
    return i >= 0 && static_cast<size_t>(i) < records.size();
}

// The end that decides which channel leads after another ended.
int EffectiveEnd(const FileRecord& r)
{
    return NameStartEqualsEnd(r) ? StartSeconds(r) : EndSeconds(r);
}

void Take(ChannelGroup& g, int channel, int index)
{
    // Slots are channel - 1, so channel must be 1-8. The channels passed in come from kSearches or
    // from RecordChannel's checked result.
    g.channelIndex[channel - 1] = index;
    g.channelFound[channel - 1] = 1;
}

// How far before the chosen record's start a forward match may start.
const int kForwardLookBack = 59;

void SearchForward(const std::vector<FileRecord>& records, int s, int n, ChannelGroup& g)
{
    const FileRecord& sel = records[s];
    const int length = Duration(sel);
    for (int i = s + 1; i <= s + kSearchReach && InRange(records, i); ++i) {
        const FileRecord& r = records[i];
        // Its start and end on the chosen record's time, from its start.
        const int start = SecondsFromTo(StartSeconds(sel), StartSeconds(r), kForwardLookBack);
        const int end = start + Duration(r);
        // With a chosen length of 300 s, a record starting at 299 s is inside. One that starts at
        // 300 s and lasts five minutes is not, which keeps the next group's file out.
        const bool startsInside = start < length || (start == length && end - length < 5);
        if (startsInside && Duration(r) > 4 && SameDay(r, sel, start) && RecordChannel(r) == n &&
            !g.channelFound[n - 1]) {
            Take(g, n, i);
            return;
        }
    }
}

void SearchBackward(const std::vector<FileRecord>& records, int s, int n, ChannelGroup& g)
{
    // Unlike the forward search, a filled slot ends this search before any record is read.
    if (g.channelFound[n - 1])
        return;
    const FileRecord& sel = records[s];
    for (int i = s - 1; i >= s - kSearchReach && i >= 0; --i) {
        const FileRecord& r = records[i];
        const int start = SecondsApart(StartSeconds(sel), StartSeconds(r));
        // start is negative for an earlier record, and start + Duration(r) > 0 asks that r end
        // after the chosen start. A record from 09:55:00 to 10:00:00, against a chosen start of
        // 10:00:00, gives -300 + 300 = 0 and is not taken.
        if (start + Duration(r) > 0 && Duration(r) > 4 && SameDay(r, sel, start) && RecordChannel(r) == n) {
            Take(g, n, i);
            return;
        }
    }
}

}  // namespace

ChannelGroup::ChannelGroup()
{
    for (int k = 0; k < kChannelSlots; ++k) {
        channelIndex[k] = -1;
        channelFound[k] = 0;
    }
}

int StartSeconds(const FileRecord& r)
{
    return r.startHour * 3600 + r.startMinute * 60 + r.startSecond;
}

int EndSeconds(const FileRecord& r)
{
    return r.endHour * 3600 + r.endMinute * 60 + r.endSecond;
}

bool NameStartEqualsEnd(const FileRecord& r)
{
    std::wstring_view name(r.name);
    size_t parts[5] = {};  // start of each of the first five parts
    // parts[k] is where part k begins. Part 0 begins at 0, so count starts at 1. For
    // 000-02-100000-100000-00p000.h264, parts 2 and 3 begin at 7 and 14, and both begin with
    // 100000.
    size_t count = 1;
    for (size_t i = 0; i < name.size() && count < 5; ++i)
        if (name[i] == L'-')
            parts[count++] = i + 1;
    if (count < 4)
        return false;
    std::wstring_view start = name.substr(parts[2]), end = name.substr(parts[3]);
    if (start.size() < 6 || end.size() < 6)
        return false;
    return start.substr(0, 6) == end.substr(0, 6);
}

bool IsShortRecord(const FileRecord& r)
{
    return Duration(r) <= 4;
}

int RecordChannel(const FileRecord& r)
{
    // The header's channel wins when it is 1-8. A header value such as 0 or 255 falls back to the
    // name.
    if (r.channel >= 1 && r.channel <= kChannelSlots)
        return r.channel;
    std::wstring_view name(r.name);
    if (IsRecordFileName(name)) {
        int c = ParseRecordFileName(name, nullptr, nullptr, nullptr);
        if (c >= 1 && c <= kChannelSlots)
            return c;
    }
    return 0;
}

bool IsPlayableName(const std::wstring& path)
{
    size_t slash = path.find_last_of(L'\\');
    size_t first = slash == std::wstring::npos ? 0 : slash + 1;
    return first < path.size() && path[first] >= L'1' && path[first] <= L'9';
}

bool MatchChannelFiles(const std::vector<FileRecord>& records, int s, ChannelGroup& group)
{
    // The group is reset first, so a false return leaves every slot empty and earliest at -1.
    group = ChannelGroup();
    if (!InRange(records, s))
        return false;
    const int c = RecordChannel(records[s]);
    if (c == 0)
        return false;
    // The chosen record fills its own slot before any search, so searches for its own channel take
    // nothing.
    Take(group, c, s);
    for (int n : kSearches[c - 1]) {
        // Zero entries, which fill the short first row, run no search.
        if (n > 0)
            SearchForward(records, s, n, group);
        else if (n < 0)
            SearchBackward(records, s, -n, group);
    }

    // The earliest start: the chosen record first, then the slots in order.
    group.earliest = s;
    // Only a strictly earlier start replaces the current earliest, so on equal starts the chosen
    // record keeps the place.
    for (int k = 0; k < kChannelSlots; ++k) {
        int i = group.channelIndex[k];
        if (group.channelFound[k] && i >= 0 &&
            SecondsApart(StartSeconds(records[group.earliest]), StartSeconds(records[i])) < 0)
            group.earliest = i;
    }
    return true;
}

std::string TotalTimeText(const int start[3], const int end[3])
{
    const int total =
        SecondsFromTo(SecondsOfDay(start[0], start[1], start[2]), SecondsOfDay(end[0], end[1], end[2]));
    char text[32];
    // Hours fold into the minutes: 09:59:30 to 11:00:00 is 3630 s, written 60:30, and the minutes
    // may exceed two digits.
    std::snprintf(text, sizeof text, " / %02d:%02d", total / 60, total % 60);
    return text;
}

int LeadEndAfter(const FileRecord& r, int groupStart)
{
    const int start = SecondsApart(groupStart, StartSeconds(r));
    // Example: with a group start of 86370 (23:59:30), a record from 23:59:30 to 00:00:10 gives 0
    // + 40 = 40, later than 29 for one from 23:59:40 to 23:59:59.
    return NameStartEqualsEnd(r) ? start : start + Duration(r);
}

int ChooseSyncCandidate(const std::vector<FileRecord>& records, const int channelIndex[kChannelSlots],
                        const int channelFound[kChannelSlots])
{
    auto usable = [&](int k) { return channelFound[k] && InRange(records, channelIndex[k]); };
    int candidate = -1;
    // The highest usable slot is the first candidate, so ties on the end stay with it.
    for (int k = kChannelSlots - 1; k >= 0 && candidate < 0; --k)
        if (usable(k))
            candidate = k;
    if (candidate < 0)
        return -1;
    int candidateEnd = EffectiveEnd(records[channelIndex[candidate]]);
    for (int k = 0; k < kChannelSlots; ++k) {
        if (k == candidate || !usable(k))
            continue;
        int end = EffectiveEnd(records[channelIndex[k]]);
        // Only a strictly later end replaces the candidate: slots 1 and 2 that both end at
        // 10:05:10 leave slot 2.
        if (end > candidateEnd) {
            candidate = k;
            candidateEnd = end;
        }
    }
    return candidate;
}

int LeadEndSeconds(const FileRecord& r)
{
    return EffectiveEnd(r);
}

int FirstPlayableFrom(const std::vector<FileRecord>& records, int from)
{
    for (int i = from; InRange(records, i); ++i)
        if (!IsShortRecord(records[i]))
            return i;
    return -1;
}

int FindRecordByPath(const std::vector<FileRecord>& records, const std::wstring& path, int hint)
{
    if (path.empty())
        return -1;
    // The hint is tried first. An out-of-range hint falls through to the scan in list order.
    if (InRange(records, hint) && path == records[hint].path)
        return hint;
    for (size_t i = 0; i < records.size(); ++i)
        if (path == records[i].path)
            return static_cast<int>(i);
    return -1;
}
