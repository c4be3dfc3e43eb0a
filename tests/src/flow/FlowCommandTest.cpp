// The flag, switch, preference, wait and restriction commands as a story
// script queues them through the script command interface, played by the
// story module of the headless main scene (no forms, no process flow).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/runner/AVGRestrictSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/commands/EndingAction.h"
#include "src/story/runner/RegisterUIEvent.h"
#include "src/story/commands/ScriptSelectRoleAction.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/commands/UIUnFreezeAction.h"
#include "src/ui/UIComponent.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/story/commands/RestrictAction.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/story/commands/SetParamAction.h"
#include "src/story/commands/UnlockCGAction.h"
#include "src/story/commands/WaitAction.h"
#include "tests/src/story/HelperSceneFixture.h"
#include "tests/src/story/StoryFixture.h"
#include "tests/support/ScopedHook.h"

namespace flowtest {
namespace {

using avg::RestrictType;
using storytest::Texts;

// Queues story commands, plays them in the headless main scene and checks what they leave in the
// flags, the preference store, the restriction bits and the batch count. Call runs Lua code that
// fills the module's task list; other tests add commands to that list from C++. PlayToTheEnd then
// plays the list, or SecondsRunning starts it and times one command. Tests that play a batch check
// that ImmeFuncNum() is 0, which shows that no reported end is left over to count for a later
// batch. Restrictions, dictionary hooks and UI events sit in shared objects, so whoever sets them
// puts them back.
class FlowCommandTest : public storytest::HelperSceneTest {
 protected:
  // Borrowed pointers that the fixture does not delete. SetUp fetches them again for each test,
  // and its fatal asserts keep a test body from running with a null one.
  avg::GameDataSystem* data = nullptr;
  avg::GameGlobalData* globals = nullptr;
  avg::ScriptWaitSystem* waits = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;

  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before the scene is used.
    if (HasFatalFailure()) return;
    data = avg::GameEntry::GameDataManager();
    ASSERT_NE(data, nullptr);
    data->CreateEmptySaveData();  // the running play's record, as a new game makes it
    globals = data->GameGlobalData();
    ASSERT_NE(globals, nullptr);
    waits = avg::GameEntry::GameSystem()->ScriptWaitSystem();
    modes = avg::GameEntry::GameSystem()->AVGSpeedModeSystem();
    ASSERT_NE(waits, nullptr);
    ASSERT_NE(modes, nullptr);
  }
  // The restriction set is reached through a singleton rather than the scene, so a test that ends
  // with RESTRICT_INPUT_MENU set could pass it on to the next test.
  void TearDown() override {
    avg::AVGRestrictSystem::Instance().SetCurRestrictType(RestrictType::None);
    storytest::HelperSceneTest::TearDown();
  }

