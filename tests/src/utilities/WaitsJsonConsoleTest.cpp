/*
 * Checks several helpers of the core: waits and delayed callbacks, JSON conversion through an
 * installed helper, the debug console, and the memory line and log event. The wait tests build a
 * runtime and an engine object, then run frames by hand, so time passes only when a test says so.
 * The JSON helper, the console entries and the log event are static, so their tests clear them at
 * the start and again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/TextRenderer.h"
#include "src/core/AppEngine.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/debug/MemoryProfilerTools.h"
#include "src/core/json/FrameJson.h"
#include "src/core/json/JsonHelper.h"
#include "src/core/waits/CWaitCo.h"

namespace avg {
namespace {

// A waitable that a test switches by hand.
class Flag : public IWaitable {
 public:
  explicit Flag(bool wait) : wait(wait) {}
  bool ShouldWait() const override { return wait; }
  bool wait;
};

class WaitsTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the runtime exists before the game object and the engine
  // object are created.
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  AppEngine* engineObject = AppEngine::New(engine::GameObject::Create("root"), {});
};

TEST_F(WaitsTest, ConditionWaitCallsBackOnceNothingWaits) {
  struct Case {
    const char* name;
    std::vector<bool> waiting;
    bool atOnce;
  };
  // An empty list counts as done. The last case has one flag still up, so it must not call back
  // inside Wait.
  const Case cases[] = {{"empty", {}, true}, {"all done", {false, false}, true}, {"one waits", {false, true}, false}};
  for (const Case& c : cases) {
    CWaitCo::Waits waits;
    std::vector<std::shared_ptr<Flag>> flags;
    for (bool w : c.waiting) {
      // The same object goes into both lists, so lowering the flag later is seen by the wait.
      flags.push_back(std::make_shared<Flag>(w));
      waits.push_back(flags.back());
    }
    int called = 0;
    CWaitCo::Wait(waits, [&] { ++called; });
    EXPECT_EQ(called, c.atOnce ? 1 : 0) << c.name;
    for (auto& f : flags) f->wait = false;
    rt->RunFrames(2);
    // Also shows that a wait which called back at once does not call again in later frames.
    EXPECT_EQ(called, 1) << c.name;
  }
}

TEST_F(WaitsTest, CallbackWaitEndsWhenSignalled) {
  // The routine signals its own end while it is being started, so it is already over when
  // WaitCallback returns.
  engine::RoutineHandle atOnce = CWaitCo::WaitCallback([](CWaitCoBreak done) { done(); });
  EXPECT_FALSE(atOnce.Running());
  CWaitCoBreak later;
  // The signal is kept and not called, so the wait goes on through the frames until later() runs.
  engine::RoutineHandle waiting = CWaitCo::WaitCallback([&](CWaitCoBreak done) { later = done; });
  rt->RunFrames(2);
  EXPECT_TRUE(waiting.Running());
  later();
  rt->RunFrames(1);
  EXPECT_FALSE(waiting.Running());
}

TEST_F(WaitsTest, AfterCallsFromTheNthCallOn) {
  struct Case {
    int count;
    std::vector<int> calledAfter;  // the callback count after calls 1..5
  };
  // A count of 3 swallows two calls and passes on the third and those after it. Counts of 1, 0 and
  // below pass on each call.
  const Case cases[] = {{3, {0, 0, 1, 2, 3}}, {0, {1, 2, 3, 4, 5}}, {1, {1, 2, 3, 4, 5}}, {-2, {1, 2, 3, 4, 5}}};
  for (const Case& c : cases) {
    int called = 0;
    std::function<void()> counted = CWaitCo::After(c.count, [&] { ++called; });
    for (int i = 0; i < 5; ++i) {
      counted();
      EXPECT_EQ(called, c.calledAfter[static_cast<std::size_t>(i)]) << c.count << " call " << i + 1;
    }
  }
}

TEST_F(WaitsTest, TimeCallbackWaitsGameTime) {
  bool called = false;
  CWaitCo::TimeCallback(0.5f, [&] { called = true; });
  // Ten frames must stay below half a second and twenty must reach it.
  rt->RunFrames(10);
  EXPECT_FALSE(called);
  rt->RunFrames(10);
  EXPECT_TRUE(called);
}

struct Point {
  int x = 0;
  std::string name;
  bool operator==(const Point&) const = default;
};
// The JSON library finds these two functions by argument-dependent lookup, so they must stay in
// the namespace of Point.
void to_json(engine::Json& j, const Point& p) { j = engine::Json{{"x", p.x}, {"name", p.name}}; }
void from_json(const engine::Json& j, Point& p) {
  // Both at and get_to throw, on a missing key and on a wrong type, which the conversion test
  // relies on.
  j.at("x").get_to(p.x);
  j.at("name").get_to(p.name);
}

TEST(FrameJsonTest, ConvertsThroughTheInstalledHelper) {
  FrameJson::Reset();
  // Without a helper the conversion throws instead of falling back to a default one.
  EXPECT_THROW(FrameJson::ToJson(1), std::logic_error);
  auto helper = std::make_shared<JsonHelper>();
  FrameJson::SetJsonHelper(helper);
  FrameJson::SetJsonHelper(nullptr);  // ignored
  EXPECT_EQ(FrameJson::Helper(), helper.get());
  const Point p{3, "名前"};
  const std::string text = FrameJson::ToJson(p);
  // Keys come out in alphabetical order, not in the order of to_json, and text outside ASCII is
  // not escaped.
  EXPECT_EQ(text, R"({"name":"名前","x":3})");
  EXPECT_EQ(FrameJson::ToObject<Point>(text), p);
  using Counts = std::map<std::string, int>;
  EXPECT_EQ(FrameJson::ToObject<Counts>(R"({"a":1})"), (Counts{{"a", 1}}));
  EXPECT_THROW(FrameJson::ToObject<Point>("{not json"), engine::Json::parse_error);
  // This is valid JSON, so it is the conversion that fails, on a text where x needs a number.
  EXPECT_THROW(FrameJson::ToObject<Point>(R"({"x":"text"})"), engine::Json::exception);
  FrameJson::Reset();
}

TEST(ConsoleDebugTest, ScaleNeverFallsBelowOne) {
  struct Case {
    int width;
    float scale;
    int fontSize;
  };
  // The scale is the width divided by 720, but at least 1. For 1280 it is about 1.78, so the font
  // size of 40 becomes 71.1 and is cut to 71.
  const Case cases[] = {{320, 1.0f, 40}, {719, 1.0f, 40}, {720, 1.0f, 40}, {1080, 1.5f, 60}, {1280, 1280.0f / 720, 71}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ConsoleDebug::Scale(c.width), c.scale) << c.width;
    const ConsoleDebug::Layout layout = ConsoleDebug::LayoutFor(c.width, 720);
    EXPECT_FLOAT_EQ(layout.viewWidth, 600 * c.scale) << c.width;
    EXPECT_EQ(layout.fontSize, c.fontSize) << c.width;
    EXPECT_FLOAT_EQ(layout.viewHeight, 720.0f);
  }
}

TEST(ConsoleDebugTest, EntriesReplaceByNameAndTheListIsCapped) {
  ConsoleDebug::Clear();
  ConsoleDebug::Add("a", "one");
  // The second message replaces the first under the same name, so there is still one entry.
  ConsoleDebug::Add("a", "two");
  EXPECT_EQ(ConsoleDebug::Names(), std::vector<std::string>{"a"});
  EXPECT_EQ(ConsoleDebug::LabelText(0), "a : two");
  // Empties the list but leaves the console shown, while Clear at the end of the test also hides
  // it.
  ConsoleDebug::ClearEntries();
  EXPECT_TRUE(ConsoleDebug::IsShow());
  EXPECT_TRUE(ConsoleDebug::Names().empty());
  // Five entries more than the cap push out n0 to n4, so n5 is at the front.
  for (std::size_t i = 0; i < ConsoleDebug::kMaxEntries + 5; ++i) ConsoleDebug::Add("n" + std::to_string(i), "m");
  EXPECT_EQ(ConsoleDebug::Names().size(), ConsoleDebug::kMaxEntries);
  EXPECT_EQ(ConsoleDebug::Messages().size(), ConsoleDebug::kMaxEntries);
  EXPECT_EQ(ConsoleDebug::Names().front(), "n5");  // the oldest went first
  EXPECT_EQ(ConsoleDebug::Names().back(), "n" + std::to_string(ConsoleDebug::kMaxEntries + 4));
  ConsoleDebug::Clear();
  EXPECT_FALSE(ConsoleDebug::IsShow());
}

#ifndef NDEBUG
// Held by a scene, the console draws its button and one label per entry
// while shown; its "clear" button empties the list and leaves it shown.
TEST(ConsoleDebugTest, HeldByASceneItDrawsWhileShownAndItsButtonClears) {
  // The width sets the scale of the button and so where the tap below has to land.
  engine::Screen::SetSize(1280, 720);
  auto rt = std::make_unique<engine::Runtime>();
  engine::Input::Install(*rt);
  engine::GameObject::Create("console")->AddComponent<ConsoleDebug>();
  using Kind = engine::Gui::Command::Kind;
  // Counts the commands of one kind in the frame drawn last.
  auto count = [](Kind kind) {
    int n = 0;
    for (const engine::Gui::Command& c : engine::Gui::CurrentFrame()) n += c.kind == kind;
    return n;
  };
  ConsoleDebug::Clear();
  rt->Step(1.0 / 60);
  EXPECT_TRUE(engine::Gui::CurrentFrame().empty()) << "hidden, it draws nothing";

  ConsoleDebug::Add("a", "one");
  ConsoleDebug::Add("b", "two");
  rt->Step(1.0 / 60);
  EXPECT_EQ(count(Kind::Box), 1) << "the clear button";
  EXPECT_EQ(count(Kind::PushClip), 1) << "the message view";
  const auto& frame = engine::Gui::CurrentFrame();
  const bool labelled = std::any_of(frame.begin(), frame.end(), [](const engine::Gui::Command& c) { return c.text == "b : two"; });
  // Without a default font the label is not demanded, so the test also passes on a machine that
  // has none.
  if (engine::TextRenderer::Shared().DefaultFont()) {
    EXPECT_TRUE(labelled) << "one label per entry";
  }

  // The button at (20, 20), 100 x 40, scaled by 1280 / 720.
  const float scale = ConsoleDebug::Scale(1280);
  EXPECT_FLOAT_EQ(ConsoleDebug::LayoutFor(1280, 720).viewWidth, 600 * scale);
  // Scaled by about 1.78, the button spans roughly 36 to 213 across and 36 to 107 down, so this
  // point is inside it.
  engine::Input::InjectTap({60, 40});
  rt->Step(1.0 / 60);
  rt->Step(1.0 / 60);
  EXPECT_TRUE(ConsoleDebug::Names().empty()) << "clear empties the list";
  EXPECT_TRUE(ConsoleDebug::IsShow()) << "and the console stays shown";
  ConsoleDebug::Clear();
}
#endif

TEST(DebugToolsTest, MemoryLineAndEvent) {
  EXPECT_EQ(MemoryProfilerTools::Line(12'345'678, 2'999'999), "Memory:14.MB");
  // A part of a megabyte is dropped and not rounded up.
  EXPECT_EQ(MemoryProfilerTools::Line(999'999, 0), "Memory:0.MB");
  MyDelegateCD::LogEvent() = nullptr;
  MyDelegateCD::OnLogEvent();  // no subscriber: nothing happens
  int raised = 0;
  MyDelegateCD::LogEvent() = [&] { ++raised; };
  MyDelegateCD::OnLogEvent();
  EXPECT_EQ(raised, 1);
  // The handler refers to a local variable, so it must be removed before the test returns.
  MyDelegateCD::LogEvent() = nullptr;
}

}  // namespace
}  // namespace avg
