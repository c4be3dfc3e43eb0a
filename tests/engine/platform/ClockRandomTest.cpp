/*
 * Checks calendar arithmetic, time text and the replaceable time source of the clock, then the
 * seeding and ranges of the random generator. Clock and the default random source are shared by
 * the whole process, so tests that change them put them back before they end. The range and sphere
 * tests draw thousands of values from a fixed seed, so a run repeats exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"

using engine::Clock;
using engine::LocalTime;
using engine::Random;

namespace platformtest {
namespace {

TEST(Clock, DayOfWeekFollowsTheDate) {
  struct Case {
    int y, m, d, dow;
  };
  // Days count from Sunday as 0, so Thursday 1 January 1970 is 4. The rows also cover a date
  // before 1970, a leap day in 2000, and 1 March 1900, which follows 28 February because 1900 is
  // no leap year.
  const Case cases[] = {
      {1970, 1, 1, 4}, {2019, 3, 7, 4}, {2000, 2, 29, 2}, {2024, 12, 31, 2},
      {1969, 12, 31, 3}, {1900, 3, 1, 4}, {2100, 1, 1, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalTime::Make(c.y, c.m, c.d).dayOfWeek, c.dow) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Clock, LongTimeFormHasNoLeadingZeroOnTheHour) {
  struct Case {
    int h, mi, s;
    const char* text;
  };
  const Case cases[] = {{9, 5, 3, "9:05:03"}, {0, 0, 0, "0:00:00"}, {23, 59, 59, "23:59:59"}, {12, 30, 0, "12:30:00"}};
  for (const Case& c : cases) EXPECT_EQ(LocalTime::Make(2019, 3, 7, c.h, c.mi, c.s).LongTimeText(), c.text);
}

TEST(Clock, AFixedClockReplacesTheSystemClockUntilReset) {
  LocalTime fixed = LocalTime::Make(2019, 3, 7, 9, 5, 0, 250);
  Clock::SetFixed(fixed);
  EXPECT_EQ(Clock::Now(), fixed);
  EXPECT_EQ(Clock::Now().millisecond, 250);
  int calls = 0;
  // The source holds a reference to the local calls, so it must be replaced before this test
  // returns; UseSystem below does that.
  Clock::SetSource([&] {
    ++calls;
    return LocalTime::Make(2001, 1, 1);
  });
  EXPECT_EQ(Clock::Now().year, 2001);
  EXPECT_EQ(calls, 1);
  Clock::UseSystem();
  LocalTime now = Clock::Now();
  EXPECT_GE(now.year, 2000);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.millisecond >= 0 && now.millisecond <= 999);
  EXPECT_EQ(now.dayOfWeek, LocalTime::Make(now.year, now.month, now.day).dayOfWeek);
}

TEST(Random, TheSameSeedGivesTheSameNumbers) {
  Random a(123), b(123), c(124);
  std::vector<std::uint32_t> sa, sb, sc;
  for (int i = 0; i < 16; ++i) {
    sa.push_back(a.NextUInt());
    sb.push_back(b.NextUInt());
    sc.push_back(c.NextUInt());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  // Setting the seed again restarts the sequence, even after 16 draws.
  a.SetSeed(123);
  EXPECT_EQ(a.NextUInt(), sa[0]);
  EXPECT_EQ(a.Seed(), 123u);
  Random zero(0);  // a zero seed still moves
  EXPECT_NE(zero.NextUInt(), zero.NextUInt());
}

TEST(Random, FloatRangesIncludeBothEnds) {
  struct Case {
    float min, max;
  };
  // Reversed bounds such as 5 and -5 are accepted and cover the same span; equal bounds must give
  // exactly that value.
  const Case cases[] = {{-1, 1}, {0, 1}, {2.5f, 7}, {5, -5}, {3, 3}};
  Random r(1);
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Each starts at the opposite end, so only real draws can move it outward.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range, not stuck at one end.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.min << ".." << c.max;
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.min << ".." << c.max;
  }
}

TEST(Random, IntegerRangesExcludeTheTopAndHitEveryValue) {
  struct Case {
    int min, max;
    std::size_t distinct;
  };
  // Because the top is excluded, -3 to 3 gives six values, -3 to 2. An empty or reversed range
  // always gives min, so 9 to 2 yields only 9.
  const Case cases[] = {{0, 12, 12}, {-3, 3, 6}, {5, 6, 1}, {7, 7, 1}, {9, 2, 1}};
  Random r(2);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = r.Range(c.min, c.max);
      if (c.max > c.min) {
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.max);
      } else {
        ASSERT_EQ(v, c.min);
      }
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), c.distinct) << c.min << ".." << c.max;
  }
  // The widest range does not overflow.
  int v = r.Range(INT_MIN, INT_MAX);
  EXPECT_LT(v, INT_MAX);
}

TEST(Random, SpherePointsLieInsideAndOnTheUnitSphere) {
  Random r(3);
  float longest = 0;
  for (int i = 0; i < 5000; ++i) {
    engine::Vec3 in = r.InsideUnitSphere();
    ASSERT_LE(in.Length(), 1.0f + 1e-6f);
    longest = std::max(longest, in.Length());
    EXPECT_NEAR(r.OnUnitSphere().Length(), 1.0f, 1e-5f);
  }
  // Points spread evenly through the volume would pass 0.95 about one time in seven, so 5000 draws
  // must reach it.
  EXPECT_GT(longest, 0.95f);
}

TEST(Random, TheSharedSourceTakesItsSeedFromTheSetting) {
  Random::SetDefaultSeed(99);
  std::uint32_t first = Random::Default().NextUInt();
  Random::SetDefaultSeed(99);
  EXPECT_EQ(Random::Default().NextUInt(), first);
  EXPECT_EQ(Random(99).NextUInt(), first);
  // Later tests in the same process would otherwise inherit seed 99.
  Random::SetDefaultSeed(Random::kDefaultSeed);
}

}  // namespace
}  // namespace platformtest
