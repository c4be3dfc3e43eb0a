// The older driver's queue and call stack: the start script, preparing ten
// ahead, calls with their traces, ignore counts, jumps, the choice buttons,
// recovery from a saved call stack, and what finished commands leave for
// the text saves.
#include <gtest/gtest.h>

#include "src/story/older/ActionStr.h"
#include "src/story/older/JumpAction.h"
#include "src/story/older/SelectAction.h"
#include "src/story/older/SelectButton.h"
#include "src/story/older/StageLoader.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

using avg::ActionManager;
using avg::AVGStage;
using avg::CallScriptType;
using avg::ExecutionTrace;

TEST_F(OlderTest, TheSceneStartsTestStoryAndPlaysItsCommandsInOrder) {
  // The script has to be registered before StartStage, since the stage asks the host for it in its
  // first frame.
  Script("testStory", {"a", "b", "c"});
  StartStage();
  EXPECT_EQ(host.ran, (Strings{"AVG/Story/testStory"}));
  EXPECT_EQ(stage->CurrentScript, "testStory");
  ASSERT_NE(stage->Root(), nullptr);
  EXPECT_EQ(stage->Root()->location.file, "testStory");
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 20));
  EXPECT_EQ(Done(), (Strings{"a", "b", "c"}));
  EXPECT_EQ(stage->Root()->CMDNumber, 3);
  // Locations count from 0 within the file, so 0 and 2 are the first and the last of the three
  // commands.
  EXPECT_TRUE(avg::Setting::IsReaded("testStory", 0)) << "a finished command is marked read by its location";
  EXPECT_TRUE(avg::Setting::IsReaded("testStory", 2));
}

TEST_F(OlderTest, FifteenQueuedCommandsPreparePositionsZeroToNineAtOnceAndTheEleventhWhenTheFirstEnds) {
  Strings names;
  for (int i = 0; i < 15; ++i) names.push_back("p" + std::to_string(i));
  Script("testStory", names);
  // Only p0 waits, so it stays at the head and holds the ten prepared positions at p0 to p9 until
  // the test finishes it.
  host.scripts["AVG/Story/testStory"] = [this] {
    for (int i = 0; i < 15; ++i) Queue("p" + std::to_string(i), i == 0);
  };
  StartStage();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Count("p" + std::to_string(i) + ".Prepare"), 1) << i;
  EXPECT_EQ(Count("p10.Prepare"), 0);
  auto* first = static_cast<Probe*>(stage->Root()->GetAllActoins().front().get());
  Frames(3);
  EXPECT_EQ(Count("p10.Prepare"), 0) << "the first still runs";
  // Finishing only sets the state; the queue takes the command out in the next frame. The ten
  // positions then cover p1 to p10, so p10 is prepared and p11 is not yet.
  first->Finish();
  Frames(1);
  EXPECT_EQ(Count("p10.Prepare"), 1);
  EXPECT_EQ(Count("p11.Prepare"), 0);
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 40));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Count("p" + std::to_string(i) + ".Prepare"), 1) << "prepared once: " << i;
}

TEST_F(OlderTest, AChoiceButtonCallsASecondFileWhoseCommandsRunFirstAndItsTraceIsPoppedAfterTheNextCommand) {
  // after1 waits, which keeps it at the head long enough to see that the trace is still there
  // while it runs and gone once it has finished.
  host.scripts["AVG/Story/testStory"] = [this] {
    Queue("before");
    auto select = std::make_unique<avg::SelectAction>();
    select->p.Sel = {{"Go left", "second"}, {"Go right", "third"}};
    ActionManager::instance->AddAction(std::move(select));
    Queue("after1", true);
    Queue("after2");
  };
  Script("second", {"s1", "s2"});
  StartStage();
  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return avg::SelectAction::instance != nullptr; }, 10));
  std::vector<engine::GameObject*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->GetComponentInChildren<engine::Text>()->GetText(), "Go left");
  EXPECT_TRUE(stage->Owner().FindDeep("SelectDialog")->ActiveSelf());

  buttons[0]->GetComponent<avg::SelectButton>()->onButton();
  EXPECT_FALSE(stage->Owner().FindDeep("SelectDialog")->ActiveSelf()) << "the panel closes";
  EXPECT_EQ(avg::SelectAction::instance, nullptr) << "the choice ended";
  ASSERT_EQ(stage->Traces().size(), 1u);
  // Counting from 0, "before" is command 0, the choice is 1 and after1 is 2. The trace names the
  // place to return to, not the choice itself.
  EXPECT_EQ(stage->Traces()[0].ToString(), "CallFile:testStory::2") << "the first command after the choice";
  // The four are s1 and s2 from the called file, then after1 and after2, which were already
  // waiting.
  ASSERT_EQ(stage->Root()->GetAllActoins().size(), 4u) << "the called commands in front";

  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return Count("after1.Do") == 1; }, 20));
  EXPECT_EQ(Done(), (Strings{"before", "s1", "s2", "after1"}));
  EXPECT_EQ(stage->Traces().size(), 1u) << "the called file's commands do not pop it";
  auto* after1 = static_cast<Probe*>(stage->Root()->GetAllActoins().front().get());
  after1->Finish();
  Frames(1);
  EXPECT_TRUE(stage->Traces().empty()) << "popped when the first command after the choice finished";
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 10));
  EXPECT_EQ(Done(), (Strings{"before", "s1", "s2", "after1", "after2"}));
}

