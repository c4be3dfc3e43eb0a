// The process transfer in the main scene: the entries from the title and
// from the story, the transfer process rebuilding the stage and splicing it
// in front of the resume line, the teardown back to the title, and what
// happens when the story function cannot run. Story functions are plain
// functions of a stand-in script host; the replayed commands are stand-ins
// registered by class name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/lua/LuaState.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/IProcess.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessTransfer.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameScriptNode.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "src/ui/UISample.h"
#include "engine/canvas/Text.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/src/process/ShippedForms.h"
#include "tests/src/process/TransferDoubles.h"

namespace transfertest {
namespace {

using avg::ENUM_PROCESSTYPE;
using P = ENUM_PROCESSTYPE;

int T(P type) { return static_cast<int>(type); }

// Drives whole transfers in the running scene. A test puts story functions into host, calls an
// entry of the transfer system and then compares three records: steps for the reset work, the
// queued list for the splice, and played for what really ran. The entries finish within the call,
// so the process can be checked straight after it without stepping frames.
class TransferSceneTest : public frametest::MainSceneTest {
 protected:
  FakeScriptHost host;
  Strings played;
  Strings steps;

  void SetUp() override {
    withStartUpRoad = true;
    MainSceneTest::SetUp();
    if (HasFatalFailure()) return;
    processtest::CopyShippedForms(packed);
    // The copy ends in an assertion of its own, and a fatal failure there returns just from the
    // helper, so it has to be asked for again before the story module is wired up.
    if (HasFatalFailure()) return;
    Story()->SetScriptHost(&host);
    RegisterReplayDoubles(Story()->Actions(), &played);
    // The step arrives as a view, and emplace_back makes a string of it, so the record does not
    // depend on the caller's text staying alive.
    Transfers()->onStep = [this](std::string_view step) { steps.emplace_back(step); };
  }