  // Finds a queued command by its place in the current task list and gives null past the end. The
  // list keeps ownership, so the pointer must not be used once the list is gone. CurAM() is not
  // checked, so a function has to be called first.
  avg::ActionBase* Command(std::size_t at) const {
    const auto& list = module->CurAM()->WaitingTalkList();
    return at < list.size() ? list[at].get() : nullptr;
  }
  // Seconds of frame time from the frame the command started to the frame
  // it completed; empty when it never did within `maxFrames`.
  std::optional<float> SecondsRunning(const avg::ActionBase* command, int maxFrames = 300) {
    // The command must already be in the list started here. Its state is read once after each
    // frame, so the result is only as fine as a frame.
    module->StartAction();
    float seconds = 0;
    bool started = false;
    for (int i = 0; i < maxFrames; ++i) {
      rt->RunFrames(1);
      // A command that completes without having been seen Running took no whole frame and counts
      // as 0 seconds.
      if (command->GetState() == avg::ActionState::Complete) return started ? seconds : 0.0f;
      if (command->GetState() == avg::ActionState::Running) {
        // The frame that first shows Running adds nothing, and the completing frame returns before
        // it is added. Running after frames 1, 2 and 3 and complete after frame 4 gives the time
        // of two frames, which is why the callers allow a tolerance.
        if (started) seconds += rt->DeltaTime();
        started = true;
      }
    }
    return std::nullopt;
  }
};

// Type picks the main or the save flags, key names the flag and value is its number. The unknown
// type writes to neither set, but it must still report its end, or the batch it belongs to would
// stay open.
TEST_F(FlowCommandTest, FlagsReachTheGameDataAndTheScriptsMirrorsAndEachCountsOnce) {
  // The two Update functions are the mirrors that receive the flag table. They copy what they see
  // into Lua globals, which the test can read after the play.
  Call(R"(
    function UpdateMainPermanentDataValue(t) mainSeen = t.flagA end
    function UpdateSavePermanentDataValue(t) saveSeen = t.flagB end
    Helper.ExecAction('TransferFlagAction', 'Type:main key:flagA value:3')
    Helper.ExecAction('TransferFlagAction', 'Type:save key:flagB')
    Helper.ExecAction('TransferFlagAction', 'Type:other key:x value:1')
    Helper.ExecAction('TransferFlagAction', 'Type:main key:flagC value:many')
    Helper.Batch()
    Helper.EndFunction()
  )");
  // Four flag commands, the batch and the function end make 6.
  ASSERT_EQ(Listed().size(), 6u);
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(data->GetMainDataFlag("flagA"), 3);
  EXPECT_TRUE(data->HasSaveDataContainsFlag("flagB"));
  EXPECT_EQ(data->GetSaveDataFlag("flagB"), 0) << "no value is 0";
  EXPECT_EQ(data->GetMainDataFlag("flagC"), 0) << "a value that is no number is 0";
  // An absent flag reads as -1, so the 0 read for flagC proves that the flag was written and not
  // just missing.
  EXPECT_EQ(data->GetMainDataFlag("x"), -1);
  EXPECT_FALSE(data->HasSaveDataContainsFlag("x"));
  EXPECT_EQ(Lua().Get<int>("mainSeen"), 3) << "the scripts' main flags follow at once";
  EXPECT_EQ(Lua().Get<int>("saveSeen"), 0);
  EXPECT_EQ(log->Count("unknown flag type \"other\""), 1);
  EXPECT_EQ(log->Count("ignored the end"), 0);
  EXPECT_EQ(batches->ImmeFuncNum(), 0) << "the four members counted exactly";
}

TEST_F(FlowCommandTest, TheFunctionStartSwitchIsStoredUnderScriptAndFunction) {
  Call(R"(
    Helper.ExecAction('FlagSaveAction', 'switch:2')
    Helper.ExecAction('FlagSaveAction', 'switch:x')
    Helper.Batch()
    Helper.EndFunction()
  )");
  ASSERT_TRUE(PlayToTheEnd()) << "a switch that is no number still counts";
  // Both commands run in the same function and share the one key "t|f". The second has no whole
  // number, so it adds no entry and leaves the 2 of the first in place.
  EXPECT_EQ(globals->FuncStartFlagSwitchNum.size(), 1u);
  EXPECT_EQ(globals->GetFunctionSwitchFlag("t", "f"), 2);
  EXPECT_EQ(globals->FuncStartFlagSwitchNum.count("t|f"), 1u);
  EXPECT_EQ(log->Count("FlagSaveAction: \"switch:x\" has no whole-number switch"), 1);
}

// The parameter helpers act while the Lua function runs instead of queueing a command, so the next
// script line can read the value back and nothing has to be played here.
TEST_F(FlowCommandTest, PreferenceValuesRoundTripThroughTheStore) {
  Call(R"(
    Helper.SetParamInt('flow_count', 7)
    gotInt = Helper.GetParamInt('flow_count')
    absentInt = Helper.GetParamInt('flow_absent')
    Helper.SetParamString('flow_name', 'Ebbwater')
    gotText = Helper.GetParamString('flow_name')
    Helper.SetParamInt('flow_count', -2)
    again = Helper.GetParamInt('flow_count')
    Helper.EndFunction()
  )");
  EXPECT_EQ(Lua().Get<int>("gotInt"), 7) << "read back in the same function at once";
  EXPECT_EQ(Lua().Get<int>("absentInt"), 0);
  EXPECT_EQ(Lua().Get<std::string>("gotText"), "Ebbwater");
  EXPECT_EQ(Lua().Get<int>("again"), -2);
  // The store itself, written out and opened again.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(persistent + "/prefs.json");
  // The default of 99 is none of the numbers written, so a key lost on the way to the file would
  // show.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("flow_count", 99), -2);
  EXPECT_EQ(engine::PlayerPrefs::GetString("flow_name", ""), "Ebbwater");
}

// The text must split at a single colon into key and value. An empty value is allowed, while no
// colon or a second one writes nothing and logs an error. The action is created and run by hand,
// outside any list or batch, and completes in both cases.
TEST_F(FlowCommandTest, TheOlderDriversParameterCommandWritesOneKeyValuePair) {
  struct Case {
    const char* text;
    const char* key;  // null: nothing is written
    const char* value;
  };
  const std::vector<Case> cases = {
      {"chapter:3", "chapter", "3"},
      {"empty:", "empty", ""},
      {"no colon", nullptr, nullptr},
      {"a:b:c", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // One log serves all rows, so a good row is compared with the count taken before it ran.
    const int errors = log->Count("key-value");
    avg::SetParamAction action;
    action.Create(c.text);
    action.Do();
    EXPECT_EQ(action.GetState(), avg::ActionState::Complete);
    if (c.key) {
      EXPECT_EQ(engine::PlayerPrefs::GetString(c.key, "<none>"), c.value);
      EXPECT_EQ(log->Count("key-value"), errors);
    } else {
      EXPECT_FALSE(action.Key().has_value());
      EXPECT_EQ(log->Count(std::string("key-value") + "格式不对:" + c.text), 1);
    }
  }
  // The row "a:b:c" must not leave its first part behind as a key.
  EXPECT_EQ(engine::PlayerPrefs::GetString("a", "<none>"), "<none>");
}

// A wait is cut to nothing only when one of the two skip modes runs and no speed restriction is
// set. SpeedForce with RESTRICT_INPUT_AUTO still waits 1.5 seconds, while with RESTRICT_INPUT_MENU
// it waits 0, because the menu bit does not restrict speed.
TEST_F(FlowCommandTest, AWaitLastsItsTimeUnlessASkipModeRunsWithoutASpeedRestriction) {
  struct Case {
    const char* name;
    avg::ENUM_SPEEDMODE mode;
    RestrictType restrict;
    float seconds;
  };
  const std::vector<Case> cases = {
      {"normal", avg::ENUM_SPEEDMODE::Normal, RestrictType::None, 1.5f},
      {"auto", avg::ENUM_SPEEDMODE::Auto, RestrictType::None, 1.5f},
      {"skip all", avg::ENUM_SPEEDMODE::SpeedForce, RestrictType::None, 0},
      {"skip read", avg::ENUM_SPEEDMODE::SpeedRead, RestrictType::None, 0},
      {"skip all, skipping restricted", avg::ENUM_SPEEDMODE::SpeedForce, RestrictType::RESTRICT_INPUT_SKIP, 1.5f},
      {"skip all, auto restricted", avg::ENUM_SPEEDMODE::SpeedForce, RestrictType::RESTRICT_INPUT_AUTO, 1.5f},
      {"skip read, manual skip restricted", avg::ENUM_SPEEDMODE::SpeedRead,
       RestrictType::RESTRICT_INPUT_MANUAL_SKIP, 1.5f},
      {"skip all, only the menu restricted", avg::ENUM_SPEEDMODE::SpeedForce, RestrictType::RESTRICT_INPUT_MENU, 0},
  };
  const float frame = 1.0f / 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    avg::AVGRestrictSystem::Instance().SetCurRestrictType(c.restrict);
    Call("Helper.ExecAction('WaitAction', 't:1.5')\nHelper.Batch()\nHelper.EndFunction()");
    // The mode has to be in place before SecondsRunning starts the list, since it decides whether
    // the wait is skipped.
    modes->SetCurSpeedMode(c.mode);
    avg::ActionBase* wait = Command(0);
    // A dynamic_cast of a null pointer gives null, so this also catches a list without a first
    // command.
    ASSERT_NE(dynamic_cast<avg::WaitAction*>(wait), nullptr);
    const std::optional<float> took = SecondsRunning(wait);
    ASSERT_TRUE(took.has_value()) << "the wait never ended";
    // The tolerance covers reading the state only once a frame. With 1/30 second frames, a wait of
    // 1.5 seconds may measure from about 1.483 to 1.55, and a skipped one up to 0.05.
    EXPECT_GE(*took, c.seconds - frame / 2);
    EXPECT_LE(*took, c.seconds + frame * 1.5f);
    // SecondsRunning stops when the wait completes, with the batch and the function end still to
    // play. They are played out before the next row queues a new list.
    ASSERT_TRUE(PlayToTheEnd()) << "its batch completes";
    EXPECT_EQ(batches->ImmeFuncNum(), 0);
    modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Normal);
  }
}

