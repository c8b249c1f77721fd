#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Wall clocks of the device. Ticks are 100 ns intervals since midnight,
// 1 January of year 1 (proleptic Gregorian), the unit stored times use.
// Tests swap in a test clock that only moves when they say so.
class Clock {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // Milliseconds since 1970-01-01 UTC.
    static int64_t UnixMs();
    static int64_t UtcTicks();
    // UTC ticks shifted by the local UTC offset in force at this instant.
    static int64_t LocalTicks();
    // Offset of local time from UTC at this instant, in seconds (east positive).
    static int64_t LocalUtcOffsetSeconds();

    // Ticks of a calendar date and time of day (no time zone applied).
    static int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);
    static int64_t TicksFromUnixMs(int64_t unixMs);
    static int64_t UnixMsFromTicks(int64_t ticks);

    // Decimal text of a tick count, and back. Parse accepts an optional
    // leading '-' and digits only; anything else, or overflow, is none.
    static std::string FormatTicks(int64_t ticks);
    static std::optional<int64_t> ParseTicks(std::string_view text);

    // The test clock stands still until Advance moves it.
    static void UseTestClock(int64_t startUnixMs);
    static void Advance(double seconds);
    static void UseSystemClock();
    static bool IsTestClock();
    // Shifts every reading (UTC and local) by this many seconds, to see
    // timed events without waiting; 0 restores the true time.
    static void SetOffsetSeconds(int64_t seconds);
};

}  // namespace engine