  static avg::AVGModule* Story() { return avg::GameEntry::AVGModule(); }
  static avg::ProcessTransferSystem* Transfers() { return avg::GameEntry::GameSystem()->ProcessTransfer(); }
  static avg::ProcessComponent* Process() { return avg::GameEntry::Process(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::GameGlobalData* Globals() { return Data()->GameGlobalData(); }
  static int Current() { return Process()->CurrentProcessType(); }
  static avg::ProcessTransfer* Transfer() {
    return dynamic_cast<avg::ProcessTransfer*>(Process()->GetProcess(T(P::Transfer)));
  }

  [[nodiscard]] bool RunUntil(P type, int maxFrames = 400) {
    for (int i = 0; i < maxFrames && Current() != T(type); ++i) rt->RunFrames(1);
    return Current() == T(type);
  }
  // From the logo through the preload (and the second start-up phase) and the login.
  void ToTitle() {
    // The first frame enters the logo. The change to the preload comes after it because the scene
    // has to have started its processes first.
    rt->RunFrames(1);
    Process()->ChangeProcess(T(P::PreLoad));
    ASSERT_TRUE(RunUntil(P::HomeWorld)) << "stuck in process " << Current();
  }

  // What a story script queues.
  void Say(const std::string& line) { Story()->AddAction(std::make_unique<Line>(line, &played)); }
  void Do(const std::string& command) { Story()->AddAction(std::make_unique<Cmd>(command, &played)); }
  void Batch() { Story()->AddActionByTrim(std::make_unique<avg::BatchAction>(Story())); }
  // Marks the end of what the function queues. A function that leaves this out still reaches the
  // story, but the transfer logs that the end is missing and marks it itself.
  void EndFunction() { Story()->ChangeLoadState(); }

  // Needs a story in progress: back at the title there is no current task list, and this would
  // dereference null.
  Strings Queued() const { return Describe(Story()->CurAM()->WaitingTalkList()); }
  // Frames until the task list has played to its end.
  bool PlayToTheEnd(int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      avg::AVGActionManager* list = Story()->CurAM();
      // A paused list does not count as finished even when its position is at the end. A missing
      // list is tolerated, so the loop just goes on to its limit and returns false.
      if (list && !list->Pause() && list->Position() >= static_cast<int>(list->WaitingTalkList().size())) return true;
      rt->RunFrames(1);
    }
    return false;
  }

  // Into a story through a new game; its function queues `lines`, one batch each.
  void IntoStory(const Strings& lines = {"L0"}) {
    ToTitle();
    if (HasFatalFailure()) return;
    // The lambda takes lines by value because it stays in the host after this helper has returned,
    // when the parameter, perhaps a default temporary, is gone.
    host.functions["start"] = [this, lines] {
      for (const std::string& l : lines) {
        Say(l);
        Batch();
      }
      EndFunction();
    };
    Transfers()->HomeTransferToDungeonByNew("", "");
    ASSERT_EQ(Current(), T(P::DramaWorld));
    // The steps of getting into the story are dropped, so a test sees just those of its own
    // transfer.
    steps.clear();
  }

  // Save slot `index`, in the game data's slot files, standing on `node`.
  void WriteSlot(int index, const avg::GameScriptNode& node, int switchValue) {
    const std::string file = std::to_string(index);
    avg::GameSaveShowData summary;
    summary.FileName = file;
    summary.ChapterName = node.ScriptName;
    Data()->MainDataMgr()->AddSaveInfo(index, summary);
    avg::GameSaveData saved;
    saved.FileName = file;
    saved.NodeData = node;
    // This value comes back as the flag "switch" when the slot is loaded, which is how the tests
    // tell that a load has taken place.
    saved.FlagSwitchValue = switchValue;
    Data()->SaveDataMgr()->SlotFiles()[file] = saved;
  }
  static avg::GameScriptNode ChapterNode() {
    avg::GameScriptNode node;
    node.ScriptName = "chapter1";
    node.FuncName = "main";
    node.NodeIndex = 2;
    node.CommandList = {"bg|name:b1",         "BGM|id:5",  "Talk|name:A content:earlier",
                        "MainCamera|x:1 y:2", "Shake|x:3", "Weather|rain"};
    node.FlagDic = {{"met", 1}};
    return node;
  }
  // "branch.main": L0 | L1 | x L2 | L3, each group a batch.
  void ChapterMain() {
    host.tables = {"branch"};
    host.functions["branch.main"] = [this] {
      Say("L0");
      Batch();
      Say("L1");
      Batch();
      Do("x");
      Say("L2");
      Batch();
      Say("L3");
      Batch();
      EndFunction();
    };
  }
};

TEST_F(TransferSceneTest, ANewGameFromTheTitleRunsTheConfiguredStartFunctionAndReachesTheStory) {
  ToTitle();
  // A value other than the reset one is set first, so that the -1 expected below proves a reset
  // and not an untouched default.
  Globals()->HistoryIndex = 5;
  Data()->MainDataMgr()->PlayerName = "Kay";
  host.functions["start"] = [this] {
    // The check sits inside the story function because Transfer is current just while the function
    // runs. By the time the entry returns the story process has taken over.
    EXPECT_EQ(Current(), T(P::Transfer)) << "the function runs inside the transfer";
    Say("L0");
    Batch();
    Say("L1");
    Batch();
    EndFunction();
  };
  Transfers()->HomeTransferToDungeonByNew("", "");
  EXPECT_EQ(host.scriptsRun, (Strings{"AVG/Story/1"}));
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // The whole list is compared, so a step that is missing, added or moved fails the test. Here the
  // record and its command list are made before the forms, the history and the batches are
  // cleared.
  EXPECT_EQ(steps, (Strings{"GameDataSystem.CreateEmptySaveData", "GameSaveDataCommandManager.InitData",
                            "UIComponent.ForceUnloadAllUIForms", "GameHistorySystem.ResetData",
                            "BatchSystem.ResetBatch", "UIPreloadingSystem.OpenUI"}));
  avg::GameSaveData* record = Data()->GetSaveData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->RoleName, "Kay") << "the new record carries the main data's player name";
  // The node is optional and is dereferenced on the next line, so its presence is asserted and not
  // just expected.
  ASSERT_TRUE(record->NodeData.has_value());
  EXPECT_TRUE(record->NodeData->FlagDic.empty());
  EXPECT_EQ(Globals()->HistoryIndex, -1);
  ASSERT_NE(avg::GameEntry::GameCommandDataMgr()->Record(), nullptr);
  EXPECT_TRUE(avg::GameEntry::GameCommandDataMgr()->GetCommandList().empty());
  // There is neither a preload step nor a batch in front of L0: the splice belongs to resumed
  // positions, and a new game queues the function as it is.
  EXPECT_EQ(Queued(), (Strings{"L0", "Batch[L0]", "L1", "Batch[L1]"})) << "a new game carries no saved commands";
  EXPECT_FALSE(Story()->CurAM()->Pause()) << "the story process started the list";
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(played, (Strings{"L0", "L1"}));
}

TEST_F(TransferSceneTest, NamesGivenToANewGameReplaceTheConfiguredOnes) {
  ToTitle();
  host.functions["other"] = [this] {
    Say("L0");
    Batch();
    EndFunction();
  };
  Transfers()->HomeTransferToDungeonByNew("AVG/Story/side.lua", "other");
  // The script runs under its name without the ".lua" ending that the caller passed.
  EXPECT_EQ(host.scriptsRun, (Strings{"AVG/Story/side"}));
  EXPECT_EQ(Current(), T(P::DramaWorld));
}

TEST_F(TransferSceneTest, ALoadedSlotResumesWithItsStageRebuiltInOneBatchBeforeTheResumeLine) {
  ToTitle();
  ASSERT_NE(avg::LuaModule::Instance(), nullptr);
  // The script function copies two flags into globals and writes a third back. That shows both
  // directions: the values reach the script, and its change reaches the save data.
  ASSERT_TRUE(avg::LuaModule::Instance()->LuaEnv().Run(
      "function UpdateSavePermanentDataValue(flags) seenSwitch = flags.switch; seenMet = flags.met; flags.fromScript = 4 end",
      "flags"));
  // Slot 3 holds the switch value 7, which is expected below as a recorded step, as a flag and in
  // the script's global.
  WriteSlot(3, ChapterNode(), 7);
  ChapterMain();
  Transfers()->HomeTransferToDungeonByLoad(3);
  EXPECT_EQ(host.scriptsRun, (Strings{"AVG/Story/chapter1"}));
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // The batch names the rebuilt commands first and then L0 and L2, although L0 stands ahead of
  // them in the list. Since L0 and L2 now share this batch, the list does not go on to L3 until
  // the rebuilt stage and both lines have reported.
  EXPECT_EQ(Queued(), (Strings{"Preload", "L0", "BGCreateAction(name:b1)", "PlaySoundAction(id:5)",
                               "TalkAction(name:A content:earlier)", "MainCameraRecordAction(x:1 y:2)",
                               "StageRestoredAction", "L2",
                               "Batch[BGCreateAction(name:b1) PlaySoundAction(id:5) TalkAction(name:A content:earlier) "
                               "MainCameraRecordAction(x:1 y:2) StageRestoredAction L0 L2]",
                               "L3", "Batch[L3]"}))
      << "L1 and x, before the resume line, are not shown again; the function's first command runs ahead of "
         "the rebuilt stage, which shows once the rebuilt commands have run";
  // The saved node's index is the start index, and the line with that number is the one the stage
  // is spliced in front of.
  EXPECT_EQ(Transfer()->StartIndex(), 2);
  // The slot and its flags are loaded before the resets. The history is reset before the command
  // data is set up again from the loaded record, and the forms are unloaded last.
  EXPECT_EQ(steps, (Strings{"GameDataSystem.LoadData", "GameDataSystem.SetSaveDataFlag(switch, 7)",
                            "GameDataSystem.UpdateGameSaveDataFlagDic", "GameHistorySystem.ResetData",
                            "GameSaveDataCommandManager.InitData", "BatchSystem.ResetBatch",
                            "UIComponent.ForceUnloadAllUIForms"}));
  avg::GameSaveData* record = Data()->GetSaveData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->FileName, "3");
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("switch"), 7);
  engine::LuaState& lua = avg::LuaModule::Instance()->LuaEnv();
  EXPECT_EQ(lua.Get<int>("seenSwitch"), 7) << "the save flags went to the scripts";
  EXPECT_EQ(lua.Get<int>("seenMet"), 1);
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("fromScript"), 4) << "the scripts get the flag map itself, not a copy";
  ASSERT_TRUE(PlayToTheEnd());
  // Just the doubles write to this record, so the preload step, StageRestoredAction and the
  // batches do not appear, although they are in the queue.
  EXPECT_EQ(played, (Strings{"L0", "BGCreateAction(name:b1)", "PlaySoundAction(id:5)",
                             "TalkAction(name:A content:earlier)", "MainCameraRecordAction(x:1 y:2)", "L2", "L3"}));
}

