// The tween argument text, the tween ids and the factory, and the easing
// numbers as the stage's tweens hand them on: no scene needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/tween/Ease.h"
#include "src/stage/tweens/BGTween.h"
#include "src/stage/tweens/ENUM_TWEEN_TYPE.h"
#include "src/stage/tweens/ImageFadeIn.h"
#include "src/stage/tweens/ImageFadeOut.h"
#include "src/stage/tweens/FadeInTween.h"
#include "src/stage/tweens/FadeOutTween.h"
#include "src/stage/tweens/SlideTween.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/stage/tweens/TweenFactory.h"
#include "src/ui/GameCommonFunc.h"
#include "tests/support/TestSupport.h"

namespace {

using avg::ENUM_TWEEN_PARAMNAME;
using avg::TweenArgs;
using avg::TweenDirection;
using testsupport::LogCapture;

// FuncName stays a string because it can hold several ids joined by bars, as in "9|8". The layer
// is held as a float although its token takes whole numbers.
TEST(TweenArgs, ReadsTheSlideOutTextOfTheScriptInterface) {
  TweenArgs a("Time:1.5 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5");
  EXPECT_FLOAT_EQ(a.Time, 1.5f);
  EXPECT_EQ(a.tweendir, TweenDirection::Right);
  EXPECT_EQ(a.FuncName, "7");
  EXPECT_EQ(a.colorstr, "#000000");
  EXPECT_FLOAT_EQ(a.alpha, 1);
  EXPECT_FLOAT_EQ(a.layer, 5);
  EXPECT_EQ(a.SkippedTokens(), 0);
}

// The token table below builds on these defaults: a field that still reads 0, false or empty shows
// that its token was skipped.
TEST(TweenArgs, EveryFieldStartsAtZeroFalseOrEmpty) {
  TweenArgs a("");
  EXPECT_EQ(a.Time, 0);
  EXPECT_EQ(a.FuncName, "");
  EXPECT_FALSE(a.imme);
  EXPECT_EQ(a.ease, 0);
  EXPECT_EQ(static_cast<int>(a.tweendir), 0);
  EXPECT_EQ(a.SkippedTokens(), 0);
}

// One token per row: what it sets, or that it is skipped with a log line.
TEST(TweenArgs, TokensTable) {
  struct Case {
    const char* text;
    bool skipped;
    std::function<bool(const TweenArgs&)> check;
  };
  // Width and Seed take whole numbers, so "3.5" is skipped, as is 99999999999, which does not fit
  // a 32-bit int; 1e40 is beyond the largest float, about 3.4e38. True and False are read in any
  // of the cases shown, while names must match exactly. An unknown direction is not skipped but
  // read as None. A token needs exactly one colon, so "Time" and "Time:1:2" both fail.
  const Case cases[] = {
      {"Width:3", false, [](const TweenArgs& a) { return a.Width == 3.0f; }},
      {"Width:3.5", true, [](const TweenArgs& a) { return a.Width == 0; }},
      {"Height:-720", false, [](const TweenArgs& a) { return a.Height == -720.0f; }},
      {"SlideDir:right", false, [](const TweenArgs& a) { return a.tweendir == TweenDirection::None; }},
      {"SlideDir:Fade", false, [](const TweenArgs& a) { return a.tweendir == TweenDirection::Fade; }},
      {"Layer:5", false, [](const TweenArgs& a) { return a.layer == 5.0f; }},
      {"8:-3", false, [](const TweenArgs& a) { return a.layer == -3.0f; }},  // a name's number
      {"26:1", true, [](const TweenArgs&) { return true; }},
      {"layer:5", true, [](const TweenArgs& a) { return a.layer == 0; }},  // names are case-sensitive
      {"Imme:True", false, [](const TweenArgs& a) { return a.imme; }},
      {"Imme:false", false, [](const TweenArgs& a) { return !a.imme; }},
      {"Imme:yes", true, [](const TweenArgs& a) { return !a.imme; }},
      {"IsAdjustLayer:TRUE", false, [](const TweenArgs& a) { return a.IsAdjustLayer; }},
      {"Time:abc", true, [](const TweenArgs& a) { return a.Time == 0; }},
      {"Time:nan", true, [](const TweenArgs& a) { return a.Time == 0; }},
      {"Time:1e40", true, [](const TweenArgs& a) { return a.Time == 0; }},
      {"Time:-0.25", false, [](const TweenArgs& a) { return a.Time == -0.25f; }},
      {"Ease:27", false, [](const TweenArgs& a) { return a.ease == 27; }},
      {"Ease:2.5", true, [](const TweenArgs& a) { return a.ease == 0; }},
      {"Seed:99999999999", true, [](const TweenArgs& a) { return a.Seed == 0; }},
      {"ImageType:4", false, [](const TweenArgs& a) { return a.ImageType == 4; }},
      {"Name:", false, [](const TweenArgs& a) { return a.Name.empty(); }},
      {"ColorStr:#ff0000", false, [](const TweenArgs& a) { return a.colorstr == "#ff0000"; }},
      {"Time", true, [](const TweenArgs&) { return true; }},
      {"Time:1:2", true, [](const TweenArgs& a) { return a.Time == 0; }},
      {"DelayTime:0.5", false, [](const TweenArgs& a) { return a.DelayTime == 0.5f; }},
      {"CamArgsSize:1=2", false, [](const TweenArgs& a) { return a.CamArgsSize == "1=2"; }},
  };
  // Each row holds a single token, so the count of skipped tokens is 0 or 1, and a fresh capture
  // per row keeps the log lines of earlier rows out.
  for (const Case& c : cases) {
    LogCapture log;
    TweenArgs a(c.text);
    EXPECT_EQ(a.SkippedTokens(), c.skipped ? 1 : 0) << c.text;
    EXPECT_EQ(log.Count("TweenArgs"), c.skipped ? 1 : 0) << c.text << ": a skipped token is logged";
    EXPECT_TRUE(c.check(a)) << c.text;
  }
}

// Splitting at blanks yields an empty piece between the two. It must be passed over silently,
// unlike a word without a colon, which is counted and logged.
TEST(TweenArgs, TwoBlanksInARowAreNoToken) {
  LogCapture log;
  TweenArgs a("Time:1  Alpha:0.5");
  EXPECT_EQ(a.SkippedTokens(), 0);
  EXPECT_FLOAT_EQ(a.alpha, 0.5f);
  EXPECT_EQ(log.Count("TweenArgs"), 0);
}

// Checks the writer in two steps: single tokens against their exact text, then a full set of
// arguments written out and read again.
TEST(TweenArgs, WriterTokensReadBack) {
  using P = ENUM_TWEEN_PARAMNAME;
  // A float is written without needless decimals, so -1280.0f becomes "-1280". This matters for
  // fields such as Width, whose reader refuses a fraction.
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::Time, 1.5f), "Time:1.5");
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::X, -1280.0f), "X:-1280");
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::Imme, true), "Imme:True");
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::IsAdjustLayer, false), "IsAdjustLayer:False");
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::FuncName, "0|1"), "FuncName:0|1");
  EXPECT_EQ(TweenArgs::ConvertTweenArgToStr(P::Seed, 3), "Seed:3");

  // Values such as 0.1, 0.3 and -12.75 test whether the writer keeps enough digits: 0.1 and 0.3
  // have no exact binary form, so dropped digits would make the second reading differ.
  TweenArgs a("Time:0.1 Name:bg X:-12.75 Layer:-20000 Alpha:0.3 ColorStr:#102030 SlideDir:Down FuncName:9|8 "
              "Imme:True Ease:34 Width:1280 Height:720 Seed:7 SeedList:1|2 IsAdjustLayer:True DelayTime:2");
  // Has to hold before the round trip means anything: a token skipped here would be missing from
  // both sides, and the comparison would pass without it.
  ASSERT_EQ(a.SkippedTokens(), 0);
  TweenArgs b(a.ToText());
  EXPECT_EQ(b.SkippedTokens(), 0) << a.ToText();
  EXPECT_TRUE(a.SameTextFields(b)) << a.ToText();
}