TEST_F(FlowCommandTest, AWaitHoldsTheMembersQueuedBehindItAndAWaitAfterASkippedEffectLastsNothing) {
  storytest::Strings trace;
  // This call gives a fresh task list, which the test fills from C++. Members go in through
  // AddAction, and the batch that closes them through AddActionByTrim.
  module->CallLuaFunc("none", false);
  module->AddAction(std::make_unique<avg::WaitAction>("t:0.5"));
  module->AddAction(std::make_unique<storytest::Probe>("line", &trace));
  module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
  avg::ActionBase* wait = Command(0);
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return wait->GetState() == avg::ActionState::Running; }));
  // Ten frames of 1/30 second are about 0.33 seconds, still inside the wait of 0.5. The 30 frames
  // allowed below are more than enough for the rest.
  rt->RunFrames(10);
  EXPECT_TRUE(trace.empty()) << "the member behind the wait has not started";
  ASSERT_TRUE(RunUntil([&] { return !trace.empty(); }, 30));
  EXPECT_EQ(wait->GetState(), avg::ActionState::Complete);

  // The skip request works once: the next wait ends early because of it and clears it. The speed
  // mode is not touched here, so the short wait can only come from this flag.
  waits->SetIsSkip(true);
  Call("Helper.ExecAction('WaitAction', 't:1.5')\nHelper.Batch()\nHelper.EndFunction()");
  const std::optional<float> took = SecondsRunning(Command(0));
  ASSERT_TRUE(took.has_value());
  // 1/20 second is one and a half frames of 1/30 second.
  EXPECT_LE(*took, 1.0f / 20) << "the skip asked for lasts into the next wait";
  EXPECT_FALSE(waits->IsSkip()) << "and is used up";
}

