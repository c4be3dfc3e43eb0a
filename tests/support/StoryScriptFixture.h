#pragma once
// Story functions run inside the headless main scene as the game runs them:
// a script written into the packed folder, called through the registry's
// story module and the scene's Lua host. What a function queued is read back
// as "Class(args)" texts. StoryScriptTest has the story module and its batch
// system; StageScriptTest adds the stage-state record, fresh as entering a
// story makes it, for the tests of what the stage shows and records.
//
// A fixture sets its scene up with GameSceneTest's steps, then calls
// FindTheStory (or FindTheStage).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class StoryScriptTest : public GameSceneTest {
 protected:
  using Texts = std::vector<std::string>;

  avg::AVGModule* module = nullptr;
  avg::BatchSystem* batches = nullptr;

  // The loaded scene's story module and batch system.
  void FindTheStory() {
    if (HasFatalFailure()) return;
    module = avg::GameEntry::AVGModule();
    ASSERT_NE(module, nullptr);
    batches = avg::GameEntry::GameSystem()->BatchSystem();
    ASSERT_NE(batches, nullptr);
  }

  // Runs `body` as the story function branch.f of a fresh script "t" and
  // leaves its task list current and paused.
  void Call(const std::string& body) {
    WriteFile(packed + "/Lua/AVG/Story/t.lua.bytes", "branch = branch or {}\nfunction branch.f()\n" + body + "\nend\n");
    module->CallLuaFuncInFile("t.lua", "branch.f", false);
  }
  static std::string Describe(const avg::ActionBase& action) {
    if (auto* batch = dynamic_cast<const avg::BatchAction*>(&action))
      return "BatchAction[" + std::to_string(batch->Members().size()) + "]";
    return action.ClassName() + "(" + action.args + ")";
  }
  // The batch system's commands not yet run.
  Texts Pending() const {
    Texts out;
    for (const auto& a : batches->PendingActions()) out.push_back(Describe(*a));
    return out;
  }
  // The current task list's commands.
  Texts Listed() const {
    Texts out;
    if (module->CurAM())
      for (const auto& a : module->CurAM()->WaitingTalkList()) out.push_back(Describe(*a));
    return out;
  }
  bool ListDone() const {
    const avg::AVGActionManager* list = module->CurAM();
    return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }
  // Steps until the task list has ended every command (or `maxFrames`).
  [[nodiscard]] bool PlayToTheEnd(int maxFrames = 600) {
    module->StartAction();
    return RunUntil([&] { return ListDone(); }, maxFrames);
  }
  // Plays a story function queued with Call through to its end.
  [[nodiscard]] bool Play(const std::string& body, int maxFrames = 600) {
    Call(body);
    return PlayToTheEnd(maxFrames);
  }
};

class StageScriptTest : public StoryScriptTest {
 protected:
  avg::GameSaveDataCommandManager* record = nullptr;

  // The story (FindTheStory) and a fresh stage-state record.
  void FindTheStage() {
    FindTheStory();
    if (HasFatalFailure()) return;
    record = avg::GameEntry::GameCommandDataMgr();
    ASSERT_NE(record, nullptr);
    record->InitData();
  }

  void SetSpeedMode(avg::ENUM_SPEEDMODE mode) {
    avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(mode);
  }
  // The entries of one kind ("kind|...") in the record's list form.
  Texts ListOf(const std::string& kind) const {
    Texts out;
    for (const std::string& entry : record->GetCommandList())
      if (entry.rfind(kind + "|", 0) == 0) out.push_back(entry);
    return out;
  }
};

}  // namespace testsupport
