#pragma once
// The local wall clock, replaceable so tests see a fixed time.
#include <functional>
#include <string>

namespace engine {

struct LocalTime {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday

  // A time with its day of week worked out from the date.
  static LocalTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
  // The long time form, 24-hour, hour without a leading zero: "9:05:03".
  std::string LongTimeText() const;
  bool operator==(const LocalTime&) const = default;
};

class Clock {
 public:
  // The current local time from the installed source (the system clock unless replaced).
  static LocalTime Now();
  static LocalTime SystemNow();
  // Every Now() returns `t` until UseSystem().
  static void SetFixed(const LocalTime& t);
  static void SetSource(std::function<LocalTime()> source);
  static void UseSystem() { SetSource(nullptr); }
  // Names the system's default time zone in TZ when nothing is set there,
  // once per process (call it before other threads start). The local time
  // stays the same; without it the C library looks at the zone file again on
  // every local-time conversion, which libzip makes for each entry it opens.
  static void SettleLocalZone();
};

}  // namespace engine
