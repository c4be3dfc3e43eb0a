/*
 * Checks the smaller framework parts: texts by language, shared sprite loaders, lists, durations
 * and dates, object pools, a state machine, calls queued for the main thread and held presses.
 * Tests built on WindowTest use its running engine and captured log, and step frames where loads,
 * queued calls or timers need them to advance. The plain tests compare values without an engine.
 * For the state machine, each state writes its hook calls to one shared recorder, so that the
 * order across states can be compared as a single list.
 */
#include <any>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/canvas/EventData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/SpriteLoader.h"
#include "src/assets/locale/DateEx.h"
#include "src/core/KAsyncManager.h"
#include "src/core/toolkit/CStateMachine.h"
#include "src/core/toolkit/NewList.h"
#include "src/core/toolkit/ObjectPools.h"
#include "src/ui/widgets/PointerWidgets.h"
#include "tests/src/luawindows/WindowFixture.h"

namespace luawin {
namespace {

using avg::I18NModule;
using avg::Toolkit::DateEx;
using avg::Toolkit::NewList;

// A key without a usable text comes back as itself, so a missing translation shows on screen and
// does not vanish. An unknown escape such as \q is kept with its backslash and reported in the
// log.
TEST_F(WindowTest, StringsComeFromTheLanguageTableWithTheKeyAsFallback) {
  EXPECT_EQ(I18NModule::Lang(), "zh_CN");
  struct Case {
    const char* key;
    const char* text;
  } cases[] = {{"hello", "Hello\nworld"}, {"tabbed", "a\tb"}, {"empty", "empty"}, {"nothing", "nothing"},
               {"odd", "back\\qslash"}};
  for (const Case& c : cases) EXPECT_EQ(I18NModule::Str(c.key), c.text) << c.key;
  // The bad escapes are one line for the file, with its path and line.
  EXPECT_EQ(log->Count("I18N/zh_CN.bytes line 6"), 1);
  EXPECT_EQ(log->Count("is no escape"), 1);
  // The first argument is looked up as a key, and with no such key it is used as the pattern
  // itself: "pattern" finds its text, while "{0}!" falls back to itself and becomes "raw!".
  EXPECT_EQ(I18NModule::StrFormat("pattern", 2, 5), "2 of 5");
  EXPECT_EQ(I18NModule::StrFormat("{0}!", "raw"), "raw!");
  bool found = true;
  // With no key there is nothing to fall back to, so the result is an empty optional and not an
  // empty text.
  EXPECT_EQ(I18NModule::Str(std::nullopt, found), std::nullopt);
  // Another language only after a reset; keys it lacks keep their texts.
  I18NModule::SetLang("en");
  EXPECT_EQ(I18NModule::Str("hello"), "Hello\nworld");
  I18NModule::Reset();
  EXPECT_EQ(I18NModule::Str("hello"), "Hi");
  EXPECT_EQ(I18NModule::Str("tabbed"), "a\tb");
  // Scripts see the same.
  auto r = Lua().Run("return I18NModule.Str('hello'), I18NModule.Str('missing_key'), I18NModule.StrFormat('pattern', 1, 'x')", "t");
  ASSERT_TRUE(r && r->size() == 3);
  EXPECT_EQ((*r)[0].AsString(), "Hi");
  EXPECT_EQ((*r)[1].AsString(), "missing_key");
  EXPECT_EQ((*r)[2].AsString(), "1 of x");
}

// The loader is shared by path but the sprites are not: both calls get one loader with a reference
// each, while each callback receives its own Sprite over the same texture. Every Load therefore
// needs its own Release.
TEST_F(WindowTest, SpriteLoaderSharesOneLoaderAndGivesEachCallerASprite) {
  std::vector<std::shared_ptr<engine::Sprite>> got;
  auto cb = [&](bool ok, std::shared_ptr<engine::Sprite> s) {
    EXPECT_TRUE(ok);
    got.push_back(std::move(s));
  };
  avg::SpriteLoader* a = avg::SpriteLoader::Load("image/pic", cb);
  avg::SpriteLoader* b = avg::SpriteLoader::Load("image/pic", cb);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
  ASSERT_TRUE(got[0] && got[1]);
  EXPECT_NE(got[0], got[1]);
  EXPECT_EQ(got[0]->texture, got[1]->texture);
  EXPECT_EQ(got[0]->width, 8);
  EXPECT_EQ(got[0]->height, 4);
  EXPECT_FLOAT_EQ(got[0]->pivot.x, 0.5f);
  a->Release();
  b->Release();
  // A missing picture: (false, null).
  bool failed = false;
  avg::SpriteLoader* c = avg::SpriteLoader::Load("image/none", [&](bool ok, std::shared_ptr<engine::Sprite> s) {
    // Both parts must hold: a failed load that still handed over a sprite would leave this false
    // and the wait below would not succeed.
    failed = !ok && !s;
  });
  ASSERT_TRUE(RunUntil([&] { return failed; }));
  c->Release();
}

TEST(NewListTest, PagesAndConvertingGetters) {
  // Indexes 0 to 4 hold an int, a double, a numeric text, an empty value and a bool, so that the
  // getters have something to convert.
  auto list = NewList::Create({std::any(1), std::any(2.5), std::any(std::string("7")), std::any(), std::any(true)});
  // Creating a list from a list gives back the same one, neither a copy nor a list inside a list.
  EXPECT_EQ(NewList::Create(list), list);
  // Five items in pages of two make 5 / 2 rounded up, 3 pages, the last with a single item. A page
  // past the end or below zero is an empty list and not an error.
  struct Page {
    int page;
    std::vector<std::string> items;
  } pages[] = {{0, {"1", "2.5"}}, {1, {"7", ""}}, {2, {"True"}}, {3, {}}, {-1, {}}};
  EXPECT_EQ(list->PageCount(2), 3);
  for (const Page& p : pages) {
    auto page = list->GetPage(p.page, 2);
    ASSERT_EQ(page->Count(), p.items.size()) << p.page;
    for (std::size_t i = 0; i < p.items.size(); ++i) EXPECT_EQ(page->GetString(i), p.items[i]) << p.page;
  }
  // GetLong keeps fractions in spite of its name: 2.5 is not rounded, as it would be by GetInt.
  EXPECT_DOUBLE_EQ(list->GetLong(1), 2.5);
  EXPECT_DOUBLE_EQ(list->GetLong(2), 7);
  EXPECT_EQ(list->GetInt(2), 7);
  EXPECT_EQ(list->GetInt(3), 0);
  EXPECT_FALSE(list->GetBool(3));
  EXPECT_TRUE(list->GetBool(4));
  // A number is no list and gives null, whereas the empty value gives a list.
  EXPECT_EQ(list->GetList(0), nullptr);
  EXPECT_NE(list->GetList(3), nullptr);
  EXPECT_TRUE(list->Contains(std::any(1)));
  EXPECT_THROW(list->GetInt(9), std::out_of_range);
  // Insert adds at the end, so the text lands at index 5. It is in range but not a number, hence a
  // different exception from the one for index 9.
  list->Insert(std::any(std::string("x")));
  EXPECT_THROW(list->GetInt(5), std::invalid_argument);
  EXPECT_THROW(list->PageCount(0), std::invalid_argument);
  // Halves go to the even neighbour.
  auto halves = NewList::Create({std::any(2.5), std::any(3.5)});
  // Rounding halves up would give 3 here, and only the 3.5 would still come out as 4.
  EXPECT_EQ(halves->GetInt(0), 2);
  EXPECT_EQ(halves->GetInt(1), 4);
}

// The parts are days, hours, minutes, seconds and milliseconds: 3725000 is 3600000 + 2 * 60000 + 5
// * 1000, so 1 h 2 min 5 s. The clock texts leave out the hours while there are none and fold days
// into them, so a day and an hour reads 25.
TEST(DateExTest, DurationsAndDatesAsATable) {
  struct Case {
    std::int64_t ms;
    std::array<int, 5> parts;
    const char* en;
    const char* timeStr;
  } cases[] = {
      {0, {0, 0, 0, 0, 0}, "00:00", "00:00"},
      {999, {0, 0, 0, 0, 999}, "00:00", "00:00"},
      {1000, {0, 0, 0, 1, 0}, "00:01", "00:01"},
      {59999, {0, 0, 0, 59, 999}, "00:59", "00:59"},
      {60000, {0, 0, 1, 0, 0}, "01:00", "01:00"},  // a whole minute is a minute, not "00:60"
      {3600000, {0, 1, 0, 0, 0}, "01:00:00", "01:00:00"},
      {3725000, {0, 1, 2, 5, 0}, "01:02:05", "01:02:05"},
      {86400000, {1, 0, 0, 0, 0}, "24:00:00", "24:00:00"},
      {86400000 + 3600000 + 60000 + 1000 + 1, {1, 1, 1, 1, 1}, "25:01:01", "25:01:01"},
      {-5, {0, 0, 0, 0, -5}, "00:00", "00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateEx::GetTimeArray(c.ms), c.parts) << c.ms;
    EXPECT_EQ(DateEx::ToStrEn(c.ms), c.en) << c.ms;
    if (c.ms >= 0) {
      EXPECT_EQ(DateEx::ToTimeStr(c.ms), c.timeStr) << c.ms;
    }
  }
  EXPECT_EQ(DateEx::ToHHMMSS(3725000), "1:2:5");
  // The epoch is 1970-01-01 for both conversions.
  EXPECT_EQ(DateEx::Format(DateEx::EpochDate(0), "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
  EXPECT_EQ(DateEx::FormatByMs(0, "yyyy-MM-dd"), "1970-01-01");
  // This is midnight on the leap day of 2000, a century year that has one because it divides by
  // 400.
  EXPECT_EQ(DateEx::FormatByMs(951782400000, "yyyyMMdd_HHmmss"), "20000229_000000");
  EXPECT_EQ(DateEx::NewDateLong(0, true) % 1000, 0);
  // The value is cut to whole seconds, so it can lie up to 999 ms behind the clock; the allowance
  // covers that.
  EXPECT_GE(DateEx::NewDateLong(0, true), DateEx::NowEpochMs() - 1000);
  EXPECT_TRUE(DateEx::IsSameDateStr(DateEx::Format(DateEx::LocalNowMs() - DateEx::TIME_DAY, "yyyyMMdd")));
  EXPECT_FALSE(DateEx::IsSameDateStr(DateEx::NxtStrYyyyMMdd()));
  EXPECT_FALSE(DateEx::IsSameDateStr(""));
}

// 90061000 is one each of day, hour, minute and second. ToTimeCost keeps just the largest unit,
// and ToStrCn pads to two digits and skips the empty minutes. The trailing spaces belong to the
// results.
TEST_F(WindowTest, WordedDurationsUseTheLocalisedWords) {
  EXPECT_EQ(DateEx::ToTimeStr2(90061000), "1 d 1 h 1 m 1 s");
  EXPECT_EQ(DateEx::ToTimeStr2(59000), "59 s");
  EXPECT_EQ(DateEx::ToTimeStr3(3600000), "1 h ");
  EXPECT_EQ(DateEx::ToTimeCost(90061000), "1 d ");
  EXPECT_EQ(DateEx::ToTimeCost(59000), "59 s");
  EXPECT_EQ(DateEx::ToStrCn(3605000), "01 h 05 s");
}

TEST(PoolTest, BorrowReturnAndReset) {
  avg::StringPool strings;
  auto s = strings.BorrowObject();
  *s = "text";
  strings.ReturnObject(s);
  auto again = strings.BorrowObject();
  EXPECT_EQ(again, s);
  EXPECT_TRUE(again->empty());
  // The one returned string is out on loan again, so the pool has to make a new one.
  EXPECT_NE(strings.BorrowObject(), s);
  strings.ReturnObject(nullptr);
  EXPECT_EQ(strings.Count(), 0);
  avg::MemoryStreamPool streams;
  auto m = streams.BorrowObject();
  *m << "abc";
  streams.ReturnObject(m);
  auto back = streams.BorrowObject();
  // A returned stream is rewound but not emptied: writing starts at 0 over the old bytes. A
  // borrower that writes less than the last one still finds the old tail in str().
  EXPECT_EQ(back->tellp(), 0);
  EXPECT_EQ(back->str(), "abc");
}

enum class Phase { A, B, C };

struct Recorder {
  std::vector<std::string> calls;
};

// Writes each hook call with the state's name, such as "initA", to the shared recorder. It holds
// the recorder by reference, so the recorder must outlive the states; the test declares it first
// for that reason.
class PhaseState : public avg::CState<Phase> {
 public:
  PhaseState(Phase p, Recorder& r, std::string name) : CState(p), r_(r), name_(std::move(name)) {}
  void OnInit() override { r_.calls.push_back("init" + name_); }
  void OnEnter() override { r_.calls.push_back("enter" + name_); }
  void OnExit() override { r_.calls.push_back("exit" + name_); }
  void OnBreathe() override { r_.calls.push_back("breathe" + name_); }

 private:
  Recorder& r_;
  std::string name_;
};

// All three states are initialised in the order given, and A breathes without an enter call.
// SetState alone calls no hook. With two requests before one update, C is the state entered, and
// the exit call goes to B, asked for in between, not to A.
TEST(StateMachineTest, ChangesHappenAtTheNextUpdate) {
  Recorder r;
  avg::CStateMachine<Recorder, Phase> machine(
      &r, Phase::A,
      {std::make_shared<PhaseState>(Phase::A, r, "A"), std::make_shared<PhaseState>(Phase::B, r, "B"),
       std::make_shared<PhaseState>(Phase::C, r, "C")},
      3);
  machine.Update();
  machine.SetState(Phase::B);
  machine.SetState(Phase::C);
  machine.Update();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"initA", "initB", "initC", "breatheA", "exitB", "enterC", "breatheC"}));
}

TEST_F(WindowTest, CallsPostedFromAnotherThreadRunOnceInOrder) {
  std::vector<int> order;
  std::atomic<bool> posted{false};
  avg::KAsyncManager* manager = avg::KAsyncManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(avg::KAsyncManager::Instance(), manager);
  std::thread worker([&] {
    // i is captured by value because the calls run long after the loop has moved on. The worker
    // only queues them; the vector is written by the thread that runs the frames, so it needs no
    // lock.
    for (int i = 0; i < 50; ++i) manager->AddMainThreadCall([&order, i] { order.push_back(i); });
    posted = true;
  });
  // Joining first means all fifty calls are queued before any frame runs, so the empty vector
  // shows that none ran on the worker.
  worker.join();
  ASSERT_TRUE(posted);
  EXPECT_TRUE(order.empty());
  rt->RunFrames(2);
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  // A call queued by a call waits for the next frame.
  int nested = 0;
  avg::KAsync::AddMainThreadCall([&] { avg::KAsync::AddMainThreadCall([&] { ++nested; }); });
  rt->RunFrames(1);
  EXPECT_EQ(nested, 0);
  rt->RunFrames(1);
  EXPECT_EQ(nested, 1);
}

// Held calls run in order inside SetCanAsyncCall(true), and later ones run at once, without
// waiting for a frame. A null call is accepted and leaves no trace.
TEST_F(WindowTest, AsyncBehaviourHoldsCallsUntilReady) {
  engine::GameObject* obj = engine::GameObject::Create("Holder");
  auto* b = obj->AddComponent<avg::KAsyncBehaviour>();
  std::vector<int> calls;
  b->AsyncCall([&] { calls.push_back(1); });
  b->AsyncCall([&] { calls.push_back(2); });
  b->AsyncCall(nullptr);
  EXPECT_TRUE(calls.empty());
  b->SetCanAsyncCall(true);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  b->AsyncCall([&] { calls.push_back(3); });
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  std::vector<std::string> destroyed;
  b->DestroyEvent.push_back([&](avg::KBehaviour&) { destroyed.push_back("own"); });
  avg::KBehaviour::StaticDestroyEvent().push_back([&](avg::KBehaviour&) { destroyed.push_back("shared"); });
  engine::GameObject::DestroyImmediate(obj);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"own", "shared"}));
  // The shared event is static and its handler refers to a local vector. Left in place, it would
  // write to a dead object when a later test destroys a behaviour.
  avg::KBehaviour::StaticDestroyEvent().clear();
}