TEST_F(TransferSceneTest, ALoadDuringTheStoryTearsTheStoryDownFirst) {
  IntoStory();
  WriteSlot(4, ChapterNode(), 0);
  ChapterMain();
  // The slot was written with switch value 0, so the step that sets the flag shows 0 here.
  Transfers()->DungeonTransferToDungeonByLoad(4);
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // The save is loaded and its flags set before the running story is taken down. AVGModule.Dispose
  // closes the list because the steps before it still work on the story that it throws away.
  EXPECT_EQ(steps, (Strings{"GameDataSystem.LoadData",
                            "GameDataSystem.SetSaveDataFlag(switch, 0)",
                            "GameDataSystem.UpdateGameSaveDataFlagDic",
                            "GameDataSystem.UpdateMainDataFlag",
                            "UIComponent.ForceUnloadAllUIForms",
                            "SoundManager.StopAll",
                            "EffectSystem.RemoveAllEffect",
                            "RoleManager.ClearAllRole",
                            "CutInManager.ClearAllCutIn",
                            "BackCanvasComponent.Reset",
                            "ShakeSystem.StopShake",
                            "RenderBlend.SetMode(0)",
                            "FadeMaskPoolSystem.RemoveAllFadeMask",
                            "SlideMaskPoolSystem.RemoveSlideMask",
                            "GameHistorySystem.ResetData",
                            "SoundManager.ResetVoice",
                            "BatchSystem.ResetBatch",
                            "TalkSystem.ResetTalkState",
                            "ScriptWaitSystem.ClearWait",
                            "GameGlobalData.ClearPendingJump",
                            "MenuSetSystem.ResetMenuSetSystem",
                            "GameSaveDataCommandManager.ClearCommand",
                            "AVGSpeedModeSystem.Dispose",
                            "GameScriptNodeDataManager.ClearScriptNodeData",
                            "AVGSpeedModeSystem.ResumeAndStopSpeedMode",
                            "AVGModule.Dispose"}));
  EXPECT_EQ(Queued().front(), "Preload");
  // The eleven entries are the preload step, L0, four rebuilt commands, StageRestoredAction, L2
  // with its batch, and L3 with its batch. Nothing of the story that was running before is among
  // them.
  EXPECT_EQ(Queued().size(), 11u);
}

