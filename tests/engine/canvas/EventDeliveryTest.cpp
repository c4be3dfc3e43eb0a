/*
 * Drives simulated mouse and touch input through the event system and checks which objects hear
 * about it. A test builds images and buttons on the fixture's canvas, injects input at canvas
 * points converted by Screen, and then runs Frame, which turns the pending input into events.
 * Results are read from click counters or from the journal, where a PointerRecorder notes its
 * prefix and the event name. Both are cumulative, so later expectations include earlier events.
 */
#include <stdexcept>

#include "CanvasFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"

using namespace engine;
using canvastest::CanvasTest;
using canvastest::PointerRecorder;

namespace {

using Journal = std::vector<std::string>;

class EventDeliveryTest : public CanvasTest {
 protected:
  Journal journal;
  // Two overlapping buttons; the front one covers x in [0, 200], the back one [-150, 50].
  Button* MakeButton(const std::string& name, Vec2 pos, int* clicks) {
    GameObject* o = ImageAt(name, canvasObject, pos, {200, 100});
    auto* b = o->AddComponent<Button>();
    b->OnClick().AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Injected input stays pending until a frame runs, so the Frame call is what makes press,
  // release and click happen before the caller's checks.
  void Tap(Vec2 canvasPoint) {
    Input::InjectTap(Screen(canvasPoint));
    Frame();
  }
};

TEST_F(EventDeliveryTest, ClickReachesOnlyTheFrontMostButton) {
  int backClicks = 0, frontClicks = 0;
  MakeButton("back", {-50, 0}, &backClicks);
  MakeButton("front", {100, 0}, &frontClicks);
  struct Case {
    Vec2 at;
    int back, front;
  } taps[] = {{{25, 0}, 0, 1}, {{-100, 0}, 1, 1}, {{150, 0}, 1, 2}, {{400, 0}, 1, 2}};
  // The counts add up over the taps. x = 25 lies in both buttons and goes to front (0, 1); x =
  // -100 is in back alone (1, 1); x = 150 is in front alone (1, 2); x = 400 misses both and leaves
  // 1, 2.
  for (auto& t : taps) {
    Tap(t.at);
    EXPECT_EQ(backClicks, t.back) << "tap at " << t.at.x;
    EXPECT_EQ(frontClicks, t.front) << "tap at " << t.at.x;
  }
}

TEST_F(EventDeliveryTest, ClickOnAChildReachesTheButtonAbove) {
  int clicks = 0;
  Button* b = MakeButton("ok", {0, 0}, &clicks);
  // The label is as large as the button and, as its child, lies in front of it. Text takes the hit
  // but handles no click, so the click has to climb to the parent.
  GameObject* label = Rect("Text", &b->Owner(), {0, 0}, {200, 100});
  label->AddComponent<Text>()->SetText("OK");
  ASSERT_EQ(HitNames(Screen({0, 0})).front(), "Text");
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventDeliveryTest, AGraphicWithoutHandlersInFrontSwallowsTheTap) {
  int clicks = 0;
  MakeButton("under", {0, 0}, &clicks);
  // Added last, the image covers the whole design area. Being hit is enough to stop the tap: the
  // search for a handler goes up through parents, not on to objects behind.
  GameObject* blocker = ImageAt("UIMask", canvasObject, {0, 0}, {1280, 720});
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  blocker->GetComponent<Image>()->SetRaycastTarget(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventDeliveryTest, NotInteractableButtonsDoNotClickButStillBlock) {
  int back = 0, front = 0;
  MakeButton("back", {0, 0}, &back);
  Button* f = MakeButton("front", {0, 0}, &front);
  f->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(f->CurrentState(), SelectionState::Disabled);
  f->SetInteractable(true);
  // A group on the canvas object switches off the buttons below it although the button's own flag
  // is true again. The state is read before a frame runs, so it follows the group at once.
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  EXPECT_EQ(f->CurrentState(), SelectionState::Disabled);
  Tap({0, 0});
  EXPECT_EQ(front, 0);
  group->SetInteractable(true);
  Tap({0, 0});
  EXPECT_EQ(front, 1);
}

TEST_F(EventDeliveryTest, PointerEventsArriveInOrderWithPositionAndButton) {
  GameObject* o = ImageAt("target", canvasObject, {0, 0}, {100, 100});
  auto* rec = o->AddComponent<PointerRecorder>(&journal, "t");
  Input::InjectMouseMove(Screen({-300, 0}));
  Frame();
  EXPECT_TRUE(journal.empty());
  Input::InjectMouseMove(Screen({10, 5}));
  Frame();
  EXPECT_EQ(journal, (Journal{"t.enter"}));
  // The second argument picks the mouse button, here the right one. Press, release and click
  // arrive within one frame, and no second enter appears because the pointer was already over the
  // target.
  Input::InjectTap(Screen({10, 5}), 1);
  Frame();
  EXPECT_EQ(journal, (Journal{"t.enter", "t.down", "t.up", "t.click"}));
  EXPECT_EQ(rec->last.button, PointerButton::Right);
  EXPECT_EQ(rec->last.position, Screen({10, 5}));
  EXPECT_EQ(rec->last.pressPosition, Screen({10, 5}));
  EXPECT_EQ(rec->last.pointerPress.Get(), o);
  Input::InjectMouseMove(Screen({300, 0}));
  Frame();
  EXPECT_EQ(journal.back(), "t.exit");
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventDeliveryTest, PressOnOneObjectAndReleaseOnAnotherIsNoClick) {
  int a = 0, b = 0;
  MakeButton("a", {-300, 0}, &a);
  MakeButton("b", {300, 0}, &b);
  Input::InjectMouseButton(0, true, Screen({-300, 0}));
  Input::InjectMouseButton(0, false, Screen({300, 0}), 1);
  Frame(2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST_F(EventDeliveryTest, EnterAndExitOnlyLeaveAndEnterWhatChanges) {
  GameObject* parent = ImageAt("parent", canvasObject, {0, 0}, {400, 400});
  parent->AddComponent<PointerRecorder>(&journal, "parent");
  GameObject* child = ImageAt("child", parent, {100, 0}, {50, 50});
  child->AddComponent<PointerRecorder>(&journal, "child");
  // The child spans x 75 to 125 inside the parent. Entering it at 100 keeps the parent entered,
  // since ancestors of the hovered object count as hovered too; going back to -100 exits the child
  // alone, and 600 lies outside both.
  Vec2 path[] = {{-100, 0}, {100, 0}, {-100, 0}, {600, 0}};
  for (Vec2 p : path) {
    Input::InjectMouseMove(Screen(p));
    Frame();
  }
  EXPECT_EQ(journal, (Journal{"parent.enter", "child.enter", "child.exit", "parent.exit"}));
}

TEST_F(EventDeliveryTest, DragBeginsPastTheThresholdAndEndsAtRelease) {
  // The handle spans -50 to 50, so the release at x = 40 is still on it. That is why a click
  // follows although a drag took place.
  GameObject* o = ImageAt("handle", canvasObject, {0, 0}, {100, 100});
  auto* rec = o->AddComponent<PointerRecorder>(&journal, "h");
  Input::InjectDrag(Screen({0, 0}), Screen({40, 0}), 4);  // 10 pixels a frame
  Frame(6);
  // The step that passes the threshold begins the drag and is its first step.
  Journal expected{"h.enter", "h.down", "h.begindrag", "h.drag", "h.drag", "h.drag", "h.drag", "h.up", "h.click", "h.enddrag"};
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(rec->dragged, Vec2(40, 0));
}

TEST_F(EventDeliveryTest, DragHandedToAnotherObjectCancelsThePressAndTheClick) {
  GameObject* list = ImageAt("list", canvasObject, {0, 0}, {400, 400});
  auto* listRec = list->AddComponent<PointerRecorder>(&journal, "list");
  int clicks = 0;
  GameObject* item = ImageAt("item", list, {0, 0}, {100, 100});
  auto* button = item->AddComponent<Button>();
  button->OnClick().AddListener([&] { ++clicks; });
  // The item takes the press but handles no drag, so the drag goes to the list behind it. Steps of
  // 20 end at y = 60, outside the item, whose top edge is at 50.
  Input::InjectDrag(Screen({0, 0}), Screen({0, 60}), 3);
  Frame(5);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(listRec->dragged.y, 60);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "list.enddrag"), journal.end());
  // Released away from the item: no longer pressed, still selected by the press.
  EXPECT_EQ(button->CurrentState(), SelectionState::Selected);
}

TEST_F(EventDeliveryTest, TouchesArePointersOfTheirOwn) {
  int a = 0, b = 0;
  MakeButton("a", {-300, 0}, &a);
  MakeButton("b", {300, 0}, &b);
  // The first argument is the touch id. Both touches are injected before a frame runs, and each id
  // keeps its own pressed object.
  Input::InjectTouchTap(0, Screen({-300, 0}));
  Input::InjectTouchTap(1, Screen({300, 0}));
  Frame(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // A cancelled touch clicks nothing.
  Input::InjectTouch(0, PointerAction::Down, Screen({-300, 0}));
  Input::InjectTouch(0, PointerAction::Cancel, Screen({-300, 0}), 1);
  Frame(2);
  EXPECT_EQ(a, 1);
}

TEST_F(EventDeliveryTest, AThrowingListenerEndsOnlyItsOwnCall) {
  int clicks = 0;
  Button* b = MakeButton("b", {0, 0}, &clicks);
  // The throwing listener sits between two that count. Each tap on b must still run both, so two
  // taps give 4.
  b->OnClick().AddListener([] { throw std::runtime_error("listener failed"); });
  b->OnClick().AddListener([&] { ++clicks; });
  GameObject* o = ImageAt("thrower", canvasObject, {300, 0}, {100, 100});
  struct Thrower : Component, PointerClickHandler {
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
  };
  o->AddComponent<Thrower>();
  int errors = Log::Count(LogLevel::Error);
  Tap({0, 0});
  Tap({300, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, 4);
  EXPECT_GE(Log::Count(LogLevel::Error), errors + 3);
}

TEST_F(EventDeliveryTest, AButtonDestroyedByItsOwnClickIsSafe) {
  GameObject* o = ImageAt("close", canvasObject, {0, 0}, {100, 100});
  auto* b = o->AddComponent<Button>();
  Ref<GameObject> ref(o);
  // The listener destroys the button while the button is still calling it, so whatever runs after
  // the call has to cope with the object being gone.
  b->OnClick().AddListener([o] { GameObject::DestroyImmediate(o); });
  Tap({0, 0});
  EXPECT_FALSE(ref.Alive());
  Tap({0, 0});
}

TEST_F(EventDeliveryTest, HandlersThatDestroyWhatIsHoveredAreSafe) {
  struct DestroyOnExit : Component, PointerExitHandler {
    GameObject* victim = nullptr;
    void OnPointerExit(PointerEventData&) override {
      if (victim) GameObject::DestroyImmediate(victim);
      victim = nullptr;
    }
  };
  GameObject* a = ImageAt("a", canvasObject, {-200, 0}, {100, 100});
  GameObject* b = ImageAt("b", canvasObject, {200, 0}, {100, 100});
  // Moving from a to b exits a first, and that exit destroys b, the object about to be entered.
  // The hover must end on nothing instead of on a dead object.
  a->AddComponent<DestroyOnExit>()->victim = b;
  Ref<GameObject> bRef(b);
  Input::InjectMouseMove(Screen({-200, 0}));
  Input::InjectMouseMove(Screen({200, 0}), 1);
  Frame(2);
  EXPECT_FALSE(bRef.Alive());
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventDeliveryTest, OnlyTheCurrentEventSystemDelivers) {
  int clicks = 0;
  MakeButton("b", {0, 0}, &clicks);
  // The newest event system becomes the current one. Both have an input module, so a count of 1
  // shows that the older one stays silent.
  GameObject* second = GameObject::Create("EventSystem2");
  auto* es2 = second->AddComponent<EventSystem>();
  second->AddComponent<StandaloneInputModule>();
  EXPECT_EQ(EventSystem::Current(), es2);
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
  GameObject::DestroyImmediate(second);
  EXPECT_EQ(EventSystem::Current(), events);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventDeliveryTest, NoInputModuleNoDelivery) {
  int clicks = 0;
  MakeButton("b", {0, 0}, &clicks);
  events->Owner().GetComponent<StandaloneInputModule>()->SetEnabled(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventDeliveryTest, ButtonStatesTintOrSwapSprites) {
  GameObject* o = ImageAt("b", canvasObject, {0, 0}, {100, 100});
  auto* image = o->GetComponent<Image>();
  auto* b = o->AddComponent<Button>();
  auto normal = Sprite::Whole(std::make_shared<Texture>(1, 1), "normal");
  auto pressed = Sprite::Whole(std::make_shared<Texture>(1, 1), "pressed");
  auto hover = Sprite::Whole(std::make_shared<Texture>(1, 1), "hover");
  image->SetSprite(normal);
  EXPECT_EQ(image->Tint(), b->Colors().normal);
  Input::InjectMouseMove(Screen({0, 0}));
  Frame();
  EXPECT_EQ(image->Tint(), b->Colors().highlighted);
  // The switch happens while the pointer hovers. No frame runs before the checks, so the white
  // tint and the hover sprite have to appear at once.
  b->SetTransition(Transition::SpriteSwap);
  b->SetSprites(SpriteState{hover, pressed, nullptr, nullptr});
  EXPECT_EQ(image->Tint(), Color::White());
  EXPECT_EQ(image->ActiveSprite(), hover);
  Input::InjectMouseButton(0, true, Screen({0, 0}));
  Frame();
  EXPECT_EQ(image->ActiveSprite(), pressed);
  Input::InjectMouseButton(0, false, Screen({0, 0}));
  Input::InjectMouseMove(Screen({500, 0}));
  Frame();
  // Selected has no sprite of its own here: the image's sprite shows.
  EXPECT_EQ(b->CurrentState(), SelectionState::Selected);
  EXPECT_EQ(image->ActiveSprite(), normal);
}

}  // namespace
