// The key filter over injected keys, mouse buttons and wheel turns, and the
// touch filter over a canvas with a button, a pass-through overlay and the
// bare stage.
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "src/ui/AvgInput.h"
#include "src/ui/TacvelsSupport.h"

using avg::AvgInput;
using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vec2;

namespace {

// Injects keys, mouse buttons, wheel turns and touch points into a small runtime and compares what
// the filters report with what the device saw. Injected input is read after a Frame(), so the
// tests inject, advance one frame and then query. The key tests go through the static AvgInput,
// and the touch test asks both the TacvelsSupport component and the engine's gesture entry point.
// Screen and design size are equal, which keeps canvas units and pixels at the same scale.
class InputFiltersTest : public ::testing::Test {
 protected:
  InputFiltersTest() {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    Input::Install(*rt);
  }
  void Frame() { rt->RunFrames(1); }
  // Makes an image centred at pos under the canvas. Without a tag the object keeps its default
  // one, which the touch filter does not let through.
  GameObject* Panel(const char* name, Vec2 pos, Vec2 size, const char* tag = nullptr) {
    GameObject* o = GameObject::Create(name, canvas);
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(pos);
    o->AddComponent<engine::Image>();
    if (tag) o->SetTag(tag);
    return o;
  }

  // Must stay declared above canvas: members are initialised in declaration order, and the canvas
  // initialiser already creates objects in this runtime.
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  GameObject* canvas = [] {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<engine::Canvas>();
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return c;
  }();
};

TEST_F(InputFiltersTest, ASwitchedOffKeyReadsFalseUntilSwitchedOnAgain) {
  AvgInput::SetEnable(KeyCode::Mouse0, false);
  EXPECT_FALSE(AvgInput::IsEnable(KeyCode::Mouse0));
  Input::InjectMouseButton(0, true, {100, 100});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the device reports the press";
  EXPECT_FALSE(AvgInput::GetKeyDown(KeyCode::Mouse0));
  EXPECT_FALSE(AvgInput::GetKey(KeyCode::Mouse0));
  // The button is released and a frame run before the key is switched on, so the next injection is
  // a new press and not the old one still held.
  Input::InjectMouseButton(0, false, {100, 100});
  Frame();
  AvgInput::SetEnable(KeyCode::Mouse0, true);
  EXPECT_TRUE(AvgInput::IsEnable(KeyCode::Mouse0));
  Input::InjectMouseButton(0, true, {100, 100});
  Frame();
  EXPECT_TRUE(AvgInput::GetKeyDown(KeyCode::Mouse0));

  // Switching on a key never switched off changes nothing.
  AvgInput::SetEnable(KeyCode::A, true);
  EXPECT_TRUE(AvgInput::IsEnable(KeyCode::A));
  Input::InjectKey(KeyCode::A, true);
  Frame();
  EXPECT_TRUE(AvgInput::GetKeyDown(KeyCode::A));
  // A is enabled and still held here, so the false comes from the null test alone.
  EXPECT_FALSE(AvgInput::IsPressed(KeyCode::A, nullptr)) << "no test given";
}

TEST_F(InputFiltersTest, TheMiddleButtonMeansTheWheelMovedForAllThreeQueries) {
  Input::InjectWheel({0, 1});
  Frame();
  EXPECT_TRUE(AvgInput::GetKey(KeyCode::Mouse2));
  EXPECT_TRUE(AvgInput::GetKeyDown(KeyCode::Mouse2));
  EXPECT_TRUE(AvgInput::GetKeyUp(KeyCode::Mouse2)) << "no release needed";
  // A wheel turn counts for one frame only; with no new turn the next frame reads false again.
  Frame();
  EXPECT_FALSE(AvgInput::GetKeyUp(KeyCode::Mouse2));
  Input::InjectMouseButton(2, true, {10, 10});
  Frame();
  EXPECT_FALSE(AvgInput::GetKeyDown(KeyCode::Mouse2)) << "the button itself does not count";
  // The button injected above is still down and the wheel turns as well, yet the switched-off key
  // reads false.
  AvgInput::SetEnable(KeyCode::Mouse2, false);
  Input::InjectWheel({0, -1});
  Frame();
  EXPECT_FALSE(AvgInput::GetKey(KeyCode::Mouse2));
}

TEST_F(InputFiltersTest, TouchesOverTheInterfaceAreWithheldUnlessEveryHitPasses) {
  GameObject* button = Panel("Button", {-300, 0}, {200, 100});
  button->AddComponent<engine::Button>();
  Panel("Overlay", {300, 0}, {300, 300}, "TacvelPass");
  Panel("Picture", {300, 0}, {100, 100}, "TacvelPass");
  Panel("Badge", {400, 100}, {80, 80});  // over the overlay's corner, not passing
  auto* filter = GameObject::Create("Stage")->AddComponent<avg::TacvelsSupport>();
  Frame();
  // The cases give points in canvas units, while the filter takes screen points.
  auto at = [](Vec2 canvasPoint) { return engine::Canvas::OverlayToScreen(canvasPoint); };
  struct Case {
    const char* where;
    Vec2 point;
    // The overlay spans x 150 to 450 and y -150 to 150, so (200, -100) hits it alone. The picture
    // spans 250 to 350 by -50 to 50, so (300, 0) hits two passing elements. The badge spans 360 to
    // 440 by 60 to 140, so (400, 100) hits the overlay and the badge, and the one that does not
    // pass withholds the touch.
    bool processed;
  } cases[] = {{"the bare stage", {0, 250}, true},
               {"a button", {-300, 0}, false},
               {"a pass-through overlay", {200, -100}, true},
               {"a picture on the overlay, both passing", {300, 0}, true},
               {"an element over the overlay that does not pass", {400, 100}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(filter->ShouldProcessTouch(0, at(c.point)), c.processed);
    EXPECT_EQ(engine::Gestures::ShouldProcessTouch(3, at(c.point)), c.processed) << "installed as the filter";
  }
}

}  // namespace
