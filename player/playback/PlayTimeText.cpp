/*
 * Formats milliseconds as zero-padded minutes:seconds; minutes never wrap, so one hour shows
 * 60:00.
 */
#include "playback/PlayTimeText.h"

#include <cstdio>

std::wstring PlayTimeText(int ms)
{
    if (ms < 0)
        ms = 0;
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d:%02d", ms / 60000, ms / 1000 % 60);
    return text;
}