TEST_F(FlowCommandTest, AWaitOfATornDownStoryNeitherFiresNorCountsForTheNextBatch) {
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nHelper.EndFunction()");
  avg::ActionBase* oldWait = Command(0);
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return oldWait->GetState() == avg::ActionState::Running; }));
  ASSERT_TRUE(waits->IsWaiting());

  // A load tears the story down (the batch system and the story module are
  // reset) and the loaded function starts with a batch whose member ends
  // only when it is told.
  batches->ResetBatch();
  // oldWait points into the torn-down task list, so it must not be read from here on.
  module->Dispose();
  storytest::Strings trace;
  module->CallLuaFunc("none", false);
  // With reportInDo false, the probe does not report its end when it runs, only when Report() is
  // called. The new batch therefore stays open for as long as the test wants, and an end from the
  // old wait could not hide behind the probe's own.
  module->AddAction(std::make_unique<storytest::Probe>("line", &trace, storytest::ProbeMode{.reportInDo = false}));
  auto* close = static_cast<avg::BatchAction*>(module->AddActionByTrim(std::make_unique<avg::BatchAction>(module)));
  auto* line = static_cast<storytest::Probe*>(Command(0));
  module->StartAction();
  rt->RunFrames(2);
  EXPECT_FALSE(waits->IsWaiting()) << "the torn-down wait's handler was dropped";
  rt->RunFrames(60);  // well past the old wait's second
  EXPECT_NE(close->GetState(), avg::ActionState::Complete) << "the batch still waits for its own member";
  // The probe has started but not reported, so an end sent by the old wait would show in this
  // count.
  EXPECT_EQ(batches->ImmeFuncNum(), 0);
  // Only this report may close the batch, so completion is expected within a few frames of it.
  line->Report();
  ASSERT_TRUE(RunUntil([&] { return close->GetState() == avg::ActionState::Complete; }, 5));
}

