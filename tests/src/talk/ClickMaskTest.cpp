// The click mask: callbacks wait for one click; the automatic mode clicks
// by itself after the longest expiry; a real click fires them at once and
// stops the countdown. The polygon click image counts hits inside only.
#include <gtest/gtest.h>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/canvas/EventData.h"
#include "src/state/Setting.h"
#include "src/story/mask/ClickMask.h"
#include "src/ui/AvgInput.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

// Gives each test a started mask on its own node. Waits are registered through the static
// WhenClick, while time and clicks are fed to the mask by hand.
class ClickMaskTest : public TalkTest {
 protected:
  avg::ClickMask* mask = nullptr;
  void SetUp() override {
    TalkTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so this check keeps the mask
    // from being built on a half-made setup.
    if (HasFatalFailure()) return;
    engine::GameObject* node = engine::GameObject::Create("ClickMask");
    node->AddComponent<engine::RawImage>();
    mask = node->AddComponent<avg::ClickMask>();
    mask->Start();
    ASSERT_EQ(avg::ClickMask::Instance(), mask);
  }
  // Advances the mask in whole frames. Adding 0.5 rounds to the nearest count, so a quotient that
  // lands just under a whole number does not lose a frame.
  void Step(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) mask->Step(kFrame);
  }
};

TEST_F(ClickMaskTest, AutomaticModeFiresEveryCallbackAfterTheLongestExpiry) {
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
  int fired = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, 2.0f);
  avg::ClickMask::WhenClick([&] { ++fired; }, 5.0f);
  EXPECT_TRUE(avg::ClickMask::IsWaitingClick());
  // At 4.8 s the 2 s expiry has long passed, yet nothing has fired, because both callbacks share
  // the longest wait. The next 0.3 s brings the total to 5.1 s, past the 5 s expiry, and both fire
  // together.
  Step(4.8f);
  EXPECT_EQ(fired, 0);
  Step(0.3f);
  EXPECT_EQ(fired, 2);
  EXPECT_FALSE(avg::ClickMask::IsWaitingClick());
}

TEST_F(ClickMaskTest, RealClickFiresAtOnceAndStopsTheCountdown) {
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
  int fired = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, 5.0f);
  Step(1.0f);
  mask->Click();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(mask->simulating);
  EXPECT_EQ(mask->restTime, -1);
  // With the 1 s before the click this makes 6 s, past the old 5 s expiry, so a countdown still
  // running would have fired again.
  Step(5.0f);
  EXPECT_EQ(fired, 1);
}

TEST_F(ClickMaskTest, NormalModeWaitsForAClickAndNoExpiryRunsAtOnceOnlyInAutomaticMode) {
  int fired = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, -1.0f);
  Step(10.0f);
  EXPECT_EQ(fired, 0) << "no countdown outside the automatic mode";
  mask->Click();
  EXPECT_EQ(fired, 1);
  mask->Click();
  EXPECT_EQ(fired, 1) << "a click with nothing waiting does nothing";
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
  avg::ClickMask::WhenClick([&] { ++fired; }, -1.0f);
  // No Step comes between, so the callback ran inside WhenClick itself.
  EXPECT_EQ(fired, 2);
}

TEST_F(ClickMaskTest, AnEqualCallbackIsNotAddedTwice) {
  int fired = 0;
  // Lambdas cannot be compared, so the address of this variable stands for the callback's
  // identity. The second wait has the same key and is dropped, which leaves one call instead of
  // two.
  const int key = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f, &key);
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f, &key);
  mask->Click();
  EXPECT_EQ(fired, 1);
}

TEST_F(ClickMaskTest, TheOlderDriversAutomaticPlayModeCountsDownToo) {
  avg::Setting::ChangeMode(avg::PlayMode::Auto, false);
  int fired = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f);
  EXPECT_TRUE(mask->simulating);
  Step(1.2f);
  EXPECT_EQ(fired, 1);
  avg::ClickMask::WhenClick([&] { ++fired; }, -1.0f);
  EXPECT_EQ(fired, 2) << "no expiry runs at once in the automatic mode";
  avg::Setting::ChangeMode(avg::PlayMode::Normal, false);
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f);
  Step(3.0f);
  EXPECT_EQ(fired, 2) << "back in the normal mode only a click fires";
}

TEST_F(ClickMaskTest, AClickCountsOnlyWithTheLeftButtonSwitchedOnWhileAWaitIsArmed) {
  struct Case {
    const char* what;
    engine::PointerButton button;
    bool mouse0;
    bool armed;
    int fires;
  };
  // The first row meets every condition, and each later row changes just one of them, so a wrong
  // count points at that condition.
  const Case cases[] = {
      {"a left click on an armed mask", engine::PointerButton::Left, true, true, 1},
      {"the right button", engine::PointerButton::Right, true, true, 0},
      {"the primary button switched off by a script", engine::PointerButton::Left, false, true, 0},
      {"nothing waiting", engine::PointerButton::Left, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The waiting callback refers to this local, so the mask has to be emptied before the pass
    // ends.
    int fired = 0;
    if (c.armed) avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f);
    avg::AvgInput::SetEnable(engine::KeyCode::Mouse0, c.mouse0);
    engine::PointerEventData data;
    data.button = c.button;
    mask->OnPointerClick(data);
    EXPECT_EQ(fired, c.fires);
    avg::AvgInput::SetEnable(engine::KeyCode::Mouse0, true);
    mask->callAll();  // what is left waiting goes before the next case
  }
}

TEST(ClickPlayerUITest, HitsCountOnlyInsideThePolygon) {
  avg::ClickPlayerUI shape;
  shape.SetPolygon({{0, 0}, {100, 0}, {0, 100}});
  struct Case {
    engine::Vec2 point;
    bool inside;
  };
  // The slanted edge is the line x + y = 100. (49, 49) sums to 98 and is inside; (60, 60) sums to
  // 120 and is outside, though it lies within the bounding square.
  for (const Case& c : {Case{{10, 10}, true}, Case{{60, 60}, false}, Case{{-1, 5}, false}, Case{{49, 49}, true}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(shape.IsRaycastLocationValid(c.point, {}), c.inside);
  }
}

}  // namespace
}  // namespace talktest
