/*
 * Serves time as 100-nanosecond ticks counted from 0001-01-01 and converts them to and from Unix
 * milliseconds, dates and text. UtcTicks picks the system or the test clock and adds the offset;
 * UnixMs and the local time methods build on it, so they follow both settings. The settings are
 * process-wide atomics.
 */
#include "engine/platform/Clock.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

// The test clock keeps UTC ticks so that Advance keeps sub-millisecond steps.
std::atomic<bool> gTestClock{false};
std::atomic<int64_t> gTestTicks{0};
std::atomic<int64_t> gOffsetTicks{0};

// Days from 0001-01-01 to the given civil date (Gregorian rules extended back).
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // at the end of the counted year.
    const int64_t y = (month <= 2) ? year - 1 : year;
    const int64_t m = (month <= 2) ? month + 9 : month - 3;
    // Counted from 0000-03-01, then moved so that 0001-01-01 is day 0.
    const int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
    // For 0001-01-01, y is 0 and m is 10, so days is (153 * 10 + 2) / 5 = 306 and the result is 0.
    return days - 306;
}

// Rounds towards minus infinity, so instants before 1970 stay before.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    // Division truncates towards zero, so -1 / 1000 gives 0 with remainder -1, corrected here to
    // -1. The divisor must be positive.
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

int64_t SystemUtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    return Clock::kUnixEpochTicks + ns / 100;
}

}  // namespace

int64_t Clock::UtcTicks() {
    return (gTestClock.load() ? gTestTicks.load() : SystemUtcTicks()) + gOffsetTicks.load();
}

void Clock::SetOffsetSeconds(int64_t seconds) { gOffsetTicks.store(seconds * kTicksPerSecond); }

int64_t Clock::UnixMs() { return UnixMsFromTicks(UtcTicks()); }

int64_t Clock::LocalUtcOffsetSeconds() {
    // Uses the clock's own instant, test time and offset included, so daylight saving matches the
    // time being reported.
    const int64_t sinceEpoch = UtcTicks() - kUnixEpochTicks;
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(sinceEpoch, kTicksPerSecond));
    std::tm local{};
    // A failed lookup falls back to UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

int64_t Clock::LocalTicks() {
    return UtcTicks() + LocalUtcOffsetSeconds() * kTicksPerSecond;
}

int64_t Clock::TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
    // Widened before multiplying. Excess carries over: hour 25 lands at 01:00 the next day.
    const int64_t secondsOfDay = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DaysFromCivil(year, month, day) * kTicksPerDay + secondsOfDay * kTicksPerSecond;
}

int64_t Clock::TicksFromUnixMs(int64_t unixMs) { return kUnixEpochTicks + unixMs * kTicksPerMillisecond; }

int64_t Clock::UnixMsFromTicks(int64_t ticks) {
    return FloorDiv(ticks - kUnixEpochTicks, kTicksPerMillisecond);
}

std::string Clock::FormatTicks(int64_t ticks) { return std::to_string(ticks); }

std::optional<int64_t> Clock::ParseTicks(std::string_view text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a '-' but no '+' or spaces, which is the format wanted.
    const auto result = std::from_chars(begin, end, value);
    // Trailing characters, as in "12x", and numbers beyond 64 bits are rejected as well.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

void Clock::UseTestClock(int64_t startUnixMs) {
    // Stored before the flag, so a thread that sees the test clock on also sees its start time.
    gTestTicks.store(TicksFromUnixMs(startUnixMs));
    gTestClock.store(true);
}

void Clock::Advance(double seconds) {
    // Rounding keeps a product just below a whole tick from losing it. The system clock is
    // unaffected.
    gTestTicks.fetch_add(static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

// The offset stays in force and now shifts system time.
void Clock::UseSystemClock() { gTestClock.store(false); }

bool Clock::IsTestClock() { return gTestClock.load(); }

}  // namespace engine
