#pragma once
// The main scene over a small packed data folder: the two sample forms of
// content/ ("uisamplepage" over the picture bundle "image/bg/common", and
// "uisampledialog"), templates for the other test forms below made here, a
// fresh persistent folder per test, and a log capture. Every test leaves the
// loader pools empty; the fixture checks that once the forms are unloaded.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/draw/RenderRegistration.h"
#include "src/assets/AssetBundleLoader.h"
#include "src/assets/AssetFileLoader.h"
#include "src/assets/KResourceModule.h"
#include "src/frame/AppEngine.h"
#include "src/frame/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/ProcessComponent.h"
#include "src/frame/ProcessLogo.h"
#include "src/frame/MainScene.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tools/packer/Packer.h"
#include "tests/support/TestSupport.h"

namespace formstest {

using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;
using avg::UIFormShowMode;
using avg::UIFormType;

// How often the framework called each operation of a form.
struct Calls {
  int collect = 0, display = 0, hiding = 0, redisplay = 0, freeze = 0;
};

// A form whose attributes the subclasses set and whose calls are counted.
class CountingForm : public avg::BaseUIForm {
 public:
  UIFormShowMode GetFormShowMode() const override { return mode; }
  std::optional<std::vector<std::string>> GetPreLoadList() const override { return pictures; }
  bool isAutoClear() const override { return autoClear; }
  bool isOpenMask() const override { return mask; }
  void Collect() override {
    ++calls.collect;
    CurrentUIType().UIForms_Type = layer;
  }
  void Display() override {
    BaseUIForm::Display();
    ++calls.display;
  }
  void Hiding() override {
    BaseUIForm::Hiding();
    ++calls.hiding;
  }
  void Redisplay() override {
    BaseUIForm::Redisplay();
    ++calls.redisplay;
  }
  void Freeze() override {
    BaseUIForm::Freeze();
    ++calls.freeze;
  }

  Calls calls;
  UIFormType layer = UIFormType::Normal;
  UIFormShowMode mode = UIFormShowMode::Normal;
  bool mask = false;
  bool autoClear = true;
  std::optional<std::vector<std::string>> pictures;
};

// The sample forms of content/: a page over the day background (its picture
// bundle loads first, under the mask) and a dialog on the pop-up layer.
class UISamplePage : public CountingForm {
 public:
  UISamplePage() {
    mask = true;
    pictures = std::vector<std::string>{"image/bg/common"};
  }
};
class UISampleDialog : public CountingForm {
 public:
  UISampleDialog() { layer = UIFormType::PopUp; }
};
// Asks for the mask but has no pictures.
class UISampleMasked : public CountingForm {
 public:
  UISampleMasked() { mask = true; }
};
// Shares the page's picture bundle, without the mask.
class UISampleShared : public CountingForm {
 public:
  UISampleShared() { pictures = std::vector<std::string>{"image/bg/common"}; }
};
class UISampleCover : public CountingForm {
 public:
  UISampleCover() {
    layer = UIFormType::Menu;
    mode = UIFormShowMode::HideOther;
  }
};
class UISampleStackA : public CountingForm {
 public:
  UISampleStackA() { mode = UIFormShowMode::ReverseChange; }
};
class UISampleStackB : public CountingForm {
 public:
  UISampleStackB() {
    mode = UIFormShowMode::ReverseChange;
    layer = UIFormType::PopUp;
  }
};
class UISampleKeep : public CountingForm {
 public:
  UISampleKeep() {
    layer = UIFormType::Menu;
    autoClear = false;
  }
};
// No template bundle exists for it.
class UISampleBroken : public CountingForm {
 public:
  UISampleBroken() { mask = true; }
};
// Named like the loading indicator and the speed-mode badge, which never
// enter the stack of opened names.
class uiloading : public CountingForm {
 public:
  uiloading() {
    layer = UIFormType::PopUp;
    autoClear = false;
  }
};
class uispeedmode : public CountingForm {
 public:
  uispeedmode() { layer = UIFormType::Fixed; }
};

// Packed once per run.
class PackedForms {
 public:
  static const PackedForms& Get() {
    static PackedForms packed;
    return packed;
  }
  ~PackedForms() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  std::string root;
  std::string packed;
  bool ok = false;

 private:
  PackedForms() {
    root = MakeTempDir("forms-packed");
    const fs::path content = fs::path(root) / "content";
    const fs::path shipped = AVG_CONTENT_DIR;
    for (const char* dir : {"bundles/ui/uisamplepage", "bundles/ui/uisampledialog", "bundles/image/bg/common"}) {
      fs::create_directories(content / dir);
      fs::copy(shipped / dir, content / dir, fs::copy_options::recursive);
    }
    fs::create_directories(content / "loose/Scenes");
    fs::copy_file(shipped / "loose/Scenes/Main.scene.json", content / "loose/Scenes/Main.scene.json");
    WriteFile(content / "loose/Lua/Init.lua.bytes", "initRan = true\n");
    // A full-size form with one coloured panel in the middle.
    for (const char* key : {"uisamplemasked", "uisampleshared", "uisamplecover", "uisamplestacka", "uisamplestackb",
                            "uisamplekeep", "uiloading", "uispeedmode"}) {
      const fs::path dir = content / "bundles/ui" / key;
      WriteFile(dir / "bundle.json", std::string(R"({"main": ")") + key + R"("})");
      WriteFile(dir / (std::string(key) + ".template.json"),
                std::string(R"({"name": ")") + key + R"(", "root": {"name": ")" + key +
                    R"(", "rect": {"sizeDelta": [10, 10]}, "children": [{"name": "Body", "rect": {"sizeDelta": [200, 100]},
                     "components": [{"type": "Image", "fields": {"color": "#336699FF"}}]}]}})");
    }
    avgpack::PackOptions options;
    options.contentDir = content.string();
    options.outDir = (fs::path(root) / "packed").string();
    packed = options.outDir;
    ok = avgpack::Pack(options).Ok();
  }
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedForms::Get().ok);
    root = MakeTempDir("forms");
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(PackedForms::Get().packed);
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
    // The start-up road would open the logo form on the first frame; these
    // tests load forms of their own into an idle queue.
    if (auto* logo = dynamic_cast<avg::ProcessLogo*>(
            avg::GameEntry::Process()->GetProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::Logo))))
      logo->showLogoForm = [] {};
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
  // Opens a form and steps until it is shown; the frames it took.
  template <typename T>
  int Open(std::any data = {}) {
    ui->ShowUIForms<T>(std::move(data));
    return RunUntil([&] { return Form<T>() && Form<T>()->transform() && fsm->IsPause(); });
  }
  template <typename T>
  T* Form() const {
    return static_cast<T*>(fsm->GetUIForm(avg::BaseUIForm::KeyOf(typeid(T))));
  }
  engine::GameObject* Front() const { return engine::GameObject::FindByPath("Game/AVGCanvas/FrontCanvas"); }
  engine::GameObject* LayerOf(UIFormType type) const { return fsm->Layer(static_cast<int>(type)); }
  static bool BundleLoaded(const std::string& name) {
    for (engine::AssetBundle* b : engine::AssetBundle::AllLoaded())
      if (b->Name() == name) return true;
    return false;
  }
  avg::GameGlobalData* Globals() const { return avg::GameEntry::GameDataManager()->GameGlobalData(); }

  std::string root;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
  avg::UIComponent* ui = nullptr;
  avg::UIFSMManager* fsm = nullptr;
};

}  // namespace formstest