TEST(RestrictSystemTest, BitsAddRemoveAndContain) {
  // A local object instead of Instance(), so the bits set here do not reach other tests.
  avg::AVGRestrictSystem restrict;
  restrict.AddRestrictType(RestrictType::RESTRICT_INPUT_SKIP);
  restrict.AddRestrictType(RestrictType::RESTRICT_INPUT_AUTO);
  // The types are single bits: 1 for skip and 2 for auto make 3, and removing skip leaves 2.
  EXPECT_EQ(static_cast<unsigned>(restrict.CurRestrictType()), 3u);
  restrict.RemoveRestrictType(RestrictType::RESTRICT_INPUT_SKIP);
  EXPECT_EQ(static_cast<unsigned>(restrict.CurRestrictType()), 2u);
  // Contains asks for all the given bits, not just one of them. With 2 set, asking for 3 fails
  // because bit 1 is missing, and None passes because it asks for no bit.
  EXPECT_FALSE(restrict.ContainsRestrictType(static_cast<RestrictType>(3)));
  EXPECT_TRUE(restrict.ContainsRestrictType(RestrictType::RESTRICT_INPUT_AUTO));
  EXPECT_TRUE(restrict.ContainsRestrictType(RestrictType::None));

  struct Case {
    RestrictType set;
    bool speed;
  };
  for (const Case& c : std::vector<Case>{{RestrictType::RESTRICT_INPUT_MANUAL_SKIP, true},
                                         {RestrictType::RESTRICT_INPUT_SKIP, true},
                                         {RestrictType::RESTRICT_INPUT_AUTO, true},
                                         {RestrictType::RESTRICT_INPUT_MENU, false},
                                         {RestrictType::None, false}}) {
    // Setting replaces the whole set, where adding only turns bits on. That is why the menu row
    // can expect false straight after rows that restricted speed.
    restrict.SetCurRestrictType(c.set);
    EXPECT_EQ(restrict.IsRestrictSpeed(), c.speed) << static_cast<unsigned>(c.set);
  }
}

// A name without the ADV_ prefix and an empty name both give 0, so no bit is set for them. The
// values cannot be worked out from the order of the names: NEXT is 64, but MANUAL_SKIP is 4096.
TEST(RestrictSystemTest, NamesConvertOnlyWithTheirPrefix) {
  struct Case {
    const char* name;
    unsigned bit;
  };
  for (const Case& c : std::vector<Case>{{"ADV_RESTRICT_INPUT_SKIP", 1},
                                         {"ADV_RESTRICT_INPUT_AUTO", 2},
                                         {"ADV_RESTRICT_INPUT_MENU", 4},
                                         {"ADV_RESTRICT_INPUT_BACKLOG", 8},
                                         {"ADV_RESTRICT_INPUT_WIN", 16},
                                         {"ADV_RESTRICT_INPUT_QUICK", 32},
                                         {"ADV_RESTRICT_INPUT_NEXT", 64},
                                         {"ADV_RESTRICT_INPUT_MANUAL_SKIP", 4096},
                                         {"RESTRICT_INPUT_SKIP", 0},
                                         {"", 0}})
    EXPECT_EQ(static_cast<unsigned>(avg::RestrictAction::ConvertRestrictType(c.name)), c.bit) << c.name;
}

// The set starts with the menu bit so that either kind of change would show: adding the skip bit
// for the first command, or clearing the set for the empty text of the second.
TEST_F(FlowCommandTest, TheRestrictionCommandCountsAsOneMemberAndChangesNoRestriction) {
  avg::AVGRestrictSystem::Instance().SetCurRestrictType(RestrictType::RESTRICT_INPUT_MENU);
  Call(R"(
    Helper.ExecAction('RestrictAction', 'ADV_RESTRICT_INPUT_SKIP')
    Helper.ExecAction('RestrictAction', '')
    Helper.Batch()
    Helper.EndFunction()
  )");
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(avg::AVGRestrictSystem::Instance().CurRestrictType(), RestrictType::RESTRICT_INPUT_MENU);
  EXPECT_EQ(batches->ImmeFuncNum(), 0);
}

