/*
 * Checks Clock's conversions between dates, ticks, Unix milliseconds and text, and its switch
 * between real time and a test clock. Ticks are 100 ns steps from 0001-01-01, pinned by literal
 * values first, so that other tests can state what they expect through TicksFromDate. The clock
 * mode is static state that outlives a test, hence the ClockTestClock fixture, which goes back to
 * the system clock after each one.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "TempFolder.h"
#include "engine/platform/Clock.h"

namespace {

using engine::Clock;
using platform_tests::ScopedEnv;

struct DateCase {
    int year, month, day, hour, minute, second;
    int64_t ticks;
};

TEST(ClockTest, TicksFromDateCountsFromYearOne) {
    // The second row can be worked by hand: 1 January to 1 March of year 1 is 31 + 28 = 59 days,
    // and 59 * 864'000'000'000 ticks make 50'976'000'000'000.
    const DateCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1, 3, 1, 0, 0, 0, 50'976'000'000'000},
        {1900, 3, 1, 0, 0, 0, 599'317'056'000'000'000},  // 1900 is not a leap year
        {1970, 1, 1, 0, 0, 0, Clock::kUnixEpochTicks},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {2024, 2, 29, 12, 30, 15, 638'448'066'150'000'000},
        {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(Clock::TicksFromDate(c.year, c.month, c.day, c.hour, c.minute, c.second), c.ticks)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

class ClockTestClock : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseSystemClock(); }
};

TEST_F(ClockTestClock, StandsStillAndMovesBySecondsHoursAndDays) {
    const int64_t start = 1'719'828'000'000;  // 2024-07-01 10:00:00 UTC
    Clock::UseTestClock(start);
    EXPECT_TRUE(Clock::IsTestClock());
    EXPECT_EQ(Clock::UnixMs(), start);
    EXPECT_EQ(Clock::UtcTicks(), Clock::TicksFromDate(2024, 7, 1, 10, 0, 0));

    // A quarter second must show as 2'500'000 ticks; the next step adds 7199.75 seconds, which
    // makes two hours exactly.
    Clock::Advance(0.25);
    EXPECT_EQ(Clock::UtcTicks(), Clock::TicksFromDate(2024, 7, 1, 10, 0, 0) + Clock::kTicksPerSecond / 4);
    Clock::Advance(2 * 3600 - 0.25);
    EXPECT_EQ(Clock::UnixMs(), start + 2 * 3'600'000);
    Clock::Advance(3 * 86'400);
    EXPECT_EQ(Clock::UtcTicks(), Clock::TicksFromDate(2024, 7, 4, 12, 0, 0));
}

TEST_F(ClockTestClock, SystemClockFollowsRealTime) {
    Clock::UseTestClock(0);
    Clock::UseSystemClock();
    const int64_t before = static_cast<int64_t>(std::time(nullptr)) * 1000;
    const int64_t now = Clock::UnixMs();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 60'000);
    EXPECT_NEAR(static_cast<double>(Clock::UtcTicks()), static_cast<double>(Clock::TicksFromUnixMs(now)),
                60.0 * Clock::kTicksPerSecond);
}

struct ZoneCase {
    const char* tz;
    int month, day, hour;                     // a UTC instant in 2024
    int localDay, localHour, localMinute;     // the wall clock there
};

TEST_F(ClockTestClock, LocalTicksAreTheLocalWallClock) {
    // POSIX rules need no zone database.
    const ZoneCase cases[] = {
        {"UTC0", 7, 1, 10, 1, 10, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1, 15, 10, 15, 11, 0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 7, 1, 10, 1, 12, 0},
        {"EST5EDT,M3.2.0,M11.1.0", 7, 1, 2, 30, 22, 0},  // still June locally
        {"IST-5:30", 7, 1, 10, 1, 15, 30},
    };
    for (const ZoneCase& c : cases) {
        ScopedEnv tz("TZ", c.tz);
        // The C library goes on using the zone it last read until tzset reads TZ again.
        tzset();
        Clock::UseTestClock(Clock::UnixMsFromTicks(Clock::TicksFromDate(2024, c.month, c.day, c.hour)));
        // A local day above the UTC day means the zone is still in the month before: 02:00 UTC on
        // 1 July is 22:00 on 30 June at UTC-4, and 30 > 1 gives month 6.
        const int localMonth = c.localDay > c.day ? c.month - 1 : c.month;
        EXPECT_EQ(Clock::LocalTicks(), Clock::TicksFromDate(2024, localMonth, c.localDay, c.localHour, c.localMinute))
            << c.tz;
    }
    // The loop's last ScopedEnv is gone by now, so the zone is read once more for the tests that
    // follow.
    tzset();
}

TEST(ClockTest, TickTextRoundTripsAndRejectsJunk) {
    for (int64_t ticks : {int64_t{0}, int64_t{638'448'066'150'000'000}, int64_t{-5}, INT64_MAX}) {
        EXPECT_EQ(Clock::ParseTicks(Clock::FormatTicks(ticks)), ticks);
    }
    EXPECT_EQ(Clock::FormatTicks(638'448'066'150'000'000), "638448066150000000");
    // The twenty-digit number is above INT64_MAX, so it must be refused, not wrapped or clamped.
    for (const char* junk : {"", "-", "+5", " 12", "12 ", "12a", "1.5", "99999999999999999999"}) {
        EXPECT_FALSE(Clock::ParseTicks(junk).has_value()) << '"' << junk << '"';
    }
}

}  // namespace