// Each entry from a process other than its own changes nothing: not the
// process, not the running play's record or flags, no reset step. The load
// entries look at the process before they load the slot.
TEST_F(TransferSceneTest, EntriesFromTheWrongProcessChangeNothing) {
  struct Case {
    const char* what;
    bool fromStory;  // called while the story runs (else from the title)
    std::function<void()> call;
  };
  // The node and the flags are declared before the rows because some of the lambdas hold
  // references to them.
  avg::GameScriptNode node = ChapterNode();
  const std::map<std::string, int> flags = {{"route", 2}};
  // The rows called from the story have to come first. The loop moves to the title once and does
  // not go back, so a story row after a title row would fail its assertion.
  const std::vector<Case> cases = {
      {"new game from the story", true, [] { Transfers()->HomeTransferToDungeonByNew("", ""); }},
      {"load at the title from the story", true, [] { Transfers()->HomeTransferToDungeonByLoad(5); }},
      {"gallery replay from the story", true,
       [] { Transfers()->HomeTransferToDungeonByAppreciateCG("AVG/Story/c.lua", "f"); }},
      {"chapter at the title from the story", true,
       [&flags] { Transfers()->HomeTransferToDungeonByMarching("AVG/Story/c.lua", "f", flags, "Rin"); }},
      {"chapter in the story from the title", false,
       [&flags] { Transfers()->DungeonTrasnferToDungeonByMarching("AVG/Story/c.lua", "f", flags, "Rin"); }},
      {"load in the story from the title", false, [] { Transfers()->DungeonTransferToDungeonByLoad(5); }},
      {"back-log jump from the title", false, [&node] { Transfers()->DungeonTransferToDungeonByHistory(node); }},
      {"next function from the title", false, [] { Transfers()->DungeonTransferToDungeonByFunc("f"); }},
      {"next script from the title", false,
       [] { Transfers()->DungeonTransferToDungeonByScriptAndFunc("AVG/Story/c.lua", "f"); }},
  };
  IntoStory();
  WriteSlot(5, node, 9);
  // The address is kept to compare identity: an entry that made or loaded a record before looking
  // at the process would put another one in its place.
  avg::GameSaveData* live = Data()->GetSaveData();
  ASSERT_NE(live, nullptr);
  Data()->SetSaveDataFlag("live", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fromStory) {
      ASSERT_EQ(Current(), T(P::DramaWorld));
    } else if (Current() != T(P::HomeWorld)) {
      // A plain process change is used and not the transfer to the title, which would tear down
      // the record, the flags and the task list that the title rows expect to find unchanged.
      Process()->ChangeProcess(T(P::HomeWorld));
      ASSERT_EQ(Current(), T(P::HomeWorld));
    }
    avg::IProcess* before = Process()->CurrentProcess();
    // Data left from an earlier change is removed, so a value found after the call can come just
    // from the entry under test.
    dynamic_cast<avg::ProcessBase*>(before)->SetUserData({});
    avg::AVGActionManager* list = Story()->CurAM();
    steps.clear();
    c.call();
    EXPECT_EQ(Process()->CurrentProcess(), before);
    EXPECT_FALSE(before->UserData().has_value()) << "no transfer record was set";
    EXPECT_EQ(Data()->GetSaveData(), live) << "the running play's record stays";
    EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("live"), 1);
    // A flag that is not set reads as -1. Slot 5 was written with 9, so a load that slipped
    // through would show 9 here.
    EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("switch"), -1);
    EXPECT_EQ(Story()->CurAM(), list);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps ran";
  }
}