TEST_F(OlderTest, TwoChoicesInARowShowOnlyTheSecondOnesButtons) {
  host.scripts["AVG/Story/testStory"] = [] {
    auto one = std::make_unique<avg::SelectAction>();
    one->p.Sel = {{"a", "x"}, {"b", "y"}};
    ActionManager::instance->AddAction(std::move(one));
  };
  StartStage();
  Frames(2);
  ASSERT_EQ(Buttons().size(), 2u);
  // The second choice is run directly, without going through the queue, so its buttons are made
  // while those of the first are still on show.
  avg::SelectAction second;
  second.p.Sel = {{"c", "z"}};
  second.Do();
  std::vector<engine::GameObject*> shown = Buttons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->GetComponent<avg::SelectButton>()->onClick, "z");
}

TEST_F(OlderTest, AFunctionButtonStoresItsAnswerNumberCallsItsFunctionAndRecordsTheAnswer) {
  host.functions["chosen"] = [this] { Queue("f1"); };
  // The waiting command keeps the queue busy, so f1 can run only after the tap has ended it.
  host.scripts["AVG/Story/testStory"] = [this] { Queue("wait", true); };
  StartStage();
  AVGStage::AddFunctionSelection(0, "one", "other", "");
  // The index 2 differs from the button's place in the list, which is 1. The stored 3 therefore
  // comes from the given index plus one, while the record below keeps the plain 2.
  AVGStage::AddFunctionSelection(2, "three", "chosen", "route");
  std::vector<engine::GameObject*> shown = Buttons("SelectFunctionGroup");
  ASSERT_EQ(shown.size(), 2u);
  shown[1]->GetComponent<avg::SelectButtonFunction>()->onButton();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("route", -1), 3) << "index 2 is stored as 3";
  const auto& records = avg::LoadAndSave::GetDialogRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), "Selection   :one:three   chosen:2") << "the answers on offer and the chosen one";
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return Count("f1.Do") == 1; }, 5));
  // Nothing in the test calls Finish on this probe, so its End can come only from the tap.
  EXPECT_EQ(Count("wait.End"), 1) << "the tap ended the head command";
  AVGStage::ClearAllSelection();
  EXPECT_TRUE(Buttons("SelectFunctionGroup").empty());
  // Buttons lists active children only and so cannot show whether the inactive template survived;
  // it is looked up by name instead.
  EXPECT_NE(stage->Owner().FindDeep("SelectButtonFuncTemp"), nullptr) << "the template stays";
}

TEST_F(OlderTest, AnIgnoreCountSkipsTheFirstCommandsOfTheCalledCodeAndZeroOrLessSkipsNone) {
  struct Case {
    int ignore;
    Strings ran;
  };
  // Of the five commands, 3 leaves s3 and s4. A count of 9 is more than there are, which leaves
  // nothing to run and must not hang the queue.
  const Case cases[] = {{3, {"s3", "s4"}}, {0, {"s0", "s1", "s2", "s3", "s4"}}, {-2, {"s0", "s1", "s2", "s3", "s4"}},
                        {9, {}}};
  Script("second", {"s0", "s1", "s2", "s3", "s4"});
  Script("testStory", {});
  StartStage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ignore);
    trace.clear();
    // The call gives the folder and the ".lua" ending, while the host knows the script as
    // "AVG/Story/second", so the ending must be dropped on the way.
    AVGStage::CallLuaFile("AVG/Story/second.lua", c.ignore);
    EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 20));
    EXPECT_EQ(Done(), c.ran);
  }
}