// The text "12" and the number 12 mean the same picture. A text that is no number is logged and
// unlocks nothing, but the action still completes, so it cannot hold up a story.
TEST_F(FlowCommandTest, PictureUnlocksTakeANumberAndAddItOnce) {
  avg::UnlockCGAction first("12");
  avg::UnlockCGAction twice(12u);
  avg::UnlockCGAction named("bg_night");
  for (avg::UnlockCGAction* a : {&first, &twice, &named}) {
    a->Do();
    EXPECT_EQ(a->GetState(), avg::ActionState::Complete);
  }
  EXPECT_TRUE(data->IsCGUnlock(12));
  const auto& unlocked = data->MainDataMgr()->Data().UnlockCgList;
  // IsCGUnlock would also be true if 12 were listed twice, so the list itself is counted.
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), 12u), 1);
  EXPECT_EQ(log->Count("UnlockCGAction: \"bg_night\" is no picture id"), 1);
}

TEST_F(FlowCommandTest, CommandsThatOnlyCompleteCountOnceInTheirBatchAndStraightOnesNotAtAll) {
  // Unfreezing brings back what a gallery replay froze and lifts its menu restriction.
  avg::GameEntry::UI()->FreezeUI();
  ASSERT_TRUE(globals->IsFreezeUI);
  avg::TalkSystem* talk = avg::GameEntry::GameSystem()->TalkSystem();
  // Stands in for the dictionary data. The key joins word and number with an underscore, so
  // UnlockDictionItem(1, 'tides') has to ask for "tides_1"; a key built in another way finds
  // nothing and the item would not arrive.
  talk->DictionaryLookup = [](std::string_view key) -> std::optional<avg::HighLightTextData> {
    if (key == "tides_1") return avg::HighLightTextData{5, "tides"};
    return std::nullopt;
  };
  Call(R"(
    Helper.OpenSelectRoleView()
    Helper.ExecAction('EndingAction', 'the far shore')
    Helper.Batch()
    Helper.UnlockDictionItem(1, 'tides')
    Helper.EndLabelFunction()
    Helper.EndFunction()
  )");
  module->AddAction(std::make_unique<avg::UIUnFreezeAction>());
  module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
  module->AddActionByTrim(std::make_unique<avg::UIUnFreezeAction>(false));
  // The number in brackets is the batch's member count: 2 for the role selection and the ending, 1
  // for the first unfreeze. The dictionary item, the two function ends and the unfreeze made with
  // false are straight commands and belong to no batch.
  EXPECT_EQ(Listed(), (Texts{"ScriptSelectRoleAction()", "EndingAction(the far shore)", "BatchAction[2]",
                             "UnlockDictionaryItemAction(1 tides)", "EndLabelFunction()", "EndFunctionAction()",
                             "UIUnFreezeAction()", "BatchAction[1]", "UIUnFreezeAction()"}));
  ASSERT_TRUE(PlayToTheEnd()) << "role selection, the ending and the unfreeze each reported";
  EXPECT_EQ(batches->ImmeFuncNum(), 0) << "the straight commands reported to no batch";
  EXPECT_FALSE(globals->IsFreezeUI);
  EXPECT_FALSE(globals->IsRestrictMenu);
  EXPECT_TRUE(talk->isHasDictionaryItem()) << "the word waits for the next line";
  EXPECT_EQ(log->Count("ends reported for a batch"), 0);
  // The lookup sits on the story's talk system and not in this test, so it is taken out again.
  talk->DictionaryLookup = nullptr;
}

