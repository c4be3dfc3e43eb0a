#pragma once
// The game's main scene run headless over a packed data folder, with a fresh
// persistent folder per test, as the game tests share it. A fixture either
// calls SetUpGameScene, or the steps one by one when it needs to act between
// them (write its own packed folder, capture the log before the scene
// loads). TearDown ends the run (GameRun.h): the runtime, which ends the main
// scene and with it the game's state (MainSceneState) and the engine's state
// of the run, then the folders and preferences it chose.
//
// Users define AVG_RESOURCES_DIR and AVG_CONTENT_DIR and link avg_game and
// engine_draw (and avgpack_core for PackedContent).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/File.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"
#include "engine/core/GameObject.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/MainScene.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameStartUp.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// The shipped main scene and a start-up script, plus `folders` of content/.
inline ContentToPack MainSceneContent(std::vector<std::string> folders = {}) {
  ContentToPack what;
  what.from = AVG_CONTENT_DIR;
  what.folders = std::move(folders);
  what.files = {"loose/Scenes/Main.scene.json"};
  what.written = {{"loose/Lua/Init.lua.bytes", "initRan = true\n"}};
  return what;
}

// What differs between the game's scene fixtures.
struct GameSceneOptions {
  bool preloadManifest = true;  // read the packed manifest once the scene is loaded
  bool initData = true;         // the second start-up phase (run-time globals, settings, texts)
  // The start-up preload (the tables, the common texts, the first bundles)
  // runs to its close after the manifest, and the second start-up phase at
  // the close, as the preload process does (initData is then not looked at).
  bool startUpPreload = false;
  bool audio = false;           // a headless audio system, pulled one frame at a time
  bool display = false;         // a headless display drawn by the render system, so taps
                                // reach the canvases through their cameras
  bool checkPoolsEmpty = false;  // with every form unloaded and a collection, the file and bundle
                                 // loader pools are empty before the scene ends
  // The start-up road (logo, preload, movie, login, title) runs from the
  // first frame. It needs the shipped loading forms and title: a run that
  // cannot load them stops (Runtime::Fail). Off, the road has no first
  // process to enter, for tests over a small packed folder that drive the
  // processes or load forms of their own into an idle queue.
  bool startUpRoad = false;
  // Runs right after the scene has loaded, before the manifest and InitData.
  std::function<void()> afterSceneLoad;
  // With startUpPreload: runs at the preload's close, before InitData (a
  // test's own table rows over the ones just read).
  std::function<void()> beforeInitData;
};

class GameSceneTest : public ::testing::Test, protected GameRun {
 protected:
  // The whole set-up over `packedPath`, with the log captured last.
  void SetUpGameScene(const char* tag, const std::string& packedPath, GameSceneOptions options = {}) {
    MakeFolders(tag);
    StartRuntime(packedPath, std::move(options));
    LoadMainScene();
    CaptureLog();
  }

  // "avg-<tag>-XXXXXX" with "persistent" inside; `packed` names
  // "<root>/packed" for a test that writes or copies its own data folder.
  void MakeFolders(const char* tag) {
    root = MakeTempDir(tag);
    ASSERT_FALSE(root.empty());
    persistent = root + "/persistent";
    packed = root + "/packed";
    std::filesystem::create_directories(persistent);
  }

  // The folders, preferences, configuration, components, runtime with input
  // (and audio or display) and the game's scenes.
  void StartRuntime(const std::string& packedPath, GameSceneOptions options = {}) {
    if (HasFatalFailure()) return;
    options_ = std::move(options);
    packed = packedPath;
    StartGameRun({packed, persistent, root + "/cache", AVG_RESOURCES_DIR}, options_.audio, options_.display);
  }

  // "Main", then the options' hook, the manifest, the start-up preload and
  // InitData; `ui` and `fsm`.
  void LoadMainScene() {
    if (HasFatalFailure()) return;
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    if (!options_.startUpRoad) {
      ASSERT_TRUE(LeaveOutTheStartUpRoad()) << "the main scene has no process component";
    }
    if (options_.afterSceneLoad) options_.afterSceneLoad();
    if (options_.preloadManifest) avg::AssetBundleLoader::PreLoadManifest(true);
    if (options_.startUpPreload) {
      ASSERT_TRUE(RunStartUpPreload(*rt, options_.beforeInitData)) << "the start-up preload did not close";
    } else if (options_.initData) {
      avg::GameEntry::GEInstance()->InitData();
    }
    ui = avg::GameEntry::UI();
    ASSERT_NE(ui, nullptr);
    fsm = ui->FsmManager();
    ASSERT_NE(fsm, nullptr);
  }

  void CaptureLog() {
    if (HasFatalFailure()) return;
    log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    if (options_.checkPoolsEmpty) {
      if (fsm)
        for (const std::string& key : fsm->RegisteredKeys()) fsm->ForceUnloadUI(key);
      avg::KResourceModule::Collect();
      EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetFileLoader>(), 0);
      EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetBundleLoader>(), 0);
    }
    log.reset();
    EndGameRun();
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }

  // Steps frames until `done` holds, at most `maxFrames`; whether it held.
  // A wait that ran out must fail its test rather than let the test go on
  // as if its scenario had run, hence the check the result forces. `frames`,
  // when given, receives the frames stepped.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 200, int* frames = nullptr) {
    return StepUntil(*rt, done, maxFrames, frames);
  }

  // Writes a file into the packed folder in use.
  void WritePacked(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const std::string path = packed + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(engine::File::WriteBytes(path, bytes));
  }

  std::string root;
  std::string persistent;
  std::string packed;
  std::unique_ptr<LogCapture> log;
  avg::UIComponent* ui = nullptr;
  avg::UIFSMManager* fsm = nullptr;

 private:
  GameSceneOptions options_;
};

}  // namespace testsupport