TEST_F(TransferSceneTest, ReturningToTheTitleTearsTheStoryDownInOrder) {
  IntoStory({"L0", "L1"});
  // The flag and the history index get values that the teardown must undo: met has to read as
  // unset again and the index has to be -1.
  Data()->SetSaveDataFlag("met", 1);
  Globals()->HistoryIndex = 3;
  Transfers()->DungeonTransferToHome();
  EXPECT_EQ(Current(), T(P::HomeWorld));
  // The flags are cleared before "switch" is set to 0. In the other order the clearing would take
  // "switch" away again and it would read -1, not the 0 expected below.
  EXPECT_EQ(steps, (Strings{"UIComponent.ForceUnloadAllUIForms",
                            "SoundManager.StopAll",
                            "EffectSystem.RemoveAllEffect",
                            "RoleManager.ClearAllRole",
                            "CutInManager.ClearAllCutIn",
                            "ShakeSystem.StopShake",
                            "BackCanvasComponent.Reset",
                            "FadeMaskPoolSystem.RemoveAllFadeMask",
                            "SlideMaskPoolSystem.RemoveSlideMask",
                            "RenderBlend.SetMode(0)",
                            "GameDataSystem.ClearSaveDataFlag",
                            "GameDataSystem.SetSaveDataFlag(switch, 0)",
                            "GameDataSystem.UpdateGameSaveDataFlagDic",
                            "GameDataSystem.UpdateMainDataFlag",
                            "GameSaveDataCommandManager.ClearCommand",
                            "GameHistorySystem.ResetData",
                            "SoundManager.ResetVoice",
                            "BatchSystem.ResetBatch",
                            "TalkSystem.ResetTalkState",
                            "ScriptWaitSystem.ClearWait",
                            "GameGlobalData.ClearPendingJump",
                            "MenuSetSystem.ResetMenuSetSystem",
                            "AVGSpeedModeSystem.Dispose",
                            "GameScriptNodeDataManager.ClearScriptNodeData",
                            "AVGSpeedModeSystem.ResumeAndStopSpeedMode",
                            "AVGModule.Dispose",
                            "UIPreloadingSystem.CloseUI"}));
  EXPECT_EQ(Story()->CurAM(), nullptr) << "the story's task list is gone";
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("met"), -1);
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("switch"), 0);
  EXPECT_EQ(Globals()->HistoryIndex, -1);
  // No frame ran in the story, so its batches were still waiting for their lines. The reset has to
  // bring the count to 0, or the next story would start with members that cannot report.
  EXPECT_EQ(avg::GameEntry::GameSystem()->BatchSystem()->ImmeFuncNum(), 0);
  EXPECT_TRUE(Globals()->IsPlayBGMInHome) << "the title plays its music again";
}

TEST_F(TransferSceneTest, ReturningToAFrozenTitleClosesTheStorysFormsAndBringsTheTitleBack) {
  ToTitle();
  host.functions["scene"] = [this] {
    Say("L0");
    Batch();
    EndFunction();
  };
  Transfers()->HomeTransferToDungeonByAppreciateCG("AVG/Story/gallery.lua", "scene");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // The title's forms are frozen and not unloaded, unlike in a new game, so that they can be
  // brought back when the replay ends.
  EXPECT_EQ(steps, (Strings{"GameDataSystem.CreateEmptySaveData", "GameSaveDataCommandManager.InitData",
                            "GameHistorySystem.ResetData", "UIComponent.FreezeUI", "BatchSystem.ResetBatch",
                            "UIPreloadingSystem.OpenUI", "AppreciateCGMurvSystem.ReleaseCGAsset"}));
  EXPECT_TRUE(Globals()->IsFreezeUI);
  EXPECT_TRUE(Globals()->IsRestrictMenu);
  steps.clear();
  Transfers()->DungeonTransferToHome();
  // Asserted because front on an empty vector is undefined.
  ASSERT_FALSE(steps.empty());
  // With the title frozen the teardown closes the forms in place of the forced unload seen on the
  // normal way home, which would take the title's frozen forms along.
  EXPECT_EQ(steps.front(), "UIComponent.CloseAllUIForms");
  EXPECT_EQ(Current(), T(P::HomeWorld));
  EXPECT_FALSE(Globals()->IsFreezeUI) << "the title brought its frozen forms back";
  EXPECT_FALSE(Globals()->IsRestrictMenu);
}

