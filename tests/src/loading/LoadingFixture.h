#pragma once
// The main scene over a packed data folder holding the shipped loading
// screens ("ui/uipreload_<name>" over the picture bundle "image/preload")
// and the loading indicator ("ui/uiloading"), a fresh persistent folder per
// test and a log capture. Every test leaves the loader pools empty once its
// forms are unloaded.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/draw/RenderRegistration.h"
#include "src/assets/AssetBundleLoader.h"
#include "src/assets/AssetFileLoader.h"
#include "src/assets/KResourceModule.h"
#include "src/frame/AppEngine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/screens/UIPreloadForms.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tools/packer/Packer.h"
#include "tests/support/TestSupport.h"

namespace loadingtest {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

// The twelve loading screens in the order of the random draw.
inline const std::array<avg::FormClass, 12>& PreloadForms() {
  static const std::array<avg::FormClass, 12> forms = {
      avg::FormClass::Of<avg::UIPreload_Fenk>(), avg::FormClass::Of<avg::UIPreload_Garv>(),
      avg::FormClass::Of<avg::UIPreload_Wov>(),  avg::FormClass::Of<avg::UIPreload_Qirn>(),
      avg::FormClass::Of<avg::UIPreload_Cuve>(), avg::FormClass::Of<avg::UIPreload_Tolv>(),
      avg::FormClass::Of<avg::UIPreload_Zub>(),  avg::FormClass::Of<avg::UIPreload_Vyx>(),
      avg::FormClass::Of<avg::UIPreload_Wesp>(), avg::FormClass::Of<avg::UIPreload_Jom>(),
      avg::FormClass::Of<avg::UIPreload_Qox>(),  avg::FormClass::Of<avg::UIPreload_Lusk>()};
  return forms;
}
inline const std::array<const char*, 12> kPreloadKeys = {
    "uipreload_fenk", "uipreload_garv", "uipreload_wov", "uipreload_qirn", "uipreload_cuve", "uipreload_tolv",
    "uipreload_zub",  "uipreload_vyx",  "uipreload_wesp", "uipreload_jom", "uipreload_qox",  "uipreload_lusk"};

// Packed once per run.
class PackedLoading {
 public:
  static const PackedLoading& Get() {
    static PackedLoading packed;
    return packed;
  }
  ~PackedLoading() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  std::string root;
  std::string packed;
  bool ok = false;

 private:
  PackedLoading() {
    root = MakeTempDir("loading-packed");
    const fs::path content = fs::path(root) / "content";
    const fs::path shipped = AVG_CONTENT_DIR;
    std::vector<std::string> dirs = {"bundles/ui/uiloading", "bundles/image/preload"};
    for (const char* key : kPreloadKeys) dirs.push_back(std::string("bundles/ui/") + key);
    for (const std::string& dir : dirs) {
      fs::create_directories(content / dir);
      fs::copy(shipped / dir, content / dir, fs::copy_options::recursive);
    }
    fs::create_directories(content / "loose/Scenes");
    fs::copy_file(shipped / "loose/Scenes/Main.scene.json", content / "loose/Scenes/Main.scene.json");
    WriteFile(content / "loose/Lua/Init.lua.bytes", "initRan = true\n");
    avgpack::PackOptions options;
    options.contentDir = content.string();
    options.outDir = (fs::path(root) / "packed").string();
    packed = options.outDir;
    ok = avgpack::Pack(options).Ok();
  }
};

class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedLoading::Get().ok);
    root = MakeTempDir("loading");
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(PackedLoading::Get().packed);
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Paths::SetTemporaryCachePath(root + "/cache");
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    engine::PlayerPrefs::Open(persistent + "/prefs.json");
    avg::AppEngine::PreloadConfigs(true);
    engine::RegisterRenderComponents();
    engine::SdkStandIn::Instance().Reset();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    avg::RegisterGameScenes(*rt);
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    avg::AssetBundleLoader::PreLoadManifest(true);
    avg::GameEntry::GEInstance()->InitData();  // the run-time globals
    ui = avg::GameEntry::UI();
    ASSERT_NE(ui, nullptr);
    fsm = ui->FsmManager();
    ASSERT_NE(fsm, nullptr);
    log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    if (fsm) {
      for (const std::string& key : fsm->RegisteredKeys()) fsm->ForceUnloadUI(key);
    }
    avg::KResourceModule::Collect();
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetFileLoader>(), 0);
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetBundleLoader>(), 0);
    log.reset();
    rt.reset();
    engine::Input::Reset();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
    engine::Random::SetDefaultSeed(engine::Random::kDefaultSeed);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Steps frames until `done` holds (at most `maxFrames`); the frames stepped.
  int RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      rt->RunFrames(1);
      ++frames;
    }
    return frames;
  }
  avg::BaseUIForm* Form(const std::string& key) const { return fsm->GetUIForm(key); }
  bool Loaded(const std::string& key) const {
    avg::BaseUIForm* f = Form(key);
    return f && f->transform() && fsm->QueueCount() == 0;
  }
  // Opens a form and steps until its load has ended.
  void Open(const avg::FormClass& type, std::any data) {
    ui->ShowUIForms(type, std::move(data));
    RunUntil([&] { return Loaded(type.Key()) && fsm->IsPause(); });
  }

  std::string root;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
  avg::UIComponent* ui = nullptr;
  avg::UIFSMManager* fsm = nullptr;
};

}  // namespace loadingtest
