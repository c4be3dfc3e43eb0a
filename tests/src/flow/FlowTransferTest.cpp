// The story's own way through the process flow: functions ending into the
// function or script their jump commands named, the return to the title
// and a new game after it, a teardown while a wait runs, and bad scripts
// that must be logged and end in the story or at the title, never hang.
// Real Lua story scripts in the test's packed folder, with the sample's
// forms, from the title on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/LuaState.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/src/process/ShippedForms.h"

namespace flowtest {
namespace {

using P = avg::ENUM_PROCESSTYPE;

// Plays real Lua story scripts from the title through the process flow and checks where each play
// ends and what it leaves behind. A test writes its scripts with Script, reaches the title with
// ToTitle, starts a play with NewGame and steps frames until a condition such as StoryEnded or
// ReachTitle holds. The order matters, because NewGame asserts that the title is the current
// process. Results are read from the flags, the jump names, the log and Lua globals.
int T(P type) { return static_cast<int>(type); }

class FlowTransferTest : public frametest::MainSceneTest {
 protected:
  // Created once the scene is up and released before the scene is torn down, so it holds only what
  // is logged in between.
  std::unique_ptr<testsupport::LogCapture> log;

  void SetUp() override {
    // Must be set before the base SetUp, which brings the scene up.
    withStartUpRoad = true;
    MainSceneTest::SetUp();
    if (HasFatalFailure()) return;
    processtest::CopyShippedForms(packed);
    log = std::make_unique<testsupport::LogCapture>();
  }
  void TearDown() override {
    log.reset();
    MainSceneTest::TearDown();
  }

