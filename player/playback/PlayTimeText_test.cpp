/*
 * Checks the minutes-and-seconds text at rounding-down edges, past an hour and for a negative
 * time.
 */
#include "playback/PlayTimeText.h"

#include <gtest/gtest.h>

TEST(PlayTimeText, MinutesAndSeconds)
{
    struct Case {
        int ms;
        const wchar_t* text;
    } cases[] = {{0, L"00:00"},      {999, L"00:00"},      {59999, L"00:59"}, {60000, L"01:00"},
                 {716000, L"11:56"}, {3600000, L"60:00"}, {-40, L"00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(PlayTimeText(c.ms), c.text) << c.ms;
}
