// The clock and sleeping.
//
// LocalNow reads the local calendar time; a test can fix the clock with SetClockOverride. Sleeps go
// through a replaceable sleeper so that retry loops can be tested without waiting.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

namespace plat {

struct LocalTime {
  int year, month, day;       // calendar date, month and day from 1
  int hour, minute, second;   // time of day
  int millisecond;            // 0..999
};

// False when the clock cannot be read.
bool LocalNow(LocalTime& out);
// Seconds since 1970 (64-bit).
std::int64_t UnixNow();

void SetClockOverride(std::optional<LocalTime> fixed);

using Sleeper = std::function<void(unsigned milliseconds)>;
Sleeper SetSleeper(Sleeper sleeper);  // empty restores the real sleep; returns the previous one
void SleepMs(unsigned milliseconds);

}  // namespace plat
