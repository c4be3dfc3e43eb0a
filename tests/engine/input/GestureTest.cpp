/*
 * Synthetic touches and mouse drags go through a real runtime, and the tests check which gesture
 * messages reach a game object. The fixture installs Input, registers the two handlers and
 * attaches a GestureLog. Each test then adds one recognizer, injects input, runs frames and reads
 * the log. Injected events take effect only while frames run, so the log is checked after Frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

struct GestureLog : Component {
  std::vector<DragGesture> drags;
  std::vector<PinchGesture> pinches;
  void OnDrag(const DragGesture& g) { drags.push_back(g); }
  void OnPinch(const PinchGesture& g) { pinches.push_back(g); }
};

class GestureTest : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  GameObject* obj = nullptr;
  GestureLog* log = nullptr;
  GestureTest() {
    Input::Install(*rt);
    Messages::Register<GestureLog, const DragGesture&>("OnDrag", &GestureLog::OnDrag);
    Messages::Register<GestureLog, const PinchGesture&>("OnPinch", &GestureLog::OnPinch);
    obj = GameObject::Create("Picture");
    log = obj->AddComponent<GestureLog>();
  }
  // The filter is static state shared between tests. This body runs before the members are
  // destroyed, so it is cleared while rt still exists.
  ~GestureTest() override { Gestures::SetGlobalTouchFilter(nullptr); }
  void Frame(int n = 1) { rt->RunFrames(n); }
};

TEST_F(GestureTest, DragReportsStartStepsAndEndWithMovement) {
  obj->AddComponent<DragRecognizer>();
  Frame();
  Input::InjectTouchDrag(0, {100, 100}, {180, 100}, 4);
  Frame(8);
  ASSERT_GE(log->drags.size(), 3u);
  EXPECT_EQ(log->drags.front().state, GestureState::Started);
  EXPECT_EQ(log->drags.back().state, GestureState::Ended);
  float moved = 0;
  // The drag covers 180 - 100 = 80 in four steps of 20. Summing the deltas shows that no movement
  // is lost at the start or the end.
  for (auto& g : log->drags) moved += g.deltaMove.x;
  EXPECT_NEAR(moved, 80, 1e-3) << "the steps add up to the whole drag";
  EXPECT_EQ(log->drags.back().position.x, 180);
}

TEST_F(GestureTest, FilteredTouchesStartNoDrag) {
  obj->AddComponent<DragRecognizer>();
  Gestures::SetGlobalTouchFilter([](int, Vec2 p) { return p.x > 500; });  // the left half is interface
  Frame();
  Input::InjectTouchDrag(0, {100, 100}, {300, 100}, 4);
  Frame(8);
  EXPECT_TRUE(log->drags.empty());
  // This drag stays above x=500 throughout, so the filter accepts it, whereas the earlier one
  // never got past 300.
  Input::InjectTouchDrag(0, {600, 100}, {800, 100}, 4);
  Frame(8);
  EXPECT_FALSE(log->drags.empty());
}

TEST_F(GestureTest, MouseDragsLikeAFinger) {
  obj->AddComponent<DragRecognizer>();
  Frame();
  Input::InjectDrag({10, 10}, {10, 70}, 3);
  Frame(6);
  ASSERT_FALSE(log->drags.empty());
  // The mouse reports finger -1, which keeps it apart from touch ids.
  EXPECT_EQ(log->drags.front().finger, -1);
  EXPECT_EQ(log->drags.back().state, GestureState::Ended);
}

TEST_F(GestureTest, PinchReportsTheChangeOfFingerDistance) {
  obj->AddComponent<PinchRecognizer>();
  Frame();
  Input::InjectTouch(0, PointerAction::Down, {100, 100});
  Input::InjectTouch(1, PointerAction::Down, {200, 100});
  Frame();
  // The gap grows from 200 - 100 = 100 to 220 - 100 = 120, giving the delta of 20 expected below.
  Input::InjectTouch(1, PointerAction::Move, {220, 100});
  Frame();
  Input::InjectTouch(0, PointerAction::Up, {100, 100});
  Input::InjectTouch(1, PointerAction::Up, {220, 100});
  Frame(2);
  // Both fingers lift in the same frame, yet only one Ended message may follow.
  ASSERT_EQ(log->pinches.size(), 3u);
  EXPECT_EQ(log->pinches[0].state, GestureState::Started);
  EXPECT_FLOAT_EQ(log->pinches[0].gap, 100);
  EXPECT_EQ(log->pinches[1].state, GestureState::InProgress);
  EXPECT_FLOAT_EQ(log->pinches[1].delta, 20);
  EXPECT_EQ(log->pinches[2].state, GestureState::Ended);
}

}  // namespace
