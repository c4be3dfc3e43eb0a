// Input, screen and gesture state end with the runtime.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace engine;

namespace {

TEST(InputRunEnd, ANewRuntimeStartsWithNothingHeldAndNothingPending) {
  {
    Runtime rt;
    Input::Install(rt);
    Input::InjectKey(KeyCode::A, true);
    Input::InjectMouseButton(0, true, {300, 200});
    Input::InjectTouch(3, PointerAction::Down, {40, 50});
    rt.RunFrames(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::A));
    ASSERT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::TouchCount(), 1);
    Input::InjectKey(KeyCode::B, true, 5);  // still waiting when the run ends
    Input::SetEscapeIsBackKey(false);
    Input::SetSimulateMouseWithTouches(false);
  }
  // No runtime exists at this point, so the state must have been cleared when the first one ended,
  // not by the next Install.
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec2{});
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_EQ(Input::PendingCount(), 0u);
  EXPECT_TRUE(Input::EscapeIsBackKey());

  Runtime next;
  Input::Install(next);
  // Eight frames outlast the delay of 5 given to B. Had it survived, it would have arrived by now
  // and still be held, since no release was queued.
  next.RunFrames(8);
  EXPECT_FALSE(Input::GetKey(KeyCode::B)) << "an event of the first run never reaches the second";
  Input::InjectKeyPress(KeyCode::Escape);
  next.RunFrames(1);
  EXPECT_TRUE(Input::BackKeyDown()) << "the new runtime has its own input hook, Escape is the back key again";
}

TEST(InputRunEnd, TouchesDriveTheMouseAgainInTheNextRun) {
  {
    Runtime rt;
    Input::Install(rt);
    Input::SetSimulateMouseWithTouches(false);
  }
  Runtime next;
  Input::Install(next);
  // Finger 1 is the first finger down here, so it drives the mouse even though its id is not 0.
  Input::InjectTouch(1, PointerAction::Down, {10, 20});
  next.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST(ScreenRunEnd, BothSizesGoBackToTheDefaults) {
  {
    // Input is never installed here, so resetting the sizes depends on the Runtime alone.
    Runtime rt;
    Screen::SetSize(800, 600);
    Screen::SetDesignSize({960, 540});
  }
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_EQ(Screen::DesignSize(), Vec2(1280, 720));
}

TEST(ScreenRunEnd, ASizeSetBeforeTheRuntimeHoldsForItsRun) {
  // Only the end of a runtime resets the sizes; constructing one must leave an earlier setting
  // alone, so a program can configure the screen first.
  Screen::SetDesignSize({320, 180});
  {
    Runtime rt;
    EXPECT_EQ(Screen::DesignSize(), Vec2(320, 180));
  }
  EXPECT_EQ(Screen::DesignSize(), Vec2(1280, 720));
}

TEST(GesturesRunEnd, TheTouchFilterEndsWithTheRun) {
  {
    Runtime rt;
    Gestures::SetGlobalTouchFilter([](int, Vec2) { return false; });
    // The filter rejects everything, so the opposite answer after the scope can only mean that it
    // was removed.
    EXPECT_FALSE(Gestures::ShouldProcessTouch(0, {1, 1}));
  }
  EXPECT_TRUE(Gestures::ShouldProcessTouch(0, {1, 1}));
}

}  // namespace