TEST_F(TransferSceneTest, AChapterStartSetsItsFlagsAndNameOnTheNewRecord) {
  ToTitle();
  host.functions["chapter"] = [this] {
    Say("L0");
    Batch();
    EndFunction();
  };
  Transfers()->HomeTransferToDungeonByMarching("AVG/Story/c2.lua", "chapter", {{"a", 1}, {"b", 2}}, "Rin");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // The flags and the name are written after the new record is created, since creating it later
  // would wipe them out. The sync of the flags follows the last single flag.
  EXPECT_EQ(steps, (Strings{"GameDataSystem.CreateEmptySaveData", "GameDataSystem.SetSaveDataFlag(a, 1)",
                            "GameDataSystem.SetSaveDataFlag(b, 2)", "GameDataSystem.UpdateGameSaveDataFlagDic",
                            "GameDataSystem.SetRoleNameBySaveData", "GameSaveDataCommandManager.InitData",
                            "UIComponent.ForceUnloadAllUIForms", "GameHistorySystem.ResetData",
                            "BatchSystem.ResetBatch", "UIPreloadingSystem.OpenUI"}));
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("b"), 2);
  EXPECT_EQ(Data()->GetSaveData()->RoleName, "Rin");
  EXPECT_EQ(Data()->MainDataMgr()->PlayerName, "Rin");
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("def_name"), 0);

  // Within the story the flags are replaced, "switch" goes to 0 and the stage is torn down.
  steps.clear();
  // The first chapter's a and b must not survive, since the new flags replace the old ones and do
  // not join them: a reads -1 afterwards and c reads 3.
  Transfers()->DungeonTrasnferToDungeonByMarching("AVG/Story/c2.lua", "chapter", {{"c", 3}}, "");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("a"), -1);
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("c"), 3);
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("switch"), 0);
  // The range below takes the first five steps, and forming it from a shorter vector would run
  // past the end.
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(Strings(steps.begin(), steps.begin() + 5),
            (Strings{"GameDataSystem.ClearSaveDataFlag", "GameDataSystem.SetSaveDataFlag(c, 3)",
                     "GameDataSystem.SetSaveDataFlag(switch, 0)", "GameDataSystem.UpdateGameSaveDataFlagDic",
                     "UIComponent.CloseAllUIForms"}));
  EXPECT_EQ(steps.back(), "AVGModule.Dispose");
}

TEST_F(TransferSceneTest, AJumpToAnotherFunctionKeepsEverythingAndRunsItInTheLoadedScript) {
  IntoStory();
  Data()->SetSaveDataFlag("met", 1);
  Globals()->HistoryIndex = 4;
  host.functions["next"] = [this] {
    Say("N0");
    Batch();
    EndFunction();
  };
  // Getting into the story ran a script of its own, so the record is emptied to show that the jump
  // by function runs none.
  host.scriptsRun.clear();
  Transfers()->DungeonTransferToDungeonByFunc("next");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  EXPECT_TRUE(host.scriptsRun.empty()) << "the script already loaded";
  EXPECT_TRUE(steps.empty()) << "nothing is reset";
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("met"), 1);
  EXPECT_EQ(Globals()->HistoryIndex, 4);
  // The new function's queue takes the place of the old one: L0 and its batch are gone, and N0
  // stands alone with its own.
  EXPECT_EQ(Queued(), (Strings{"N0", "Batch[N0]"}));

  // The same function name with a script given does run that script first, which the record shows
  // with one entry.
  Transfers()->DungeonTransferToDungeonByScriptAndFunc("AVG/Story/chapter2.lua", "next");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  EXPECT_EQ(host.scriptsRun, (Strings{"AVG/Story/chapter2"}));
}

