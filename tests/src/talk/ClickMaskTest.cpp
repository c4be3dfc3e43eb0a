// The click mask: callbacks wait for one click; the automatic mode clicks
// by itself after the longest expiry; a real click fires them at once and
// stops the countdown. The polygon click image counts hits inside only.
#include <gtest/gtest.h>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/story/mask/ClickMask.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

class ClickMaskTest : public TalkTest {
 protected:
  avg::ClickMask* mask = nullptr;
  void SetUp() override {
    TalkTest::SetUp();
    if (HasFatalFailure()) return;
    engine::GameObject* node = engine::GameObject::Create("ClickMask");
    node->AddComponent<engine::RawImage>();
    mask = node->AddComponent<avg::ClickMask>();
    mask->Start();
    ASSERT_EQ(avg::ClickMask::Instance(), mask);
  }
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
  EXPECT_EQ(fired, 2);
}

TEST_F(ClickMaskTest, AnEqualCallbackIsNotAddedTwice) {
  int fired = 0;
  const int key = 0;
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f, &key);
  avg::ClickMask::WhenClick([&] { ++fired; }, 1.0f, &key);
  mask->Click();
  EXPECT_EQ(fired, 1);
}

TEST(ClickPlayerUITest, HitsCountOnlyInsideThePolygon) {
  avg::ClickPlayerUI shape;
  shape.SetPolygon({{0, 0}, {100, 0}, {0, 100}});
  struct Case {
    engine::Vec2 point;
    bool inside;
  };
  for (const Case& c : {Case{{10, 10}, true}, Case{{60, 60}, false}, Case{{-1, 5}, false}, Case{{49, 49}, true}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(shape.IsRaycastLocationValid(c.point, {}), c.inside);
  }
}

}  // namespace
}  // namespace talktest