// The events object is a singleton and the first two calls need it without hooks. The uneven
// numbers, one refresh and two clears, would show a call that ran the wrong hook.
TEST(RegisterUIEventTest, EachCallRunsItsHookWhenOneIsSet) {
  avg::RegisterUIEvent& events = avg::RegisterUIEvent::Instance();
  avg::TalkViewModel page;
  events.RefreshTalkView(page);
  events.ClearTalkView();  // no hooks: nothing happens
  int refreshed = 0, cleared = 0;
  events.RefreshTalkViewEvent = [&](const avg::TalkViewModel&) { ++refreshed; };
  events.ClearTalkViewEvent = [&] { ++cleared; };
  events.RefreshTalkView(page);
  events.ClearTalkView();
  events.ClearTalkView();
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(cleared, 2);
  // The hooks capture local counters by reference. Left in the singleton, they would write to dead
  // variables on the next call.
  events.RefreshTalkViewEvent = nullptr;
  events.ClearTalkViewEvent = nullptr;
}

// A loader finished by hand, to stand for a released bundle.
class HeldLoader : public avg::AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "HeldLoader";
  static HeldLoader* Load(std::string_view key) { return AutoNew<HeldLoader>(key); }
  // Gives the loader a resource of one byte. The test picks the moment, because a loader counts as
  // released and unused here only after Finish and then Release.
  void Finish() { OnFinish(avg::ResourceObject::Bytes(std::make_shared<const std::vector<std::uint8_t>>(1, 1))); }

 protected:
  friend class avg::AbstractResourceLoader;
};

// The list is the same in both rounds: barrier, "next", batch, barrier, "later", batch. The first
// barrier preloads what follows it up to the second one, so "next" is preloaded and "later" is not
// yet.
TEST_F(FlowCommandTest, TheBundleBarrierHoldsTheListWhileReleasedLoadersWaitThenPreloadsWhatFollows) {
  for (bool released : {false, true}) {
    SCOPED_TRACE(released ? "a released loader waits" : "nothing waits");
    // The counters start from zero in each round, so shown and hidden can be compared within the
    // round.
    int shown = 0, hidden = 0;
    testsupport::ScopedHook show(avg::PreLoadAssetBundleAction::ShowIndicatorHook(), [&] { ++shown; });
    testsupport::ScopedHook hide(avg::PreLoadAssetBundleAction::HideIndicatorHook(), [&] { ++hidden; });
    if (released) {
      HeldLoader* loader = HeldLoader::Load("released");
      loader->Finish();
      loader->Release();
      // Makes sure that there is something for the barrier to wait on. The loader pointer must not
      // be used after this, as the round ends with no loader of this kind alive.
      ASSERT_GT(avg::AbstractResourceLoader::UnUsesLoadersCount(), 0u);
    }
    storytest::Strings trace;
    module->CallLuaFunc("none", false);
    auto* barrier = static_cast<avg::PreLoadAssetBundleAction*>(
        module->AddActionByTrim(std::make_unique<avg::PreLoadAssetBundleAction>()));
    module->AddAction(std::make_unique<storytest::Probe>("next", &trace));
    module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
    module->AddActionByTrim(std::make_unique<avg::PreLoadAssetBundleAction>());
    module->AddAction(std::make_unique<storytest::Probe>("later", &trace));
    module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
    module->StartAction();
    // With nothing waiting, the barrier completes within this one frame. With a released loader it
    // shows the indicator and holds the list, and the second frame completes it.
    rt->RunFrames(1);
    if (released) {
      EXPECT_EQ(barrier->GetState(), avg::ActionState::Running) << "the list is held";
      EXPECT_EQ(shown, 1);
      EXPECT_TRUE(trace.empty());
      rt->RunFrames(1);
    }
    EXPECT_EQ(barrier->GetState(), avg::ActionState::Complete);
    // The entry is the preload and not the run of "next", so the barrier has prepared the member
    // before the list reached it.
    EXPECT_EQ(trace, (storytest::Strings{"next.PreLoad"})) << "up to the next barrier only";
    EXPECT_EQ(shown, released ? 1 : 0);
    EXPECT_EQ(hidden, shown);
    EXPECT_EQ(barrier->HeldTheList(), released);
    // Passing the barrier has removed the released loader, both from the unused ones and from the
    // live count of its kind.
    EXPECT_EQ(avg::AbstractResourceLoader::UnUsesLoadersCount(), 0u);
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<HeldLoader>(), 0);
    ASSERT_TRUE(PlayToTheEnd());
  }
}

}  // namespace
}  // namespace flowtest