TEST_F(TransferSceneTest, ABackLogJumpRestoresTheLinesFlagsAndKeepsTheBackLog) {
  IntoStory();
  // The key is the script name and the function name joined by a bar, matching the node's chapter1
  // and main. The jump looks up the switch value at the function's start here, so "switch" becomes
  // 4.
  Globals()->FuncStartFlagSwitchNum["chapter1|main"] = 4;
  Globals()->HistoryIndex = 6;
  ChapterMain();
  Transfers()->DungeonTransferToDungeonByHistory(ChapterNode());
  ASSERT_EQ(Current(), T(P::DramaWorld));
  // Neither a history reset nor a clearing of the script node data is in this list, in contrast to
  // the load within the story. That is what keeps the back-log usable after the jump.
  EXPECT_EQ(steps, (Strings{"UIComponent.CloseAllUIForms",
                            "SoundManager.StopAll",
                            "EffectSystem.RemoveAllEffect",
                            "RoleManager.ClearAllRole",
                            "CutInManager.ClearAllCutIn",
                            "ShakeSystem.StopShake",
                            "BackCanvasComponent.Reset",
                            "RenderBlend.SetMode(0)",
                            "FadeMaskPoolSystem.RemoveAllFadeMask",
                            "SlideMaskPoolSystem.RemoveSlideMask",
                            "SoundManager.ResetVoice",
                            "GameDataSystem.UpdateSaveData",
                            "GameDataSystem.SetSaveDataFlag(switch, 4)",
                            "GameDataSystem.UpdateGameSaveDataFlagDic",
                            "GameDataSystem.UpdateMainDataFlag",
                            "AVGSpeedModeSystem.Dispose",
                            "BatchSystem.ResetBatch",
                            "TalkSystem.ResetTalkState",
                            "ScriptWaitSystem.ClearWait",
                            "GameGlobalData.ClearPendingJump",
                            "MenuSetSystem.ResetMenuSetSystem",
                            "GameSaveDataCommandManager.ClearCommand",
                            "AVGSpeedModeSystem.ResumeAndStopSpeedMode",
                            "AVGModule.Dispose"}));
  // The node carries met with the value 1 in its own flag map. No test step set the flag before,
  // so it can come just from the line jumped to.
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("met"), 1) << "the line's flags";
  EXPECT_EQ(Data()->SaveDataMgr()->GetFlagData("switch"), 4);
  EXPECT_EQ(Globals()->HistoryIndex, 6) << "the back-log stays";
  // The same eleven entries as for a loaded slot, since both hand the same node to the splice.
  EXPECT_EQ(Queued().size(), 11u);
}

// A story function that cannot be found (a missing script looks the same)
// ends at the title with a logged error; one that runs but never queues its
// end gets the end marked for it and the story plays what it queued.
TEST_F(TransferSceneTest, AStoryFunctionThatCannotRunDoesNotLeaveTheTransferCurrent) {
  ToTitle();
  // One capture covers the whole test. The messages name their function, so each count of 1
  // belongs to a single case.
  testsupport::LogCapture log;
  Transfers()->HomeTransferToDungeonByNew("AVG/Story/missing.lua", "nowhere");
  EXPECT_EQ(Current(), T(P::HomeWorld));
  EXPECT_EQ(log.Count("[ProcessTransfer] The story function nowhere of AVG/Story/missing.lua cannot be found; "
                      "back to the title"),
            1);
  EXPECT_EQ(Story()->CurAM(), nullptr);
  EXPECT_TRUE(Globals()->IsPlayBGMInHome);

  // The table is known to the host but has no function gone, so the lookup fails at its second
  // part and must end the same way as an unknown plain function.
  host.tables = {"branch"};
  Transfers()->HomeTransferToDungeonByNew("AVG/Story/c.lua", "branch.gone");
  EXPECT_EQ(Current(), T(P::HomeWorld)) << "a missing function of a table";

  host.functions["halfway"] = [this] {
    Say("L0");
    Batch();
    Say("L1");  // the batch is never closed, the end never queued
  };
  Transfers()->HomeTransferToDungeonByNew("AVG/Story/c.lua", "halfway");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  EXPECT_EQ(log.Count("[ProcessTransfer] The story function halfway of AVG/Story/c.lua did not queue its end"), 1);
  // L1 was queued without a close, and the transfer adds the batch for it. Without that batch
  // nothing would collect the line's end.
  EXPECT_EQ(Queued(), (Strings{"L0", "Batch[L0]", "L1", "Batch[L1]"})) << "the open batch is closed";
  EXPECT_TRUE(PlayToTheEnd());

  host.functions["raises"] = [this] {
    Say("L0");
    Batch();
    // This is an ordinary exception and not a StoryScriptError. It is logged, and what was queued
    // before it still plays, while a script error sends the player back to the title.
    throw std::runtime_error("bad call");
  };
  Transfers()->DungeonTransferToDungeonByFunc("raises");
  ASSERT_EQ(Current(), T(P::DramaWorld));
  EXPECT_EQ(log.Count("The story function raises failed: bad call"), 1);
  EXPECT_EQ(Queued(), (Strings{"L0", "Batch[L0]"}));
}

