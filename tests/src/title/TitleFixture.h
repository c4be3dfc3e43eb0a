#pragma once
// The main scene over a packed data folder holding the title's form and
// picture bundles (and the shared dialog's form when the content has one),
// a fresh persistent folder per test and a log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/draw/RenderRegistration.h"
#include "src/assets/AbstractResourceLoader.h"
#include "src/assets/AssetBundleLoader.h"
#include "src/assets/AssetFileLoader.h"
#include "src/assets/KResourceModule.h"
#include "src/frame/AppEngine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/screens/MainViewSystem.h"
#include "src/screens/UIMain.h"
#include "src/screens/UIMainAnimatorController.h"
#include "src/screens/UIMainViewData.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tools/packer/Packer.h"
#include "tests/support/TestSupport.h"

namespace titletest {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

// Packed once per run.
class PackedTitle {
 public:
  static const PackedTitle& Get() {
    static PackedTitle packed;
    return packed;
  }
  ~PackedTitle() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  std::string root;
  std::string packed;
  bool ok = false;

 private:
  PackedTitle() {
    root = MakeTempDir("title-packed");
    const fs::path content = fs::path(root) / "content";
    const fs::path shipped = AVG_CONTENT_DIR;
    for (const char* dir : {"bundles/ui/uimain", "bundles/image/title", "bundles/ui/uicommon"}) {
      if (!fs::exists(shipped / dir)) continue;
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

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedTitle::Get().ok);
    root = MakeTempDir("title");
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(PackedTitle::Get().packed);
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
    avg::GameEntry::GEInstance()->InitData();
    ui = avg::GameEntry::UI();
    ASSERT_NE(ui, nullptr);
    fsm = ui->FsmManager();
    ASSERT_NE(fsm, nullptr);
    log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    if (fsm)
      for (const std::string& key : fsm->RegisteredKeys()) fsm->ForceUnloadUI(key);
    avg::KResourceModule::Collect();
    log.reset();
    rt.reset();
    engine::Input::Reset();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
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
  avg::MainViewSystem* Views() const { return avg::GameEntry::GameSystem()->MainViewSystem(); }
  avg::UIMain* Title() const { return static_cast<avg::UIMain*>(fsm->GetUIForm("uimain")); }
  // The title as the title process shows it, stepped until its load has ended.
  bool ShowTitle() {
    Views()->ShowUIMain();
    RunUntil([&] { return Title() && Title()->transform() && Title()->isActive() && fsm->IsPause(); });
    return Title() && Title()->transform();
  }
  engine::GameObject* Find(const char* path) const {
    return Title() && Title()->transform() ? Title()->transform()->Find(path) : nullptr;
  }
  engine::Animator* Anim() const {
    return Title() && Title()->transform() ? Title()->transform()->GetComponent<engine::Animator>() : nullptr;
  }
  avg::UIMainAnimatorController* Controller() const {
    return Title() && Title()->transform() ? Title()->transform()->GetComponent<avg::UIMainAnimatorController>()
                                           : nullptr;
  }
  engine::Button* ButtonAt(const char* path) const {
    engine::GameObject* o = Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  bool PressAreaShown() const {
    engine::GameObject* o = Find("BtnPreClick");
    return o && o->ActiveSelf();
  }
  // A tap in the middle of the screen (screen positions count from the bottom-left).
  static void TapMiddle() { engine::Input::InjectTap({640, 360}); }

  std::string root;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
  avg::UIComponent* ui = nullptr;
  avg::UIFSMManager* fsm = nullptr;
};

}  // namespace titletest
