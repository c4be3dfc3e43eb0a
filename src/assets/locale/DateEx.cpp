/*
 * Reads the local clock, turns wall-clock milliseconds into date text and Unix time, and writes
 * durations in several layouts. Whatever asks for the present goes through Clock(), so SetClock
 * moves it all together. Durations are cut into units by GetTimeArray or by Split, which differ on
 * negative input; the worded layouts fetch their unit words from I18NModule.
 */
#include "src/assets/locale/DateEx.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "src/assets/locale/I18NModule.h"

namespace avg::Toolkit {

namespace {

std::int64_t SystemLocalMs() {
  using namespace std::chrono;
  const std::int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(utcMs / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  // At UTC+8 tm_gmtoff is 28800 seconds, so 28800000 ms are added to the UTC time.
  return utcMs + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

DateEx::LocalClock& Clock() {
  // A local static is set up on first use, so the clock is ready even for a call made during
  // static initialisation.
  static DateEx::LocalClock clock = &SystemLocalMs;
  return clock;
}

// Offset of local time from UTC at a wall-clock moment, in ms.
std::int64_t LocalOffsetMs(std::int64_t localMs) {
  std::time_t secs = static_cast<std::time_t>(localMs / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  // Moves day 0 from 1970-01-01 to 0000-03-01, so that years start in March and a leap day comes
  // last in its year.
  z += 719468;
  // An era is 400 years, or 146097 days. The subtraction makes the division round down for
  // negative days, which keeps doe within 0 to 146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, which gives a year of the era from 0 to 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five of them from March hold 153 days. For 1970-01-01 doy is
  // 306, so mp is 1532 / 153 = 10, d is 306 - 306 + 1 = 1 and m is 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the year that began the March before: for 1970-01-01 yy is
  // 1969, and one is added.
  y = static_cast<int>(yy + (m <= 2));
}

std::string Pad(std::int64_t v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return v < 0 ? "-" + s : s;
}

std::string Two(std::int64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

std::string Word(std::string_view key) { return I18NModule::Str(key); }

}  // namespace

// A null clock brings the system clock back.
void DateEx::SetClock(LocalClock clock) { Clock() = clock ? clock : &SystemLocalMs; }

std::int64_t DateEx::LocalNowMs() { return Clock()(); }

std::int64_t DateEx::Now() {
  // 1601-01-01 to 1970-01-01 is 11644473600 seconds.
  return (ToEpochMs(LocalNowMs()) + 11644473600000LL) * 10000;
}

std::string DateEx::Format(std::string_view fmt) { return Format(LocalNowMs(), fmt); }

std::string DateEx::Format(std::int64_t localMs, std::string_view fmt) {
  // Rounds down before 1970 as well, so rest is never negative: -1 ms gives day -1 and a rest of
  // 86399999, which is 23:59:59.
  std::int64_t days = localMs >= 0 ? localMs / TIME_DAY : -((-localMs + TIME_DAY - 1) / TIME_DAY);
  std::int64_t rest = localMs - days * TIME_DAY;
  int y;
  unsigned mo, d;
  CivilFromDays(days, y, mo, d);
  const std::int64_t h = rest / TIME_HOUR, mi = rest % TIME_HOUR / TIME_MINUTE, s = rest % TIME_MINUTE / TIME_SECOND;
  std::string out;
  for (std::size_t i = 0; i < fmt.size();) {
    auto run = [&](char c) {
      std::size_t n = 0;
      while (i + n < fmt.size() && fmt[i + n] == c) ++n;
      return n;
    };
    char c = fmt[i];
    // A whole run of one character is taken at once, since its length sets the width: for 2024
    // "yyyy" gives 2024 and "yy" gives 24.
    std::size_t n = run(c);
    switch (c) {
      case 'y': out += n <= 2 ? Pad(y % 100, 2) : Pad(y, static_cast<int>(n)); break;
      case 'M': out += Pad(mo, n >= 2 ? 2 : 1); break;
      case 'd': out += Pad(d, n >= 2 ? 2 : 1); break;
      case 'H': out += Pad(h, n >= 2 ? 2 : 1); break;
      case 'm': out += Pad(mi, n >= 2 ? 2 : 1); break;
      case 's': out += Pad(s, n >= 2 ? 2 : 1); break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::int64_t DateEx::ToEpochMs(std::int64_t localMs) { return localMs - LocalOffsetMs(localMs); }

std::int64_t DateEx::NowEpochMs() { return ToEpochMs(LocalNowMs()); }

std::int64_t DateEx::NewDateLong(std::int64_t diffCSTime, bool isCellMS) {
  std::int64_t v = NowEpochMs() + diffCSTime;
  // Rounds up to a whole second: 1500 becomes 2000, while 2000 stays.
  if (isCellMS) v = static_cast<std::int64_t>(std::ceil(static_cast<double>(v) / 1000.0)) * 1000;
  return v;
}

std::array<int, 5> DateEx::GetTimeArray(std::int64_t ms) {
  std::array<int, 5> out{0, 0, 0, 0, 0};
  // A negative duration is not split but goes whole into the milliseconds part, so ToStrEn shows
  // it as "00:00".
  if (ms < 0) {
    out[4] = static_cast<int>(ms);
    return out;
  }
  const std::int64_t units[4] = {TIME_DAY, TIME_HOUR, TIME_MINUTE, TIME_SECOND};
  for (int k = 0; k < 4; ++k) {
    if (ms >= units[k]) {
      out[k] = static_cast<int>(ms / units[k]);
      ms %= units[k];
    }
  }
  out[4] = static_cast<int>(ms);
  return out;
}

std::string DateEx::ToHHMMSS(std::int64_t ms) {
  auto t = GetTimeArray(ms);
  return std::to_string(t[1]) + ":" + std::to_string(t[2]) + ":" + std::to_string(t[3]);
}

std::string DateEx::ToStrEn(std::int64_t ms) {
  auto t = GetTimeArray(ms);
  // Days are folded into the hours: 90000000 ms is 1 day and 1 hour and reads "25:00:00".
  const std::int64_t h = t[1] + 24LL * t[0];
  std::string out;
  if (h > 0) out += Two(h) + ":";
  out += Two(t[2]) + ":";
  out += Two(t[3]);
  return out;
}

std::string DateEx::ToStrCn(std::int64_t ms) {
  auto t = GetTimeArray(ms);
  const std::int64_t h = t[1] + 24LL * t[0];
  std::string out;
  if (h > 0) out += Two(h) + Word("Hour");
  if (t[2] > 0) out += Two(t[2]) + Word("Minutes");
  out += Two(t[3]) + Word("Second");
  return out;
}

namespace {

struct Parts {
  std::int64_t days, hours, minutes, seconds;
};

// Division truncates toward zero, so a negative duration gives parts that are negative or zero.
Parts Split(std::int64_t ms) {
  const std::int64_t rest = ms % DateEx::TIME_DAY;
  return {ms / DateEx::TIME_DAY, rest / DateEx::TIME_HOUR, rest % DateEx::TIME_HOUR / DateEx::TIME_MINUTE,
          rest % DateEx::TIME_MINUTE / DateEx::TIME_SECOND};
}

}  // namespace

std::string DateEx::ToTimeStr2(std::int64_t ms) {
  const Parts p = Split(ms);
  std::string out;
  if (p.days != 0) out += std::to_string(p.days) + Word("Day");
  // Once a larger unit is written the smaller ones follow even at zero: 86405000 ms gives 1 day, 0
  // hours, 0 minutes and 5 seconds.
  if (!out.empty() || p.hours >= 1) out += std::to_string(p.hours) + Word("Hour");
  if (!out.empty() || p.minutes >= 1) out += std::to_string(p.minutes) + Word("Minutes");
  out += std::to_string(p.seconds) + Word("Second");
  return out;
}

std::string DateEx::ToTimeStr3(std::int64_t ms) {
  const Parts p = Split(ms);
  std::string out;
  if (p.days != 0) out += std::to_string(p.days) + Word("Day");
  if (!out.empty() || p.hours >= 1) out += std::to_string(p.hours) + Word("Hour");
  return out;
}

std::string DateEx::ToTimeCost(std::int64_t ms) {
  const Parts p = Split(ms);
  // Only the largest unit present is written, and the rest is cut off: 7199000 ms, a second short
  // of two hours, gives 1 hour.
  if (p.days != 0) return std::to_string(p.days) + Word("Day");
  if (p.hours >= 1) return std::to_string(p.hours) + Word("Hour");
  if (p.minutes >= 1) return std::to_string(p.minutes) + Word("Minutes");
  return std::to_string(p.seconds) + Word("Second");
}

std::string DateEx::ToTimeStr(std::int64_t ms) {
  const Parts p = Split(ms);
  const std::int64_t h = 24 * p.days + p.hours;
  std::string out;
  if (h > 0) out += Two(h) + ":";
  out += Two(p.minutes) + ":" + Two(p.seconds);
  return out;
}

// A day added to wall-clock time lands on the next calendar date, across month and year ends too.
std::string DateEx::NxtStrYyyyMMdd() { return Format(LocalNowMs() + TIME_DAY, fmt_yyyyMMdd); }

std::string DateEx::NxtStrYyyyMMddHHmm() { return Format(LocalNowMs() + TIME_MINUTE, fmt_yyyyMMddHHmm); }

bool DateEx::IsSameDateStr(std::string_view dateStr) {
  if (dateStr.empty()) return false;
  // Keys of equal width with the largest unit first sort as text in date order. This holds from
  // the given day on, not just on it: on 20240302 both "20240301" and "20240302" pass.
  return NowStrYyyyMMdd() >= dateStr;
}

bool DateEx::IsBeforeNow4yyMMddHHmm(std::string_view dateStr) {
  if (dateStr.empty()) return false;
  return NowStrYyyyMMddHHmm() >= dateStr;
}

}  // namespace avg::Toolkit