  // These helpers ask for the object on each call instead of keeping a pointer, so they stay right
  // across the process changes that the tests cause.
  static avg::AVGModule* Story() { return avg::GameEntry::AVGModule(); }
  static avg::ProcessTransferSystem* Transfers() { return avg::GameEntry::GameSystem()->ProcessTransfer(); }
  static avg::ProcessComponent* Process() { return avg::GameEntry::Process(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::GameGlobalData* Globals() { return Data()->GameGlobalData(); }
  static avg::ScriptWaitSystem* Waits() { return avg::GameEntry::GameSystem()->ScriptWaitSystem(); }
  static int Current() { return Process()->CurrentProcessType(); }
  engine::LuaState& Lua() { return avg::LuaModule::Instance()->LuaEnv(); }

  // The story script AVG/Story/<name> in the packed folder.
  void Script(const std::string& name, const std::string& code) {
    // The first line keeps a branch table that an earlier script left behind, so functions of
    // several scripts live side by side in it. The bad script row about a function that another
    // script has depends on this.
    WritePacked("Lua/AVG/Story/" + name + ".lua.bytes", "branch = branch or {}\n" + code);
  }
  // Running out of frames is reported only by the false result, so the caller has to check it.
  [[nodiscard]] bool Frames(const std::function<bool()>& done, int maxFrames = 400) {
    return testsupport::StepUntil(*rt, done, maxFrames);
  }
  [[nodiscard]] bool ReachTitle(int maxFrames = 400) {
    return Frames([] { return Current() == T(P::HomeWorld); }, maxFrames);
  }
  // Enters at PreLoad and lets the flow reach HomeWorld by itself. A failed assert leaves only
  // this helper and not the test, but NewGame then fails on its own check of the process.
  void ToTitle() {
    rt->RunFrames(1);
    Process()->ChangeProcess(T(P::PreLoad));
    ASSERT_TRUE(ReachTitle()) << "stuck in process " << Current();
  }
  // The story's task list has played to its end.
  static bool StoryEnded() {
    // The list is null once the story is torn down, so it is checked before use. The end is
    // reached when the position is at or past the size: with 4 commands, at position 4.
    const avg::AVGActionManager* list = Story()->CurAM();
    return Current() == T(P::DramaWorld) && list && !list->Pause() &&
           list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }
  void NewGame(const std::string& script, const std::string& func = "branch.start") {
    ASSERT_EQ(Current(), T(P::HomeWorld));
    // The transfer takes the file name with ".lua", while the current script and the switch flags
    // go by the bare name. Likewise "branch.start" is later known as "start".
    Transfers()->HomeTransferToDungeonByNew(script + ".lua", func);
  }
};

// The path is start, second, third, fourth. DoCode names a function of the same script, the next
// jump names script and function, the third names only a function and stays in "other", and the
// last names only a script and so leads nowhere. Each function sets its own flag, so a missed step
// shows by name.
TEST_F(FlowTransferTest, FunctionsEndIntoTheFunctionOrScriptTheirJumpCommandsNamed) {
  Script("flow", R"(
    function branch.start()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:start value:1')
      Helper.DoCode('branch.second', {})
      Helper.Batch()
      Helper.EndFunction()
    end
    function branch.second()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:second value:1')
      Helper.ExecAction('JumpToFunctionInFile', 'path:other func:branch.third')
      Helper.Batch()
      Helper.EndFunction()
    end
  )");
  Script("other", R"(
    function branch.third()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:third value:1')
      Helper.ExecAction('JumpToFunctionInFile', 'func:branch.fourth')
      Helper.Batch()
      Helper.EndFunction()
    end
    function branch.fourth()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:fourth value:1')
      Helper.ExecAction('JumpToFunctionInFile', 'path:flow')
      Helper.Batch()
      Helper.EndFunction()
    end
  )");
  ToTitle();
  NewGame("flow");
  ASSERT_TRUE(Frames(StoryEnded)) << "process " << Current();
  for (const char* flag : {"start", "second", "third", "fourth"}) EXPECT_EQ(Data()->GetSaveDataFlag(flag), 1) << flag;
  EXPECT_EQ(Story()->CurrentScript(), "other") << "a jump without a script stays in the current one";
  EXPECT_EQ(Story()->CurFunctionName(), "fourth") << "a jump without a function goes nowhere";
  // Both names must be empty at the end, although the last command did name a script and no jump
  // was taken for it.
  EXPECT_TRUE(Globals()->JumpFuncName.empty());
  EXPECT_TRUE(Globals()->JumpScriptName.empty()) << "the end marker leaves no script name behind";
}

// Runs the same script twice, so whatever the first play leaves behind would show in the checks at
// the start of the second.
TEST_F(FlowTransferTest, TheReturnTearsTheStoryDownToTheTitleAndANewGameAfterItStartsClean) {
  // The save mirror keeps the last value it saw and skips tables without the flag, so clearing the
  // record later does not wipe it. The Lua global "starts" lives on across the title and counts
  // the plays.
  Script("flow", R"(
    function UpdateSavePermanentDataValue(t) if t.visited then visitedSeen = t.visited end end
    function branch.start()
      starts = (starts or 0) + 1
      Helper.ExecAction('TransferFlagAction', 'Type:save key:visited value:1')
      Helper.ExecAction('FlagSaveAction', 'switch:4')
      Helper.ExecAction('WaitAction', 't:0.2')
      Helper.Batch()
      Helper.DoCode('branch.elsewhere', {})
      Helper.ExecAction('ReturnAction', '')
      Helper.ExecAction('TransferFlagAction', 'Type:main key:after_return value:1')
      Helper.Batch()
      Helper.EndFunction()
    end
    function branch.elsewhere()
      elsewhere = true
      Helper.EndFunction()
    end
  )");
  ToTitle();
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE("play " + std::to_string(play));
    NewGame("flow");
    // No frame has run since NewGame, so the story process and the Lua function were both entered
    // within that call.
    ASSERT_EQ(Current(), T(P::DramaWorld));
    EXPECT_EQ(Lua().Get<int>("starts"), play);
    // branch.start has already run, but its flag command is only queued. A flag found here could
    // only come from the play before.
    EXPECT_FALSE(Data()->HasSaveDataContainsFlag("visited")) << "the new play's record starts without flags";
    EXPECT_EQ(Story()->Batches()->ImmeFuncNum(), 0);
    EXPECT_FALSE(Waits()->IsWaiting());
    EXPECT_EQ(avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal);
    // Set to Auto so that the return has something to undo; the check at the title expects Normal
    // again.
    avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
    // Catching the wait proves that the first batch really played before the return was reached.
    ASSERT_TRUE(Frames([] { return Waits()->IsWaiting(); }));
    ASSERT_TRUE(ReachTitle()) << "the story did not return";
    EXPECT_EQ(Lua().Get<int>("visitedSeen"), 1);
    EXPECT_EQ(Story()->CurAM(), nullptr) << "the story's task list is gone";
    EXPECT_FALSE(Data()->HasSaveDataContainsFlag("visited"));
    // -1 is the reading of a flag that was not set.
    EXPECT_EQ(Data()->GetMainDataFlag("after_return"), -1) << "the commands behind the return never run";
    EXPECT_TRUE(Globals()->JumpFuncName.empty()) << "the jump named before the return is dropped";
    EXPECT_EQ(avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal);
    // Gives a leftover jump or wait time to pull the game out of the title.
    rt->RunFrames(30);
    EXPECT_EQ(Current(), T(P::HomeWorld)) << "the title stays";
  }
  // The Lua global does not exist unless branch.elsewhere ran, so an empty result counts as false.
  EXPECT_FALSE(Lua().Get<bool>("elsewhere").value_or(false)) << "no play followed the dropped jump";
  EXPECT_EQ(Globals()->GetFunctionSwitchFlag("flow", "start"), 4) << "switches outlive the return";
}

// The old wait of 3 seconds is still running when a new chapter starts. It must not end the
// shorter wait of the new story, hold it up, or go on to the commands queued behind it.
TEST_F(FlowTransferTest, ATeardownWhileAWaitRunsDropsItsHandlerAndTheNextStoryIsNotDisturbed) {
  Script("flow", R"(
    function branch.start()
      Helper.ExecAction('WaitAction', 't:3')
      Helper.Batch()
      Helper.ExecAction('TransferFlagAction', 'Type:main key:late value:1')
      Helper.Batch()
      Helper.EndFunction()
    end
    function branch.fresh()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:fresh value:1')
      Helper.Batch()
      Helper.ExecAction('WaitAction', 't:0.5')
      Helper.Batch()
      Helper.ExecAction('TransferFlagAction', 'Type:save key:fresh_done value:1')
      Helper.Batch()
      Helper.EndFunction()
    end
  )");
  ToTitle();
  NewGame("flow");
  ASSERT_TRUE(Frames([] { return Waits()->IsWaiting() && Current() == T(P::DramaWorld); }));
  rt->RunFrames(10);
  // A chapter start during the story tears it down as a load does.
  Transfers()->DungeonTrasnferToDungeonByMarching("flow.lua", "branch.fresh", {}, "");
  ASSERT_TRUE(Frames([] { return Data()->GetSaveDataFlag("fresh") == 1; }));
  // At 30 frames a second the limit of 60 frames is 2 seconds. That is enough for the half second
  // wait, but less than the roughly 2.7 seconds the old wait had left, so a story held by the old
  // wait would fail here.
  ASSERT_TRUE(Frames([] { return StoryEnded(); }, 60)) << "the fresh function's own wait lasts its half second";
  EXPECT_EQ(Data()->GetSaveDataFlag("fresh_done"), 1);
  EXPECT_FALSE(Waits()->IsWaiting());
  rt->RunFrames(120);  // past the torn-down wait's three seconds
  // The flag behind the old wait was not set, so the torn-down list did not go on playing.
  EXPECT_EQ(Data()->GetMainDataFlag("late"), -1);
  EXPECT_EQ(Story()->Batches()->ImmeFuncNum(), 0);
}

TEST_F(FlowTransferTest, TheReturnToTheTitleStopsTheAutomaticCountdownOfTheLineOnScreen) {
  Script("flow", R"(
    function branch.start()
      Helper.ExecAction('TalkUIControAction', 'control:1')
      Helper.Batch()
      Helper.ShowText('Zub', 'Four bells.')
      Helper.Batch()
      Helper.EndFunction()
    end
  )");
  ToTitle();
  Data()->GetgameMenuSetting()->AutoModeSpeed = 1;
  NewGame("flow");
  avg::TalkSystem* talk = avg::GameEntry::GameSystem()->TalkSystem();
  // The countdown is armed only for a line that waits in auto mode, so the mode is set before the
  // frames are stepped.
  avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
  ASSERT_TRUE(Frames([&] { return talk->IsAutoCountdownArmed(); }, 600)) << "the line never waited in auto mode";
  Transfers()->DungeonTransferToHome();
  // Checked with no frame run since the transfer call, so it is the call itself that stops the
  // countdown and not a later update.
  EXPECT_FALSE(talk->IsAutoCountdownArmed());
  EXPECT_EQ(talk->AutoCountdownLeft(), 0);
  ASSERT_TRUE(ReachTitle());
  // Sixty more frames would let a countdown that was still alive act on the story after the title
  // is reached.
  rt->RunFrames(60);
  EXPECT_EQ(Current(), T(P::HomeWorld));
}

// Bad story scripts: each is logged and the story goes on to its end or
// returns to the title; none hangs. A row's function sets the main flag
// "<script>_done" in the batch after the bad command, so a story that goes
// on shows it.
TEST_F(FlowTransferTest, BadScriptsAreLoggedAndTheStoryGoesOnOrReturnsToTheTitle) {
  enum class Ends { InTheStory, AtTheTitle };
  struct Row {
    const char* name;
    const char* commands;  // the body of branch.start before its done flag
    const char* logged;
    Ends ends;
  };
  // The three jump rows fail when the function ends and its jump is followed, so they end at the
  // title. The other six fail at the command itself, which must still let its batch complete, so
  // they end in the story.
  const std::vector<Row> rows = {
      {"a jump to a missing function", "Helper.DoCode('branch.nowhere', {})",
       "The story function branch.nowhere of the current script cannot be found; back to the title", Ends::AtTheTitle},
      {"a jump into a missing script", "Helper.ExecAction('JumpToFunctionInFile', 'path:nosuch func:branch.ghost')",
       "The story function branch.ghost of nosuch cannot be found; back to the title", Ends::AtTheTitle},
      // The function exists, left by the script that is running: a script
      // that does not run must not fall back on it.
      {"a jump into a missing script whose function another script has",
       "branch.elsewhere = function() Helper.EndFunction() end\n"
       "Helper.ExecAction('JumpToFunctionInFile', 'path:nosuch func:branch.elsewhere')",
       "did not run, so branch.elsewhere is not called", Ends::AtTheTitle},
      {"a wait without its time", "Helper.ExecAction('WaitAction', 'time:1')",
       "WaitAction: \"time:1\" has no wait time \"t\" in seconds; it waits 0 seconds", Ends::InTheStory},
      {"a wait with a negative time", "Helper.ExecAction('WaitAction', 't:-1')",
       "WaitAction: the wait time -1 is not a time to wait; it waits 0 seconds", Ends::InTheStory},
      {"a wait whose time is no number", "Helper.ExecAction('WaitAction', 't:soon')",
       "WaitAction: the wait time \"t:soon\" is not a number of seconds; it waits 0 seconds", Ends::InTheStory},
      {"an unknown flag type", "Helper.ExecAction('TransferFlagAction', 'Type:global key:k value:1')",
       "TransferFlagAction: unknown flag type \"global\"", Ends::InTheStory},
      {"a flag without its key", "Helper.ExecAction('TransferFlagAction', 'Type:main value:1')",
       "needs both \"Type\" and \"key\"", Ends::InTheStory},
      {"an unknown command class", "Helper.ExecAction('NoSuchAction', 'x:1')", "ExecAction: no command class NoSuchAction",
       Ends::InTheStory},
  };
  ToTitle();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    // Each row has its own script name, bad0, bad1 and so on, so a done flag cannot come from an
    // earlier row.
    const std::string script = "bad" + std::to_string(i);
    Script(script, std::string("function branch.start()\n") + row.commands + "\nHelper.Batch()\n" +
                       "Helper.ExecAction('TransferFlagAction', 'Type:main key:" + script + "_done value:1')\n" +
                       "Helper.Batch()\nHelper.EndFunction()\nend\n");
    // The log is shared by the rows and grows, so a row has to add to the count taken before it
    // starts.
    const int logged = log->Count(row.logged);
    NewGame(script);
    if (row.ends == Ends::InTheStory) {
      ASSERT_TRUE(Frames(StoryEnded)) << "process " << Current();
      EXPECT_EQ(Data()->GetMainDataFlag(script + "_done"), 1) << "the story went on past the bad command";
      // A story that played to its end stays in its process. It is sent back by hand because the
      // next NewGame has to start from the title; the jump rows get there by themselves.
      Transfers()->DungeonTransferToHome();
    }
    ASSERT_TRUE(ReachTitle()) << "process " << Current();
    // At least one new line is asked for, not exactly one, so a script that logs its fault more
    // than once also passes.
    EXPECT_GE(log->Count(row.logged), logged + 1) << row.logged;
  }
}

}  // namespace
}  // namespace flowtest
