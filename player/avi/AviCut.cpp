/*
 * Holds the export dialog's rules as plain functions over times, names and numbers. Times arrive
 * as HHMMSS integers and become TimeOfDay values through TimeFromHms. They leave packed for the
 * converter, as six digits for file names, or as colon text for the information line. The cut
 * checks build on IsValidTime and CompareTimes, and switch to an offset comparison for a recording
 * over midnight.
 */
#include "avi/AviCut.h"

#include "recordings/DayClock.h"
#include "recordings/RecordFileName.h"

#include <cwchar>

// Splits the decimal digit groups: 101505 gives hour 10, then 1505 / 100 = 15 minutes, and 5
// seconds.
TimeOfDay TimeFromHms(int hms)
{
    TimeOfDay t;
    t.hour = hms / 10000;
    t.minute = hms % 10000 / 100;
    t.second = hms % 100;
    return t;
}

int PackTime(const TimeOfDay& t)
{
    // The hour sits in bits 16 and up, the minute in bits 8-15 and the second in bits 0-7, so
    // 10:15:05 packs to 0x0A0F05.
    return t.hour << 16 | t.minute << 8 | t.second;
}

bool IsValidTime(const TimeOfDay& t)
{
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

int CompareTimes(const TimeOfDay& a, const TimeOfDay& b)
{
    if (a.hour != b.hour)
        return a.hour < b.hour ? -1 : 1;
    if (a.minute != b.minute)
        return a.minute < b.minute ? -1 : 1;
    if (a.second != b.second)
        return a.second < b.second ? -1 : 1;
    return 0;
}

bool IsCutRangeAccepted(const TimeOfDay& start, const TimeOfDay& end)
{
    return IsValidTime(start) && IsValidTime(end) && CompareTimes(end, start) >= 0;
}

bool IsCutRangeAccepted(const TimeOfDay& start, const TimeOfDay& end, const TimeOfDay& recordedStart,
                        const TimeOfDay& recordedEnd)
{
    // Only a recording whose end is earlier than its start counts as over midnight; an equal or
    // later end, or an invalid recorded time, falls back to the one-day rule.
    if (!IsValidTime(recordedStart) || !IsValidTime(recordedEnd) || CompareTimes(recordedEnd, recordedStart) >= 0)
        return IsCutRangeAccepted(start, end);
    if (!IsValidTime(start) || !IsValidTime(end))
        return false;
    auto seconds = [](const TimeOfDay& t) { return SecondsOfDay(t.hour, t.minute, t.second); };
    const int from = seconds(recordedStart);
    // Both ends are measured from the recording's start: from 23:59:30, 23:59:40 is 10 and
    // 00:00:05 is 35, so that cut is taken and its reverse is not.
    return SecondsFromTo(from, seconds(end)) >= SecondsFromTo(from, seconds(start));
}

std::wstring TimeDigits(const TimeOfDay& t)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%02d%02d%02d", t.hour, t.minute, t.second);
    return text;
}

std::wstring AviOutputName(const std::wstring& name, const TimeOfDay& start, const TimeOfDay& end)
{
    return name.substr(0, 7) + TimeDigits(start) + L"-" + TimeDigits(end) + L".AVI";
}

std::wstring AviOutputPath(const std::wstring& destFolder, const std::wstring& sourceFolder,
                           const std::wstring& fileName)
{
    if (fileName.empty())
        return std::wstring();
    std::wstring folder = destFolder.empty() ? sourceFolder : destFolder;
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder + fileName;
}

bool SplitSourcePath(const std::wstring& path, std::wstring& folder, std::wstring& name)
{
    const size_t slash = path.find_last_of(L'\\');
    // npos + 1 wraps to 0, which never equals the size of a non-empty path, so a bare name reaches
    // the next branch; folder and name are left untouched on false.
    if (path.empty() || slash == 0 || slash + 1 == path.size())
        return false;
    if (slash == std::wstring::npos) {
        folder.clear();
        name = path;
        return true;
    }
    folder = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
    return true;
}

bool RangeFromRecordName(const std::wstring& name, int& startHms, int& endHms, std::wstring& info)
{
    if (!IsRecordFileName(std::wstring_view(name)))
        return false;
    int start = 0, end = 0;
    std::wstring text;
    ParseRecordFileName(std::wstring_view(name), &start, &end, &text);
    // Equal times reject the name before any out-parameter is written.
    if (start == end)
        return false;
    startHms = start;
    endHms = end;
    info = text;
    return true;
}

std::wstring HeaderRangeText(int startHms, int endHms)
{
    const TimeOfDay s = TimeFromHms(startHms), e = TimeFromHms(endHms);
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d:%02d:%02d-%02d:%02d:%02d", s.hour, s.minute, s.second, e.hour, e.minute,
                  e.second);
    return text;
}

ProgressStep ReadProgress(int current, int total, int& perMille)
{
    // Failure is tested before the total, so a current of -1 is a failure even with a total of 0.
    if (current < 0)
        return ProgressStep::Failed;
    if (total <= 0)
        return ProgressStep::Ignore;
    if (current >= total) {
        perMille = 1000;
        return current == total ? ProgressStep::Finished : ProgressStep::Move;
    }
    // Multiplying in double keeps current x 1000 from overflowing int: 1 of 130 gives 7.69,
    // truncated to 7, and 2000000000 of 2000000001 gives 999.
    perMille = static_cast<int>(current * 1000.0 / total);
    return ProgressStep::Move;
}
