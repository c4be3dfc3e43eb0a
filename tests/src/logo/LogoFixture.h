#pragma once
// Packed data folders for the logo tests: each holds the main scene, the
// logo pictures, the sample opening movie and one version of the logo form's
// template: the shipped one, one with only "logo1", and one with five
// coloured pictures. A test picks a folder and runs the main scene over it,
// with the logo process connected to the logo form.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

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
#include "src/frame/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/ProcessComponent.h"
#include "src/frame/ProcessLogo.h"
#include "src/frame/ProcessPreload.h"
#include "src/screens/uilogo.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/Packer.h"

namespace logotest {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

enum class LogoTemplate { Sample, OnlyLogo1, FivePictures };

// The third picture of the five starts half transparent in its own colour,
// so a test can see that its fade begins from there.
inline const engine::Color kThirdStart{0.2f, 0.4f, 0.6f, 0.25f};

inline std::string PictureObject(int n, const std::string& color) {
  return R"({"name": "logo)" + std::to_string(n) + R"(", "rect": {"sizeDelta": [200, 100]},
            "components": [{"type": "Image", "fields": {"color": ")" + color + R"("}}]})";
}
inline std::string MaskObject() {
  return R"({"name": "mask", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "Image", "fields": {"color": "#102030FF"}}, {"type": "Button"}]})";
}
inline std::string Form(const std::string& children) {
  return R"({"name": "uilogo", "root": {"name": "uilogo", "rect": {"sizeDelta": [1280, 720]}, "children": [)" +
         children + "]}}";
}

// Packed once per run, one folder per template.
class PackedLogos {
 public:
  static const PackedLogos& Get() {
    static PackedLogos packed;
    return packed;
  }
  ~PackedLogos() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  const std::string& Folder(LogoTemplate which) const { return packed.at(which); }
  bool ok = true;
  std::string root;

 private:
  PackedLogos() {
    root = MakeTempDir("logo-packed");
    const fs::path shipped = AVG_CONTENT_DIR;
    const std::map<LogoTemplate, std::string> made = {
        {LogoTemplate::OnlyLogo1, Form(PictureObject(1, "#FFFFFFFF") + "," + MaskObject())},
        {LogoTemplate::FivePictures,
         Form(PictureObject(1, "#000000FF") + "," + PictureObject(2, "#FFFFFF00") + "," +
              PictureObject(3, "#33669940") + "," + PictureObject(4, "#FFFFFF00") + "," +
              PictureObject(5, "#FFFFFF00") + "," + PictureObject(6, "#FFFFFF00") + "," + MaskObject())},
    };
    for (LogoTemplate which : {LogoTemplate::Sample, LogoTemplate::OnlyLogo1, LogoTemplate::FivePictures}) {
      const fs::path dir = fs::path(root) / std::to_string(static_cast<int>(which));
      const fs::path content = dir / "content";
      for (const char* sub : {"bundles/image/logo", "bundles/ui/uilogo", "movie/usm"}) {
        fs::create_directories(content / sub);
        fs::copy(shipped / sub, content / sub, fs::copy_options::recursive);
      }
      if (made.count(which)) WriteFile(content / "bundles/ui/uilogo/uilogo.template.json", made.at(which));
      fs::create_directories(content / "loose/Scenes");
      for (const char* scene : {"Main.scene.json", "Boot.scene.json"})
        fs::copy_file(shipped / "loose/Scenes" / scene, content / "loose/Scenes" / scene);
      WriteFile(content / "loose/Lua/Init.lua.bytes", "initRan = true\n");
      avgpack::PackOptions options;
      options.contentDir = content.string();
      options.outDir = (dir / "packed").string();
      ok = ok && avgpack::Pack(options).Ok();
      packed[which] = options.outDir;
    }
  }
  std::map<LogoTemplate, std::string> packed;
};

// A fresh persistent folder over one packed folder: either the main scene
// with the logo process opening the logo form, or a bare runtime.
class LogoRuntime : public ::testing::Test {
 protected:
  void UsePacked(LogoTemplate which) {
    ASSERT_TRUE(PackedLogos::Get().ok);
    root = MakeTempDir("logo");
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(PackedLogos::Get().Folder(which));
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
    log = std::make_unique<LogCapture>();
  }

  // The main scene; its first frame enters the logo process, which opens the
  // logo form. Entries into the preload are counted.
  void LoadMain(LogoTemplate which) {
    UsePacked(which);
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    avg::AssetBundleLoader::PreLoadManifest(true);
    ui = avg::GameEntry::UI();
    ASSERT_NE(ui, nullptr);
    fsm = ui->FsmManager();
    process = avg::GameEntry::Process();
    ASSERT_NE(process, nullptr);
    auto* logo = dynamic_cast<avg::ProcessLogo*>(process->GetProcess(T(avg::ENUM_PROCESSTYPE::Logo)));
    ASSERT_NE(logo, nullptr);
    logo->showLogoForm = [] { avg::GameEntry::UI()->ShowUIForms<avg::uilogo>(); };
    auto* preload = dynamic_cast<avg::ProcessPreload*>(process->GetProcess(T(avg::ENUM_PROCESSTYPE::PreLoad)));
    ASSERT_NE(preload, nullptr);
    preload->pickPreloadForm = [this] {
      ++preloadEntries;
      return std::string("uipreload_test");
    };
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
    if (!root.empty()) fs::remove_all(root, ec);
  }

  static int T(avg::ENUM_PROCESSTYPE type) { return static_cast<int>(type); }
  int Current() const { return process->CurrentProcessType(); }
  bool InLogo() const { return Current() == T(avg::ENUM_PROCESSTYPE::Logo); }
  // Steps until `done` holds (at most `maxFrames`); the frames stepped.
  int RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      rt->RunFrames(1);
      ++frames;
    }
    return frames;
  }
  // The logo form while it is registered.
  avg::uilogo* Form() const {
    return fsm ? dynamic_cast<avg::uilogo*>(fsm->GetUIForm(avg::BaseUIForm::KeyOf(typeid(avg::uilogo)))) : nullptr;
  }
  bool Shown() const { return Form() && Form()->transform() && Form()->isActive(); }
  engine::GameObject* Child(const std::string& name) const {
    return Form() && Form()->transform() ? Form()->transform()->Find(name) : nullptr;
  }

  std::string root;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
  avg::UIComponent* ui = nullptr;
  avg::UIFSMManager* fsm = nullptr;
  avg::ProcessComponent* process = nullptr;
  int preloadEntries = 0;
};

}  // namespace logotest
