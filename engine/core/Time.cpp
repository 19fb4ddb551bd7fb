/*
 * Keeps the local clock behind the frame timing record, either read from the system or pinned to a
 * chosen moment. Both routes count 100-nanosecond ticks from the start of year 1 and share the
 * same calendar arithmetic. Once pinned, the clock moves only through AdvanceClock or another
 * PinClock. The pin state sits in the engine context's Time record, so it is looked up on each
 * call.
 */
#include "engine/core/Time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kEpochDays = 719162;
constexpr int64_t kTicksPerSecond = 10'000'000;

// Counts years from March, so the leap day comes last and month lengths follow one formula.
// 1970-01-01 becomes year 1969, day 306, and the result is 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}
}  // namespace

Time& Time::Current() {
  return EngineContext::Get<Time>(StateLayer::Core);
}

int64_t Time::LocalTicks() {
  const Time& clock = Current();
  if (clock.pinned_) return clock.pinnedTicks_;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday));
  const int64_t secs = (days + kEpochDays) * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Local time differs from the epoch count by whole seconds, so the fraction can come straight
  // from the latter.
  const auto sub = duration_cast<nanoseconds>(now.time_since_epoch()).count() % 1'000'000'000;
  return secs * kTicksPerSecond + sub / 100;
}

void Time::PinClock(int64_t ticks) {
  Time& t = Current();
  t.pinned_ = true;
  t.pinnedTicks_ = ticks;
  t.pinnedFraction_ = 0;
}
void Time::UnpinClock() {
  Current().pinned_ = false;
}
bool Time::ClockPinned() {
  return Current().pinned_;
}

bool Time::ParseClock(const char* text, int64_t& ticks) {
  int y, mo, d, h, mi, s;
  char tail;
  // The trailing %c catches leftover text: a seventh match means something follows the seconds,
  // and the text is refused with ticks untouched.
  if (std::sscanf(text, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;  // 2026-02-30 is no day
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kEpochDays;
  ticks = (days * 86400 + h * 3600 + mi * 60 + s) * kTicksPerSecond;
  return true;
}

void Time::AdvanceClock(float unscaledSeconds) {
  Time& t = Current();
  if (!t.pinned_ || !(unscaledSeconds > 0) || !std::isfinite(unscaledSeconds)) return;
  // The remainder is carried so short frames lose nothing: two advances of 1.5 ticks add 1, then
  // 2.
  t.pinnedFraction_ += static_cast<double>(unscaledSeconds) * kTicksPerSecond;
  const auto whole = static_cast<int64_t>(t.pinnedFraction_);
  t.pinnedTicks_ += whole;
  t.pinnedFraction_ -= static_cast<double>(whole);
}

}  // namespace engine