TEST_F(WindowTest, RepeatPressFiresAtItsRateWhileHeldAndStopsOnRelease) {
  engine::GameObject* obj = engine::GameObject::Create("Press");
  auto* trigger = obj->AddComponent<avg::RepeatPressEventTrigger>();
  trigger->interval = 0.25f;
  trigger->delay = 0.1f;
  int fired = 0;
  trigger->onLongPress = [&] { ++fired; };
  rt->RunFrames(30);  // a second of game time, so the first press may fire
  engine::PointerEventData data;
  trigger->OnPointerDown(data);
  rt->RunFrames(2);  // 1/15 s: still inside the delay
  EXPECT_EQ(fired, 0);
  // Four frames at thirty a second are about 0.133 s, past the delay of 0.1 s but short of a
  // repeat.
  rt->RunFrames(2);
  EXPECT_EQ(fired, 1);
  rt->RunFrames(30);  // one more second held: about every 0.25 s
  // 0.25 s is 7.5 frames, so a repeat can fall part of a frame late. A second adds three or four
  // to the first firing.
  EXPECT_GE(fired, 4);
  EXPECT_LE(fired, 5);
  const int atRelease = fired;
  trigger->OnPointerUp(data);
  rt->RunFrames(30);
  EXPECT_EQ(fired, atRelease);
  // Moving off the control stops it like a release.
  trigger->OnPointerDown(data);
  rt->RunFrames(10);
  const int held = fired;
  EXPECT_GT(held, atRelease);
  trigger->OnPointerExit(data);
  rt->RunFrames(30);
  EXPECT_EQ(fired, held);
}

}  // namespace
}  // namespace luawin
