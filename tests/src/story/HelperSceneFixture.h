#pragma once
// The script command interface inside the running main scene: story scripts
// written into the packed folder run through the scene's Lua host and the
// registry's story module, as the game runs them. A story function is
// queued with Call(); what it queued is read back as "Class(args)" texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "tests/src/story/BareMainScene.h"
#include "tests/support/GameSceneFixture.h"

namespace storytest {

using Texts = std::vector<std::string>;

class HelperSceneTest : public testsupport::GameSceneTest {
 protected:
  avg::AVGModule* module = nullptr;
  avg::BatchSystem* batches = nullptr;
  int completeCalls = 0;
  int failedCalls = 0;
  avg::AVGModule::LoadFailure lastFailure = avg::AVGModule::LoadFailure::NotFound;

  void SetUp() override {
    MakeFolders("helper");
    if (HasFatalFailure()) return;
    storytest::PackBareMainScene(packed);
    testsupport::GameSceneOptions options;
    options.preloadManifest = false;
    StartRuntime(packed, options);
    LoadMainScene();
    CaptureLog();
    if (HasFatalFailure()) return;
    module = avg::GameEntry::AVGModule();
    ASSERT_NE(module, nullptr);
    batches = avg::GameEntry::GameSystem()->BatchSystem();
    ASSERT_NE(batches, nullptr);
    ASSERT_NE(avg::LuaModule::Instance(), nullptr);
    rt->RunFrames(1);  // the frame starts
    module->LoadActionCompleteHandle = [this](avg::AVGActionManager&) { ++completeCalls; };
    module->LoadActionFailedHandle = [this](avg::AVGModule::LoadFailure why) {
      ++failedCalls;
      lastFailure = why;
    };
  }

  // Writes the story script AVG/Story/<name> into the packed folder.
  void StoryScript(const std::string& name, const std::string& code) {
    testsupport::WriteFile(packed + "/Lua/AVG/Story/" + name + ".lua.bytes", code);
  }
  // Runs `body` as the story function branch.f of a fresh script "t" and
  // leaves its task list current (paused).
  void Call(const std::string& body) {
    StoryScript("t", "branch = branch or {}\nfunction branch.f()\n" + body + "\nend\n");
    module->CallLuaFuncInFile("t.lua", "branch.f", false);
  }
  engine::LuaState& Lua() { return avg::LuaModule::Instance()->LuaEnv(); }

  static std::string Describe(const avg::ActionBase& action) {
    if (auto* batch = dynamic_cast<const avg::BatchAction*>(&action))
      return "BatchAction[" + std::to_string(batch->Members().size()) + "]";
    return action.ClassName() + "(" + action.args + ")";
  }
  Texts Pending() const {
    Texts out;
    for (const auto& a : batches->PendingActions()) out.push_back(Describe(*a));
    return out;
  }
  Texts Listed() const {
    Texts out;
    if (module->CurAM())
      for (const auto& a : module->CurAM()->WaitingTalkList()) out.push_back(Describe(*a));
    return out;
  }
  // Steps until the task list has ended every command (or `maxFrames`).
  [[nodiscard]] bool PlayToTheEnd(int maxFrames = 400) {
    module->StartAction();
    return RunUntil(
        [&] {
          const avg::AVGActionManager* list = module->CurAM();
          return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
        },
        maxFrames);
  }
};

}  // namespace storytest