TEST_F(OlderTest, AJumpDropsTheRestOfTheQueueAndPlaysTheJumpedToScript) {
  host.scripts["AVG/Story/testStory"] = [this] {
    Queue("a");
    ActionManager::instance->AddAction(std::make_unique<avg::JumpAction>("third"));
    Queue("never");
  };
  Script("third", {"t1", "t2"});
  StartStage();
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return Count("t2.Do") == 1; }, 20));
  EXPECT_EQ(Done(), (Strings{"a", "t1", "t2"}));
  // "never" stood two places behind the head, within the ten prepared ahead. A command can thus be
  // prepared and then dropped without its Do, and Prepare must allow for that.
  EXPECT_EQ(Count("never.Prepare"), 1) << "it was prepared, never run";
}

TEST_F(OlderTest, AJumpToAFunctionReplacesTheQueueByTheCommandsRecordedWhenItWasMade) {
  host.scripts["AVG/Story/testStory"] = [this] {
    Queue("a");
    auto jump = std::make_unique<avg::JumpActionFunction>();
    // Without a Lua function the recording queues nothing: the jump ends the queue.
    jump->storeActions();
    ActionManager::instance->AddAction(std::move(jump));
    Queue("dropped");
  };
  StartStage();
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 20));
  // "dropped" stood behind the jump and did not run: an empty recording still replaces the rest of
  // the queue.
  EXPECT_EQ(Done(), (Strings{"a"}));
}

TEST_F(OlderTest, CallsByNameReportWhatTheyCannotCall) {
  Script("testStory", {});
  host.tables = {"tbl"};
  int called = 0;
  host.functions["tbl.go"] = [&] { ++called; };
  StartStage();
  // A name may have one dot at most here: "a.b.c" is refused as a form, "nope.go" fails on its
  // table and "tbl.stop" on the function within a known table. Each failure has its own message.
  AVGStage::CallLuaFuncByName("a.b.c");
  EXPECT_EQ(log->Count("do not support call of this function:a.b.c"), 1);
  AVGStage::CallLuaFuncByName("nope.go");
  EXPECT_EQ(log->Count("nope not fond !"), 1);
  AVGStage::CallLuaFuncByName("tbl.stop");
  EXPECT_EQ(log->Count("tbl.stop not fond !"), 1);
  AVGStage::CallLuaFuncByName("tbl.go");
  EXPECT_EQ(called, 1);
  AVGStage::CallLuaFile("", 0);
  EXPECT_EQ(log->Count("CallLuaFile luaFile is null"), 1);
  // One empty name of the two is enough for the call to be refused.
  AVGStage::CallLuaFuncInFile("f", "", 0);
  EXPECT_EQ(log->Count("CallLuaFuncInFile file or func is null"), 1);
}

TEST_F(OlderTest, ACallToAMissingScriptLeavesTheStoryGoingOn) {
  host.scripts["AVG/Story/testStory"] = [this] {
    Queue("a");
    ActionManager::instance->AddAction(std::make_unique<avg::JumpAction>("lost"));
  };
  StartStage();
  Frames(6);
  EXPECT_EQ(Done(), (Strings{"a"}));
  // The host notes a name before it looks it up, so this shows that the missing script was really
  // asked for.
  EXPECT_EQ(host.ran.back(), "AVG/Story/lost");
  EXPECT_TRUE(stage->Root()->GetAllActoins().empty());
  EXPECT_FALSE(stage->Root()->pause) << "the queue is not left paused";
}

TEST_F(OlderTest, ASavedCallStackIsCalledAgainSkippingWhatHadRunAndKeepsItsFirstEntry) {
  Script("fileA", {"a0", "a1", "a2", "a3", "a4", "a5"});
  // The function lives in fileB, so that file may be run to define it. The command queued at its
  // top level must not reach the player on recovery.
  host.scripts["AVG/Story/fileB"] = [this] { Queue("topLevelOfB"); };
  host.functions["fn"] = [this] {
    for (const char* n : {"f0", "f1", "f2", "f3"}) Queue(n);
  };
  // Entries are parted by ">", the outermost call first, and each ends with the number of commands
  // to skip. fn skips 2 of its four and leaves f2 and f3; fileA then skips 4 of six and leaves a4
  // and a5. The request has to be made before the stage starts.
  avg::LoadAndSave::RequestRecover({}, "CallFile:fileA::4>CallFuncInFile:fileB:fn:2", 0);
  StartStage();
  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return !avg::LoadAndSave::NeedRecover(); }, 10));
  ASSERT_EQ(stage->Traces().size(), 1u);
  EXPECT_EQ(stage->Traces()[0].ToString(), "CallFile:fileA::4");
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 30));
  EXPECT_EQ(Done(), (Strings{"f2", "f3", "a4", "a5"}));
  EXPECT_EQ(Count("topLevelOfB.Do"), 0) << "the file's own top-level commands are dropped";
}

