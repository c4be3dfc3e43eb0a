/*
 * Supplies local wall-clock times, either from the system or from a replaceable source. Now()
 * calls the installed source and falls back to SystemNow() when that function is empty, while
 * Make() fills a time from given fields and computes its weekday. The source is one process-wide
 * function, so a replacement reaches every later caller of Now().
 */
#include "engine/platform/Clock.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::function<LocalTime()>& Source() {
  static std::function<LocalTime()> source;
  return source;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counts years from March, so a leap day falls at the year's end and needs no special case.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080: 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

LocalTime LocalTime::Make(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  t.millisecond = millisecond;
  // An out-of-range month or day counts as 1 for the weekday only; the fields keep what was given.
  unsigned m = month >= 1 && month <= 12 ? static_cast<unsigned>(month) : 1;
  unsigned d = day >= 1 && day <= 31 ? static_cast<unsigned>(day) : 1;
  long long days = DaysFromCivil(year, m, d);
  // The remainder can be negative before 1970, hence the + 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday.
  t.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  return t;
}

std::string LocalTime::LongTimeText() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d", hour, minute, second);
  return buf;
}

void Clock::SettleLocalZone() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
  });
}

LocalTime Clock::SystemNow() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The zone conversion takes a lock and walks the zone's rules: it is done
  // once a second per thread (every log line asks the time).
  thread_local time_t convertedSecond = -1;
  thread_local struct tm converted {};
  if (ts.tv_sec != convertedSecond) {
    localtime_r(&ts.tv_sec, &converted);
    convertedSecond = ts.tv_sec;
  }
  const struct tm& tm = converted;
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
  t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  t.dayOfWeek = tm.tm_wday;
  return t;
}

LocalTime Clock::Now() {
  auto& source = Source();
  return source ? source() : SystemNow();
}

void Clock::SetFixed(const LocalTime& t) {
  Source() = [t] { return t; };
}

void Clock::SetSource(std::function<LocalTime()> source) { Source() = std::move(source); }

}  // namespace engine
