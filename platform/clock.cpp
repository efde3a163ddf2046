/*
 * Reads the system clock as local calendar fields or as Unix seconds, and sleeps through a
 * replaceable function. One mutex guards both the fixed time and the sleeper. The fixed time
 * affects LocalNow only; UnixNow keeps following the system clock.
 */
#include "platform/clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace plat {
namespace {
std::mutex gLock;
std::optional<LocalTime> gFixed;
Sleeper gSleeper;
}  // namespace

bool LocalNow(LocalTime& out) {
  {
    std::lock_guard<std::mutex> lock(gLock);
    if (gFixed) {
      out = *gFixed;
      return true;
    }
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  // Taken from the same reading as the seconds, so both describe one instant: 1700000000123 ms
  // gives 123.
  out.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return true;
}

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void SetClockOverride(std::optional<LocalTime> fixed) {
  std::lock_guard<std::mutex> lock(gLock);
  gFixed = fixed;
}

Sleeper SetSleeper(Sleeper sleeper) {
  std::lock_guard<std::mutex> lock(gLock);
  Sleeper old = std::move(gSleeper);
  gSleeper = std::move(sleeper);
  return old;
}

void SleepMs(unsigned milliseconds) {
  // The sleeper is copied and called after the lock is released; otherwise a long sleep would
  // block LocalNow, and a sleeper that calls back into this module would deadlock.
  Sleeper sleeper;
  {
    std::lock_guard<std::mutex> lock(gLock);
    sleeper = gSleeper;
  }
  if (sleeper)
    sleeper(milliseconds);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace plat