TEST_F(OlderTest, TheCallStackTextListsTheTracesThenTheCurrentPosition) {
  Script("testStory", {"a"});
  Script("second", {"s"});
  StartStage();
  AVGStage::CallLuaFile("second", 0);
  // The caller's trace comes first; the last entry is no stored trace but the place in the called
  // file where the queue now stands.
  EXPECT_EQ(stage->TraceText(), "CallFile:testStory::0>CallFile:second::0");
}

TEST_F(OlderTest, FinishedCommandsAreKeptForTheTextSavesByTheirSaveCondition) {
  struct Step {
    const char* name;
    avg::SaveCond cond;
    const char* args;
  };
  Script("testStory", {});
  StartStage();
  // "three" replaces both earlier entries of bg, f2 replaces f1, and tmp is not kept at all. That
  // leaves one entry for bg and one for fg.
  const Step steps[] = {{"bg", avg::SaveCond::TillRemove, "one"},  {"bg", avg::SaveCond::TillRemove, "two"},
                        {"bg", avg::SaveCond::LatestAction, "three"}, {"fg", avg::SaveCond::Latest, "f1"},
                        {"fg", avg::SaveCond::Latest, "f2"},        {"tmp", avg::SaveCond::NotSave, "x"}};
  // Each probe is gone at the end of its turn, yet the kept entries are read after the loop, so
  // they must not depend on the command object.
  for (const Step& s : steps) {
    Probe p("p", &trace);
    p.dirtyType = s.cond;
    p.target = s.name;
    p.args = s.args;
    ActionManager::BackupAction(p);
  }
  Strings kept;
  for (const auto& k : avg::LoadAndSave::KeptActions()) kept.push_back(k.name + "=" + k.action.ToString());
  EXPECT_EQ(kept, (Strings{"bg=Probe::three", "fg=Probe::f2"}));
  Probe gone("p", &trace);
  // Remove adds nothing itself: it drops what is kept under the same target and leaves other
  // targets alone.
  gone.dirtyType = avg::SaveCond::Remove;
  gone.target = "bg";
  ActionManager::BackupAction(gone);
  ASSERT_EQ(avg::LoadAndSave::KeptActions().size(), 1u);
  EXPECT_EQ(avg::LoadAndSave::KeptActions()[0].name, "fg");
}

TEST_F(OlderTest, TheStageLoaderFinishesOnceNoRecoveryRunsAndShowsTheShareStillToReplay) {
  Script("testStory", {"a"});
  StartStage();
  int finished = 0;
  avg::StageLoader* loader = avg::StageLoader::LoadStage("0", [&](bool, const avg::ResourceObject&) { ++finished; });
  ASSERT_NE(loader, nullptr);
  EXPECT_FLOAT_EQ(loader->Progress(), 1.0f) << "no recovery runs";
  EXPECT_TRUE(loader->IsSuccess());
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return finished == 1; }, 5));
  // The recovery state is set by hand, without a real replay: 3 commands left out of a total of 4
  // give 0.75.
  stage->Root()->IsRecvoering = true;
  stage->Root()->RecoverNumber = 3;
  loader->totleNum = 4;
  EXPECT_FLOAT_EQ(loader->Progress(), 0.75f);
  loader->totleNum = 0;
  EXPECT_FLOAT_EQ(loader->Progress(), 1.0f) << "nothing to replay is no division by zero";
  // The flag is taken back before the loader is released, so the stage is not left looking as if
  // it were recovering.
  stage->Root()->IsRecvoering = false;
  loader->Release();
}

TEST(ActionStrText, OneSavedCommandIsOneLineWithItsLineBreaksWrittenOut) {
  const avg::ActionStr act("TalkAction", "name:a\ncontent:b\n");
  // Each line feed becomes a backslash and an "n", so the saved command stays on one line and
  // FromLine can restore it.
  EXPECT_EQ(act.ToString(), "TalkAction::name:a\\ncontent:b\\n");
  EXPECT_EQ(avg::ActionStr::FromLine(act.ToString()), act);
  EXPECT_EQ(avg::ActionStr::FromLine("TweenAction::a::b")->args, "a::b") << "split at the first separator";
  EXPECT_FALSE(avg::ActionStr::FromLine("no separator"));
  // The separator is there, but the name before it is empty, which is refused as well.
  EXPECT_FALSE(avg::ActionStr::FromLine("::args"));
  EXPECT_FALSE(avg::ActionStr::FromLine("Tween\nAction::x:1")) << "a raw line feed: not one saved line";
  EXPECT_FALSE(avg::ActionStr::FromLine("TweenAction::x:1\ny:2"));
}

}  // namespace
}  // namespace oldertest
