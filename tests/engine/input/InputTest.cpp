/*
 * The tests cover the polled input state: keys, mouse, wheel, touches and typed text, along with
 * key names and the window-to-screen conversion. Inject calls only queue events; the next frame
 * applies those that are due, and the static queries then describe that frame. Down and up edges,
 * wheel movement and typed text last for a single frame, while held keys and buttons stay until
 * released. Input and Screen are static, so a test that changes one of their settings puts it
 * back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  InputTest() { Input::Install(*rt); }
  void Frame(int n = 1) { rt->RunFrames(n); }
};

TEST(KeyCodeNames, NamesRoundTripAndAliasesResolve) {
  struct Case {
    const char* name;
    KeyCode key;
  } cases[] = {
      {"Mouse0", KeyCode::Mouse0}, {"Mouse2", KeyCode::Mouse2}, {"Escape", KeyCode::Escape},
      {"A", KeyCode::A},           {"Z", KeyCode::Z},           {"Alpha1", KeyCode::Alpha1},
      {"Alpha0", KeyCode::Alpha0}, {"F1", KeyCode::F1},         {"F4", KeyCode::F4},
      {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow}, {"LeftArrow", KeyCode::LeftArrow},
      {"RightArrow", KeyCode::RightArrow}, {"Home", KeyCode::Home}, {"End", KeyCode::End},
      {"Delete", KeyCode::Delete},
  };
  // Only canonical names belong in this table, since it is checked in both directions. An alias
  // such as "1" resolves to Alpha1, whose name reads back as "Alpha1", so aliases are tested
  // separately below.
  for (auto& c : cases) {
    EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
    EXPECT_EQ(KeyCodeName(c.key), c.name) << c.name;
  }
  struct Alias {
    const char* name;
    std::optional<KeyCode> key;
  } aliases[] = {
      {"1", KeyCode::Alpha1}, {"f", KeyCode::F}, {"escape", KeyCode::Escape}, {"mouse0", KeyCode::Mouse0},
      {"", std::nullopt},     {"Nope", std::nullopt}, {"F13", std::nullopt},
  };
  for (auto& a : aliases) EXPECT_EQ(KeyCodeFromName(a.name), a.key) << a.name;
}

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedThenUpForOneFrame) {
  // One call covers two frames: the press arrives in the first and the release in the second. The
  // third row shows that the up edge does not linger.
  Input::InjectKeyPress(KeyCode::F);
  struct Expect {
    bool held, down, up;
  } frames[] = {{true, true, false}, {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    Frame();
    EXPECT_EQ(Input::GetKey(KeyCode::F), frames[i].held) << "frame " << i;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::F), frames[i].down) << "frame " << i;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::F), frames[i].up) << "frame " << i;
    EXPECT_EQ(Input::GetKeyDown("F"), frames[i].down) << "by name, frame " << i;
  }
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::G));
}

TEST_F(InputTest, UnknownKeyNameIsLoggedAndReadsFalse) {
  // The log count may already be above zero from earlier work, so the test compares the
  // difference.
  int errors = Log::Count(LogLevel::Error);
  EXPECT_FALSE(Input::GetKeyDown("NoSuchKey"));
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
}

TEST_F(InputTest, EscapeIsTheBackKeyUnlessSwitchedOff) {
  Input::InjectKey(KeyCode::Escape, true);
  Frame();
  EXPECT_TRUE(Input::BackKeyDown());
  // No frame runs between the two queries, so the setting must take effect when BackKeyDown is
  // asked, without altering the key state itself.
  Input::SetEscapeIsBackKey(false);
  EXPECT_FALSE(Input::BackKeyDown());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  Input::SetEscapeIsBackKey(true);
}

TEST_F(InputTest, TapPressesAndReleasesMouse0InOneFrameAtThePoint) {
  Input::InjectTap({300, 200});
  EXPECT_EQ(Input::PendingCount(), 3u);
  Frame();
  // Press and release fall in the same frame, so both edges are set although the button no longer
  // reads as held. Code that polls only GetMouseButton would miss such a tap.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown("Mouse0"));
  EXPECT_EQ(Input::MousePosition(), Vec2(300, 200));
  ASSERT_EQ(Input::PointerSamples().size(), 3u);
  EXPECT_EQ(Input::PointerSamples()[1].action, PointerAction::Down);
  EXPECT_EQ(Input::PointerSamples()[2].action, PointerAction::Up);
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::PointerSamples().empty());
}

TEST_F(InputTest, DragSpreadsMovesOverFramesAndHoldsTheButton) {
  // Two steps take four frames: press at the start point, move to (20,10), move to (40,20),
  // release. Each step is 40 / 2 = 20 across, which is also the "Mouse X" value in the second
  // frame.
  Input::InjectDrag({0, 0}, {40, 20}, 2);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(20, 10));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20);
  Frame();
  EXPECT_EQ(Input::MousePosition(), Vec2(40, 20));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::PendingCount(), 0u);
}

TEST_F(InputTest, WheelIsReadAsScrollAxisForOneFrame) {
  Input::InjectWheel({0, 1});
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1);
  EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST_F(InputTest, TouchesKeepPerFingerPositionDeltaAndPhase) {
  // Finger 0 pans right over two frames; finger 1 goes down in the second
  // frame and stays still in the third; finger 0 lifts in the fourth.
  Input::InjectTouch(0, PointerAction::Down, {100, 100}, 0);
  // The last argument delays the event by that many frames; 0 means the next frame to run.
  Input::InjectTouch(0, PointerAction::Move, {110, 100}, 1);
  Input::InjectTouch(1, PointerAction::Down, {500, 300}, 1);
  Input::InjectTouch(0, PointerAction::Move, {130, 105}, 2);
  Input::InjectTouch(0, PointerAction::Up, {130, 105}, 3);
  Input::InjectTouch(1, PointerAction::Cancel, {500, 300}, 4);
  // One row per frame. In the third, finger 0 moves from (110,100) to (130,105), so its delta is
  // (20,5). phase1 in the first row is not compared, because finger 1 is not down yet.
  struct Expect {
    int count;
    TouchPhase phase0;
    Vec2 delta0;
    TouchPhase phase1;
  } frames[] = {
      {1, TouchPhase::Began, {0, 0}, TouchPhase::Began},
      {2, TouchPhase::Moved, {10, 0}, TouchPhase::Began},
      {2, TouchPhase::Moved, {20, 5}, TouchPhase::Stationary},
      {2, TouchPhase::Ended, {0, 0}, TouchPhase::Stationary},
      {1, TouchPhase::Canceled, {0, 0}, TouchPhase::Canceled},
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    Frame();
    ASSERT_EQ(Input::TouchCount(), frames[i].count) << "frame " << i;
    for (const Touch& t : Input::Touches()) {
      // Finger 0 has left the list by the fifth frame, so that row's phase0 and delta0 carry no
      // expectation.
      if (t.fingerId == 0 && i < 4) {
        EXPECT_EQ(t.phase, frames[i].phase0) << "frame " << i;
        EXPECT_EQ(t.deltaPosition, frames[i].delta0) << "frame " << i;
      } else if (t.fingerId == 1) {
        EXPECT_EQ(t.phase, frames[i].phase1) << "frame " << i;
      }
    }
  }
  // An ended or cancelled touch is listed for the frame in which it ends and is gone in the next.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FirstFingerDrivesTheMouse) {
  // Unlike InjectTap, a touch tap spreads over two frames, so the first holds a single sample, the
  // press.
  Input::InjectTouchTap(0, {50, 60});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(50, 60));
  ASSERT_EQ(Input::PointerSamples().size(), 1u);
  EXPECT_TRUE(Input::PointerSamples()[0].touch);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TextTypedThisFrameIsCollectedInOrder) {
  Input::InjectText("な");
  Input::InjectText("まえ");
  Frame();
  EXPECT_EQ(Input::InputString(), "なまえ");
  Frame();
  EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, EventsInjectedDuringAFrameWaitForTheNext) {
  // The hook sees A go down in the first frame and queues B while that frame is running. In the
  // second frame A is held but no longer newly down, so B is queued just once.
  int hook = rt->AddFrameHook(FramePhase::BeforeUpdate, [] {
    if (Input::GetKeyDown(KeyCode::A)) Input::InjectKey(KeyCode::B, true);
  });
  Input::InjectKey(KeyCode::A, true);
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::B));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  rt->RemoveFrameHook(hook);
}

TEST_F(InputTest, ANewRuntimeStartsFromACleanState) {
  Input::InjectKey(KeyCode::A, true);
  Frame();
  ASSERT_TRUE(Input::GetKey(KeyCode::A));
  // The old runtime must be gone before the next is built. Assigning make_unique directly would
  // construct the new one while the old was still alive.
  rt.reset();
  rt = std::make_unique<Runtime>();
  Input::Install(*rt);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  Input::Install(*rt);  // a second install adds no second hook
  Input::InjectKeyPress(KeyCode::C);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
}

TEST(ScreenTest, WindowPixelsFlipToBottomLeftOrigin) {
  Screen::SetSize(800, 600);
  // The flip is height minus y: 600 - 0 = 600 for the top row and 600 - 600 = 0 for the bottom,
  // with x unchanged.
  EXPECT_EQ(Screen::FromWindowPixel(10, 0), Vec2(10, 600));
  EXPECT_EQ(Screen::FromWindowPixel(10, 600), Vec2(10, 0));
  Screen::SetSize(0, 10);  // refused
  EXPECT_EQ(Screen::Width(), 800);
  // Puts the size back, because it would otherwise carry over into later tests.
  Screen::SetSize(1280, 720);
}

}  // namespace