// A story function that stops at a Lua error before its end leaves a queue
// that leads nowhere: the play is torn down to the title, where a notice
// names the script, the function and the line.
TEST_F(TransferSceneTest, AStoryFunctionThatStopsAtAScriptErrorReturnsToTheTitleWithANotice) {
  IntoStory();
  if (HasFatalFailure()) return;
  host.tables = {"branch"};
  host.functions["branch.cross"] = [this] {
    Say("L0");
    Batch();
    Say("L1");  // left in the open batch
    // The failure carries the script, the function, the line and the full message in this order.
    // The log line below uses all four, while the notice on screen leaves the message out.
    throw avg::StoryScriptError({"c", "branch.cross", 12, "AVG/Story/c.lua.bytes:12: no oil"});
  };
  testsupport::LogCapture log;
  Transfers()->DungeonTransferToDungeonByFunc("branch.cross");
  EXPECT_EQ(Current(), T(P::HomeWorld));
  EXPECT_EQ(log.Count("[ProcessTransfer] The story stopped at a script error (Script c, function branch.cross, "
                      "line 12: AVG/Story/c.lua.bytes:12: no oil); back to the title"),
            1);
  EXPECT_EQ(Story()->CurAM(), nullptr) << "nothing it queued plays";
  // L1 was waiting for a batch close that will not come. If it stayed pending, the first batch of
  // the next story would take it in.
  EXPECT_TRUE(avg::GameEntry::GameSystem()->BatchSystem()->PendingActions().empty()) << "its open batch is gone";
  EXPECT_NE(std::find(steps.begin(), steps.end(), "BatchSystem.ResetBatch"), steps.end());

  avg::UIFSMManager* fsm = avg::GameEntry::UI()->FsmManager();
  // A form can be known to the manager before it can be seen, so the object, its transform and its
  // active state are tested in turn, each guarding the next.
  auto shown = [fsm] {
    avg::BaseUIForm* popup = fsm->GetUIForm("uisample");
    return popup && popup->transform() && popup->isActive();
  };
  // Opening the notice takes some frames, so it is polled, with 300 frames as the limit.
  for (int i = 0; i < 300 && !shown(); ++i) rt->RunFrames(1);
  ASSERT_TRUE(shown()) << "the notice over the title";
  auto* popup = static_cast<avg::UISample*>(fsm->GetUIForm("uisample"));
  ASSERT_TRUE(popup->TextContent);
  EXPECT_EQ(popup->TextContent->GetText(),
            "The story stopped at an error in its script.\nScript c, function branch.cross, line 12");
  EXPECT_EQ(Current(), T(P::HomeWorld));

  // A new game from there plays again.
  host.functions["start"] = [this] {
    Say("again");
    Batch();
    EndFunction();
  };
  Transfers()->HomeTransferToDungeonByNew("", "");
  EXPECT_EQ(Current(), T(P::DramaWorld));
}

TEST(TransferStopNotice, NamesTheScriptTheFunctionAndTheLineItHas) {
  struct Case {
    avg::StoryScriptFailure failure;
    const char* text;
  };
  const Case cases[] = {
      {{"prologue", "branch.cross", 12, "m"}, "Script prologue, function branch.cross, line 12"},
      {{"prologue", "", 3, "m"}, "Script prologue, line 3"},
      {{"prologue", "start", 0, "m"}, "Script prologue, function start"},
      {{"", "", 0, "m"}, "Script ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(avg::ProcessTransfer::DescribeStop(c.failure), c.text);
}

TEST_F(TransferSceneTest, TheTransfersAreReachedBelowTheWiringAndTheLaterStoryEndsAreNoTransfer) {
  // Code that knows just the interface must reach the very object that the scene's system manager
  // holds, so the addresses are compared.
  EXPECT_EQ(avg::IProcessTransfer::Current(), Transfers());
  IntoStory();
  // A later function's end with the transfer's handle still set changes nothing.
  Process()->ChangeProcess(T(P::HomeWorld));
  host.functions["later"] = [this] {
    Say("L0");
    Batch();
    EndFunction();
  };
  // The function is called directly and not through a transfer. Its end reaches the same place as
  // the end of a transferred function, and at the title it must not start the story process.
  Story()->CallLuaFunc("later", false);
  EXPECT_EQ(Current(), T(P::HomeWorld));
}

}  // namespace
}  // namespace transfertest
