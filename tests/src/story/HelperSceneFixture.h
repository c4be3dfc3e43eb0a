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
#include "tests/support/StoryScriptFixture.h"

namespace storytest {

using Texts = std::vector<std::string>;

class HelperSceneTest : public testsupport::StoryScriptTest {
 protected:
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
    FindTheStory();
    if (HasFatalFailure()) return;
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
  engine::LuaState& Lua() { return avg::LuaModule::Instance()->LuaEnv(); }
};

}  // namespace storytest
