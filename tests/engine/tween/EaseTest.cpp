/*
 * Checks easing curves by direct evaluation, by number and name lookup, and through whole tweens
 * stepped frame by frame. The kStandard table feeds both the direct check and the tween check, so
 * a correct curve driven with the wrong time fails only in the second. Tests that step frames or
 * count warnings use the TweenTest fixture, while the others call the functions without any setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TweenFixture.h"
#include "engine/tween/Ease.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// The standard (Penner) equations evaluated independently at t = 0.2, 0.35,
// 0.5 and 0.8 (back: overshoot 1.70158; elastic: period 0.3, in-out 0.45).
struct EasePoints {
  Ease ease;
  // One value for each entry of kTimes, in the same order. Values may leave the range 0 to 1:
  // OutElastic at 0.2 is 1 + 2^-2 * sin(150 degrees) = 1.125.
  double at[4];
};
constexpr double kTimes[4] = {0.2, 0.35, 0.5, 0.8};
// The flash curves have no rows here and are checked in a test of their own.
const EasePoints kStandard[] = {
    {Ease::Default, 0.360000, 0.577500, 0.750000, 0.960000},  // the default is out-quad
    {Ease::Linear, 0.200000, 0.350000, 0.500000, 0.800000},
    {Ease::InSine, 0.048943, 0.147360, 0.292893, 0.690983},
    {Ease::OutSine, 0.309017, 0.522499, 0.707107, 0.951057},
    {Ease::InOutSine, 0.095492, 0.273005, 0.500000, 0.904508},
    {Ease::InQuad, 0.040000, 0.122500, 0.250000, 0.640000},
    {Ease::OutQuad, 0.360000, 0.577500, 0.750000, 0.960000},
    {Ease::InOutQuad, 0.080000, 0.245000, 0.500000, 0.920000},
    {Ease::InCubic, 0.008000, 0.042875, 0.125000, 0.512000},
    {Ease::OutCubic, 0.488000, 0.725375, 0.875000, 0.992000},
    {Ease::InOutCubic, 0.032000, 0.171500, 0.500000, 0.968000},
    {Ease::InQuart, 0.001600, 0.015006, 0.062500, 0.409600},
    {Ease::OutQuart, 0.590400, 0.821494, 0.937500, 0.998400},
    {Ease::InOutQuart, 0.012800, 0.120050, 0.500000, 0.987200},
    {Ease::InQuint, 0.000320, 0.005252, 0.031250, 0.327680},
    {Ease::OutQuint, 0.672320, 0.883971, 0.968750, 0.999680},
    {Ease::InOutQuint, 0.005120, 0.084035, 0.500000, 0.994880},
    {Ease::InExpo, 0.003906, 0.011049, 0.031250, 0.250000},
    {Ease::OutExpo, 0.750000, 0.911612, 0.968750, 0.996094},
    {Ease::InOutExpo, 0.007812, 0.062500, 0.500000, 0.992188},
    {Ease::InCirc, 0.020204, 0.063250, 0.133975, 0.400000},
    {Ease::OutCirc, 0.600000, 0.759934, 0.866025, 0.979796},
    {Ease::InOutCirc, 0.041742, 0.142929, 0.500000, 0.958258},
    {Ease::InElastic, -0.001953, 0.005524, -0.015625, -0.125000},
    {Ease::OutElastic, 1.125000, 0.955806, 1.015625, 1.001953},
    {Ease::InOutElastic, -0.003906, -0.031250, 0.500000, 1.003906},
    {Ease::InBack, -0.046451, -0.092613, -0.087698, 0.294198},
    {Ease::OutBack, 0.705802, 0.976996, 1.087697, 1.046451},
    {Ease::InOutBack, -0.092556, -0.019226, 0.500000, 1.092556},
    {Ease::InBounce, 0.060000, 0.167344, 0.234375, 0.697500},
    {Ease::OutBounce, 0.302500, 0.926406, 0.765625, 0.940000},
    {Ease::InOutBounce, 0.113750, 0.159687, 0.500000, 0.886250},
};

// The table is rounded to six decimals and the curves take a float, hence a small tolerance
// instead of equality.
TEST(Ease, MatchesTheStandardEquationsAtChosenPoints) {
  for (const auto& row : kStandard)
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(EvaluateEase(row.ease, static_cast<float>(kTimes[i])), row.at[i], 2e-5)
          << EaseName(row.ease) << " at " << kTimes[i];
}

// The ends must be exact, though a bare formula may miss them: the InExpo rows follow 2^(10 * (t -
// 1)), which at 0 would give about 0.001. Times outside 0 to 1 are held to the nearer end.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int n = 0; n < kEaseCount; ++n) {
    const Ease e = static_cast<Ease>(n);
    EXPECT_EQ(EvaluateEase(e, 0), 0) << EaseName(e);
    EXPECT_EQ(EvaluateEase(e, 1), 1) << EaseName(e);
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0) << EaseName(e) << " before the start";
    EXPECT_EQ(EvaluateEase(e, 1.5f), 1) << EaseName(e) << " after the end";
  }
}

// The expected values fit one triangle wave w that is 1 at 0.2 and 0 at 0.4. InFlash is w * t and
// OutFlash is w * (1 - t) + t, so OutFlash at 0.4 gives 0.4. InOutFlash runs its weight from 0 to
// 1 in each half: at 0.1, w is 0.5 and the weight 0.2, giving 0.1.
TEST(Ease, FlashCurvesSwingBetweenStartAndEnd) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      // Flash: full swings, at the end value at 0.2, 0.6 and 1, back at the start at 0.4 and 0.8.
      {Ease::Flash, 0.2f, 1},
      {Ease::Flash, 0.4f, 0},
      {Ease::Flash, 0.6f, 1},
      {Ease::Flash, 0.8f, 0},
      {Ease::Flash, 0.1f, 0.5f},
      // InFlash: the swings grow; each peak reaches only as far as the time.
      {Ease::InFlash, 0.2f, 0.2f},
      {Ease::InFlash, 0.4f, 0},
      {Ease::InFlash, 0.6f, 0.6f},
      // OutFlash: at the end value from the first peak, the dips get shallower.
      {Ease::OutFlash, 0.2f, 1},
      {Ease::OutFlash, 0.4f, 0.4f},
      {Ease::OutFlash, 0.8f, 0.8f},
      // InOutFlash: InFlash in the first half, OutFlash in the second.
      {Ease::InOutFlash, 0.1f, 0.1f},
      {Ease::InOutFlash, 0.5f, 0.5f},
      {Ease::InOutFlash, 0.6f, 1},
      {Ease::InOutFlash, 0.7f, 0.7f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4) << EaseName(c.ease) << " at " << c.t;
}

// The numbers are a fixed mapping, so reordering the enum breaks this test. The listed pairs pin
// chosen curves, and the loop then checks that each number converts back to itself.
TEST_F(TweenTest, EaseNumbersFollowTheFixedTable) {
  struct Case {
    int number;
    Ease ease;
  };
  const Case cases[] = {{0, Ease::Default},     {1, Ease::Linear},       {2, Ease::InSine},      {4, Ease::InOutSine},
                        {5, Ease::InQuad},      {6, Ease::OutQuad},      {10, Ease::InOutCubic}, {11, Ease::InQuart},
                        {16, Ease::InOutQuint}, {17, Ease::InExpo},      {22, Ease::InOutCirc},  {23, Ease::InElastic},
                        {27, Ease::OutBack},    {31, Ease::InOutBounce}, {32, Ease::Flash},      {33, Ease::InFlash},
                        {34, Ease::OutFlash},   {35, Ease::InOutFlash}};
  for (const auto& c : cases) EXPECT_EQ(EaseFromNumber(c.number), c.ease) << c.number;
  for (int n = 0; n < kEaseCount; ++n) EXPECT_EQ(static_cast<int>(EaseFromNumber(n)), n);
  EXPECT_EQ(Warnings(), 0);

  // -1 gives the default silently. 36, one past the last curve, and -7 give the same default but
  // log one warning each, so the count goes from 0 to 2.
  EXPECT_EQ(EaseFromNumber(-1), Ease::Default) << "-1 means the default";
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(EaseFromNumber(36), Ease::Default);
  EXPECT_EQ(EaseFromNumber(-7), Ease::Default);
  EXPECT_EQ(Warnings(), 2) << "numbers outside the table are logged";
}

TEST(Ease, NamesAreCaseInsensitive) {
  struct Case {
    const char* name;
    std::optional<Ease> ease;
  };
  // The whole name has to match apart from case: an added prefix, an added suffix, a missing "In"
  // and an empty name all give no value.
  const Case cases[] = {{"Linear", Ease::Linear},     {"linear", Ease::Linear},   {"InQuad", Ease::InQuad},
                        {"INQUAD", Ease::InQuad},     {"outback", Ease::OutBack}, {"InOutFlash", Ease::InOutFlash},
                        {"Default", Ease::Default},   {"OutQuad", Ease::OutQuad}, {"", std::nullopt},
                        {"EaseInQuad", std::nullopt}, {"InQuadX", std::nullopt},  {"Quad", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(EaseFromName(c.name), c.ease) << '"' << c.name << '"';
  for (int n = 0; n < kEaseCount; ++n) {
    const Ease e = static_cast<Ease>(n);
    // The round trip also fails if two curves share a name.
    EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
  }
}

TEST_F(TweenTest, TweenValuesAtFixedFramesFollowTheCurve) {
  // 0 -> 100 over one second at 30 frames a second: frames 6, 15 and 24 are
  // t = 0.2, 0.5 and 0.8.
  const int frames[] = {6, 15, 24};
  // Maps each frame to its column in the table. Column 1, t = 0.35, is left out because it would
  // fall on frame 10.5.
  const int column[] = {0, 2, 3};
  for (const auto& row : kStandard) {
    float value = 0;
    FloatTo(value, 100, 1.0f).SetEase(row.ease);
    int done = 0;
    for (int i = 0; i < 3; ++i) {
      // Frames advances by a count, not to a position, so the steps are 6, 9 and 9.
      Frames(frames[i] - done);
      done = frames[i];
      // The tolerance is that of the direct check, 2e-5, scaled by the range of 100.
      EXPECT_NEAR(value, 100 * row.at[column[i]], 2e-3) << EaseName(row.ease) << " at frame " << frames[i];
    }
    // The last 6 frames finish the tween. It writes to the local value, so it must be gone before
    // the next row begins, as the active count confirms.
    Frames(30 - done);
    EXPECT_EQ(value, 100) << EaseName(row.ease) << " ends on the end value";
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  }
}

}  // namespace
