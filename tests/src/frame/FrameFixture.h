#pragma once
// A temporary data folder, the shipped configuration and, for scene tests, a
// runtime with the main scene loaded headless.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderRegistration.h"
#include "engine/input/Input.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "src/core/AppEngine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "tests/support/TestSupport.h"

namespace frametest {

using testsupport::LogCapture;

class DataFolderTest : public ::testing::Test {
 protected:
  std::string root;
  std::string persistent;
  std::string packed;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-frame-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    persistent = root + "/persistent";
    packed = root + "/packed";
    std::filesystem::create_directories(persistent);
    std::filesystem::create_directories(packed);
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Paths::SetPackedDataPath(packed);
    engine::Paths::SetTemporaryCachePath(root + "/cache");
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    engine::PlayerPrefs::Open(persistent + "/prefs.json");
    avg::AppEngine::PreloadConfigs(true);
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void WritePacked(const std::string& relative, const std::string& text) {
    std::string path = packed + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(engine::File::WriteText(path, text));
  }
};

class MainSceneTest : public DataFolderTest {
 protected:
  std::unique_ptr<engine::Runtime> rt;
  engine::GameObject* sceneRoot = nullptr;
  // The packed folder here holds no forms, and the start-up road stops the
  // run when its loading form cannot load; tests of the road itself set this
  // and pack the forms.
  bool withStartUpRoad = false;

  void SetUp() override {
    DataFolderTest::SetUp();
    WritePacked("Lua/Init.lua.bytes", "initRan = (initRan or 0) + 1\n");
    // The shipped main scene itself, as the packer copies it.
    std::filesystem::create_directories(packed + "/Scenes");
    std::filesystem::copy_file(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json", packed + "/Scenes/Main.scene.json");
    engine::RegisterRenderComponents();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    avg::RegisterGameScenes(*rt);
    rt->SetTargetFrameRate(60);  // the registry sets its own
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    if (!withStartUpRoad) {
      const int logoType = static_cast<int>(avg::ENUM_PROCESSTYPE::Logo);
      if (auto* logo = dynamic_cast<avg::ProcessBase*>(avg::GameEntry::Process()->GetProcess(logoType)))
        engine::GameObject::DestroyImmediate(logo);
    }
    sceneRoot = engine::GameObject::FindRoot("Game");
    ASSERT_NE(sceneRoot, nullptr);
  }
  void TearDown() override {
    rt.reset();  // the main scene, its state and the run end here
    DataFolderTest::TearDown();
  }
};

}  // namespace frametest
