#include "recordings/DayClock.h"

#include <gtest/gtest.h>

TEST(DayClock, SecondsFromOneTimeOfDayToAnother)
{
    struct Case {
        int fromHms, toHms, lookBack, seconds;
    } cases[] = {
        {100000, 100500, 0, 300},     // the same day
        {100050, 100510, 0, 260},
        {235930, 10, 0, 40},          // across midnight
        {235930, 1000, 0, 630},
        {235959, 0, 0, 1},
        {0, 235959, 0, 86399},        // an end just before the start: nearly a day
        {120000, 120000, 0, 0},       // an end equal to its start
        {0, 0, 0, 0},
        {100100, 100001, 59, -59},    // within the look-back: before the start
        {100100, 100000, 59, 86340},  // beyond it: on the next day
        {5, 235956, 59, -9},          // looking back across midnight
        {235955, 5, 59, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecondsFromTo(SecondsOfHms(c.fromHms), SecondsOfHms(c.toHms), c.lookBack), c.seconds)
            << c.fromHms << " -> " << c.toHms << " looking back " << c.lookBack;
}

TEST(DayClock, StartsApartOnTheClock)
{
    struct Case {
        int aHms, bHms, apart;
    } cases[] = {
        {235955, 5, 10},      // beside each other across midnight
        {5, 235955, -10},
        {100000, 100010, 10}, // the same day
        {100010, 100000, -10},
        {100000, 100000, 0},
        {0, 120000, 43200},   // half a day: either way round, counted forwards
        {120000, 0, 43200},
        {0, 120001, -43199},
        {10000, 230000, -7200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsApart(SecondsOfHms(c.aHms), SecondsOfHms(c.bHms)), c.apart) << c.aHms << " / " << c.bHms;
    }
    EXPECT_EQ(SecondsOfDay(23, 59, 30), 86370);
    EXPECT_EQ(SecondsOfHms(235930), 86370);
}
