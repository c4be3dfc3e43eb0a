#pragma once
// Dates and durations for scripts: the clock in several forms, Unix
// milliseconds, day and minute keys ("yyyyMMdd", "yyyyMMddHHmm") and
// duration texts, the worded ones in the localised words "Day", "Hour",
// "Minutes" and "Second".
//
// A date is milliseconds since 1970-01-01 00:00 in the wall-clock time it
// shows (no time zone attached), so formatting never shifts it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace avg::Toolkit {

class DateEx {
 public:
  static constexpr std::string_view fmt_yyyy_MM_dd_HH_mm_ss = "yyyy-MM-dd HH:mm:ss";
  static constexpr std::string_view fmt_yyyy_MM_dd_HH_mm_ss_fname = "yyyyMMdd_HHmmss";
  static constexpr std::string_view fmt_MM_dd_HH_mm = "MM-dd HH:mm";
  static constexpr std::string_view fmt_yyyy_MM_dd = "yyyy-MM-dd";
  static constexpr std::string_view fmt_yyyyMMdd = "yyyyMMdd";
  static constexpr std::string_view fmt_yyyyMMddHHmm = "yyyyMMddHHmm";
  static constexpr std::string_view fmt_HH_mm_ss = "HH:mm:ss";
  static constexpr std::int64_t TIME_MILLISECOND = 1;
  static constexpr std::int64_t TIME_SECOND = 1000;
  static constexpr std::int64_t TIME_MINUTE = 60000;
  static constexpr std::int64_t TIME_HOUR = 3600000;
  static constexpr std::int64_t TIME_DAY = 86400000;
  static constexpr std::int64_t TIME_WEEK = 604800000;
  static constexpr std::int64_t TIME_YEAR = 31536000000;

  // Local wall-clock milliseconds since 1970-01-01; tests may fix it.
  using LocalClock = std::int64_t (*)();
  static void SetClock(LocalClock clock);

  // 100-nanosecond intervals since 1601-01-01 UTC, and the same in ms.
  static std::int64_t Now();
  static std::int64_t NowMS() { return Now() / 10000; }
  static std::string Format(std::string_view fmt);
  static std::string Format(std::int64_t localMs, std::string_view fmt);
  static std::string NowString() { return Format(fmt_yyyy_MM_dd_HH_mm_ss); }
  static std::string FormatByMs(std::int64_t ms, std::string_view fmt) { return Format(ms, fmt); }
  // The date `x` ms after the epoch 1970-01-01 00:00.
  static std::int64_t EpochDate(std::int64_t x) { return x; }
  // Unix milliseconds of a wall-clock date.
  static std::int64_t ToEpochMs(std::int64_t localMs);
  static std::int64_t NowEpochMs();
  static std::int64_t NewDateLong(std::int64_t diffCSTime, bool isCellMS);

  // Days, hours, minutes, seconds, milliseconds; a part takes its unit as
  // soon as the rest is at least one of it.
  static std::array<int, 5> GetTimeArray(std::int64_t ms);
  static std::string ToHHMMSS(std::int64_t ms);
  static std::string ToStrEn(std::int64_t ms);
  static std::string ToStrCn(std::int64_t ms);
  static std::string ToTimeStr(std::int64_t ms);
  static std::string ToTimeStr2(std::int64_t ms);
  static std::string ToTimeStr3(std::int64_t ms);
  static std::string ToTimeCost(std::int64_t ms);

  static std::string NowStrYyyyMMdd() { return Format(fmt_yyyyMMdd); }
  static std::string NxtStrYyyyMMdd();
  static bool IsSameDateStr(std::string_view dateStr);
  static std::string NowStrYyyyMMddHHmm() { return Format(fmt_yyyyMMddHHmm); }
  static std::string NxtStrYyyyMMddHHmm();
  static bool IsBeforeNow4yyMMddHHmm(std::string_view dateStr);

  // Local wall-clock milliseconds now.
  static std::int64_t LocalNowMs();
};

}  // namespace avg::Toolkit