TEST(TweenFactory, MakesTheTweensOfItsIds) {
  struct Case {
    const char* id;
    const std::type_info* type;  // null: none
  };
  // An id is read as a whole number, with blanks around it and a plus sign allowed, so " 9 " and
  // "+8" work while "6.0" does not. A valid number is not enough: 14 and 15 also give no tween and
  // are logged.
  const Case cases[] = {
      {"4", &typeid(avg::ImageFadeIn)},  {"5", &typeid(avg::ImageFadeOut)}, {"10", &typeid(avg::BGTween)},
      {"6", &typeid(avg::SlideInTween)}, {"7", &typeid(avg::SlideOutTween)}, {"8", &typeid(avg::FadeInTween)},
      {" 9 ", &typeid(avg::FadeOutTween)}, {"+8", &typeid(avg::FadeInTween)}, {"14", nullptr},
      {"15", nullptr},  {"-1", nullptr}, {"x", nullptr}, {"", nullptr}, {"6.0", nullptr}, {"99999999999", nullptr},
  };
  for (const Case& c : cases) {
    LogCapture log;
    std::unique_ptr<avg::BaseTween> tween = avg::TweenFactory::GetTween(c.id);
    if (!c.type) {
      EXPECT_EQ(tween, nullptr) << '"' << c.id << '"';
      EXPECT_EQ(log.Count("no stage tween id"), 1) << '"' << c.id << "\" is logged";
    } else {
      // An assertion that stops the test, because the next line dereferences the pointer.
      ASSERT_NE(tween, nullptr) << '"' << c.id << '"';
      // On a polymorphic object typeid gives the type actually created, so an id wired to a wrong
      // class fails here although the pointer's type is the same for each tween.
      EXPECT_EQ(typeid(*tween), *c.type) << '"' << c.id << '"';
    }
  }
}

