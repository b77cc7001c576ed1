/*
 * Builds a FileRecord for a day's recording without touching the disk.
 */
#include "testing/RecordOfDay.h"

#include <cstdint>
#include <cwchar>

FileRecord RecordOfDay(int channel, int start, int end, const std::wstring& folder, const wchar_t* prefix,
                       int nameStart, int nameEnd)
{
    FileRecord r;
    r.year = 26;
    r.month = 12;
    r.day = 10;
    // HHMMSS is split by division, so for example 93015 gives hour 9, minute 30 and second 15.
    r.startHour = uint8_t(start / 10000);
    r.startMinute = uint8_t(start / 100 % 100);
    r.startSecond = uint8_t(start % 100);
    r.endHour = uint8_t(end / 10000);
    r.endMinute = uint8_t(end / 100 % 100);
    r.endSecond = uint8_t(end % 100);
    r.channel = channel;
    wchar_t name[64];
    // A negative nameStart or nameEnd uses the record's own time, padded to six digits; for
    // example 93015 becomes 093015.
    std::swprintf(name, 64, L"%ls-%02d-%06d-%06d-00p000.h264", prefix, channel, nameStart < 0 ? start : nameStart,
                  nameEnd < 0 ? end : nameEnd);
    SetRecordName(r, name, folder + name);
    return r;
}