// The bar that joins the ids is the separator FuncName uses, so {RolePos, RoleAlpha} becomes
// "0|1". An empty list gives an empty string, and so does the name of a value without one, such as
// 16.
TEST(TweenIds, JoinedByTheSharedWriter) {
  using T = avg::ENUM_TWEEN_TYPE;
  EXPECT_EQ(avg::GameCommonFunc::ConvertTweenType({T::RolePos, T::RoleAlpha}), "0|1");
  EXPECT_EQ(avg::GameCommonFunc::ConvertTweenType({T::CutInDel}), "13");
  EXPECT_EQ(avg::GameCommonFunc::ConvertTweenType(std::span<const T>()), "");
  EXPECT_EQ(avg::TweenTypeName(T::SlideOut), "SlideOut");
  EXPECT_EQ(avg::TweenTypeName(static_cast<T>(16)), "");
}

// Every easing number of a tween text: the curve starts at 0 and ends at 1;
// the plain families only climb; the overshooting ones are allowed to leave
// [0, 1] on the way; the flash curves swing between start and end.
TEST(TweenEasing, NumbersTable) {
  // Sorts the easing numbers by what can be demanded of their curves: 0 to 22 climb, 23 to 31
  // overshoot or bounce, and the numbers from 32 flash.
  enum Shape { Climbs, Overshoots, Flashes };
  auto shapeOf = [](int n) {
    if (n <= 22) return Climbs;                 // default, linear, sine ... circular
    if (n <= 31) return Overshoots;             // elastic, back, bounce
    return Flashes;                             // 32 to 35
  };
  for (int n = 0; n < engine::kEaseCount; ++n) {
    // The number takes the way of a real tween text, through the parser and then EaseFromNumber,
    // so a fault in either step shows up as well.
    TweenArgs a("Ease:" + std::to_string(n));
    ASSERT_EQ(a.ease, n);
    const engine::Ease e = engine::EaseFromNumber(a.ease);
    // Compared exactly, without tolerance: a fade has to land on its target value, and other tests
    // check for an alpha of exactly 0 after a fade-in.
    EXPECT_EQ(engine::EvaluateEase(e, 0), 0) << n;
    EXPECT_EQ(engine::EvaluateEase(e, 1), 1) << n;
    float last = 0;
    bool climbs = true, leaves = false, returnsToStart = false;
    // Samples the curve at 200 points, 0.005 apart. Climbing allows a drop of 1e-6 for rounding,
    // and leaving the range means passing 0 or 1 by more than 1e-4.
    for (int i = 1; i <= 200; ++i) {
      const float v = engine::EvaluateEase(e, static_cast<float>(i) / 200);
      climbs = climbs && v >= last - 1e-6f;
      leaves = leaves || v < -1e-4f || v > 1 + 1e-4f;
      // The first 20 samples, a tenth of the time, are left out because a curve may still be near
      // 0 there without having returned. The plain flash, for example, is back at 0 at 0.4, which
      // is sample 80.
      if (i < 200 && v < 0.02f && i > 20) returnsToStart = true;
      last = v;
    }
    switch (shapeOf(n)) {
      case Climbs:
        EXPECT_TRUE(climbs) << n << " climbs";
        EXPECT_FALSE(leaves) << n << " stays within start and end";
        break;
      // Leaving the range is not demanded in this group: a bounce turns back several times but
      // stays between 0 and 1, so the only thing the whole group shares is that it does not climb
      // steadily.
      case Overshoots:
        EXPECT_FALSE(climbs) << n << " swings or bounces";
        break;
      case Flashes:
        EXPECT_FALSE(climbs) << n << " flashes";
        EXPECT_FALSE(leaves) << n << " flashes between start and end only";
        break;
    }
    if (n == 32 || n == 33) {
      EXPECT_TRUE(returnsToStart) << n << " goes back to the start between flashes";
    }
  }
  // The default curve (0) is out-quad.
  EXPECT_FLOAT_EQ(engine::EvaluateEase(engine::EaseFromNumber(0), 0.5f), 0.75f);
  // The plain flash is at the end value at 0.2, back at the start at 0.4.
  EXPECT_NEAR(engine::EvaluateEase(engine::Ease::Flash, 0.2f), 1, 1e-4);
  // Swings of 0.2 fit five times into the run. With an odd number of them the last swing goes
  // upward, which agrees with the end value of 1 checked in the loop.
  EXPECT_NEAR(engine::EvaluateEase(engine::Ease::Flash, 0.4f), 0, 1e-4);
}

}  // namespace
