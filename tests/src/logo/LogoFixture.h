#pragma once
// Packed data folders for the logo tests: each holds the main scene, the
// logo pictures, the sample opening movie and one version of the logo form's
// template: the shipped one, one with only "logo1", and one with five
// coloured pictures. A test picks a folder and runs the main scene over it,
// with the logo process connected to the logo form.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessLogo.h"
#include "src/frame/processes/ProcessPreload.h"
#include "src/screens/logo/uilogo.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace logotest {

namespace fs = std::filesystem;
using testsupport::LogCapture;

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
inline const testsupport::PackedContent& PackedLogo(LogoTemplate which) {
  auto content = [](LogoTemplate which) {
    testsupport::ContentToPack what =
        testsupport::MainSceneContent({"bundles/image/logo", "bundles/ui/uilogo", "movie/usm"});
    what.files.push_back("loose/Scenes/Boot.scene.json");
    const char* form = "bundles/ui/uilogo/uilogo.template.json";
    if (which == LogoTemplate::OnlyLogo1)
      what.written.push_back({form, Form(PictureObject(1, "#FFFFFFFF") + "," + MaskObject())});
    if (which == LogoTemplate::FivePictures)
      what.written.push_back({form, Form(PictureObject(1, "#000000FF") + "," + PictureObject(2, "#FFFFFF00") + "," +
                                         PictureObject(3, "#33669940") + "," + PictureObject(4, "#FFFFFF00") + "," +
                                         PictureObject(5, "#FFFFFF00") + "," + PictureObject(6, "#FFFFFF00") + "," +
                                         MaskObject())});
    return what;
  };
  static const testsupport::PackedContent sample("logo-packed", content(LogoTemplate::Sample));
  static const testsupport::PackedContent onlyLogo1("logo-packed", content(LogoTemplate::OnlyLogo1));
  static const testsupport::PackedContent fivePictures("logo-packed", content(LogoTemplate::FivePictures));
  switch (which) {
    case LogoTemplate::OnlyLogo1: return onlyLogo1;
    case LogoTemplate::FivePictures: return fivePictures;
    case LogoTemplate::Sample: break;
  }
  return sample;
}

// A fresh persistent folder over one packed folder: either the main scene
// with the logo process opening the logo form, or a bare runtime.
class LogoRuntime : public testsupport::GameSceneTest {
 protected:
  void UsePacked(LogoTemplate which) {
    ASSERT_TRUE(PackedLogo(which).ok);
    ASSERT_NO_FATAL_FAILURE(MakeFolders("logo"));
    testsupport::GameSceneOptions options;
    options.initData = false;
    options.startUpRoad = true;  // the logo process opens the logo form
    StartRuntime(PackedLogo(which).packed, std::move(options));
    CaptureLog();
  }

  // The main scene; its first frame enters the logo process, which opens the
  // logo form. Entries into the preload are counted.
  void LoadMain(LogoTemplate which) {
    ASSERT_NO_FATAL_FAILURE(UsePacked(which));
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    process = avg::GameEntry::Process();
    ASSERT_NE(process, nullptr);
    ASSERT_NE(process->GetProcess(T(avg::ENUM_PROCESSTYPE::Logo)), nullptr);
  }

  static int T(avg::ENUM_PROCESSTYPE type) { return static_cast<int>(type); }
  int Current() const { return process->CurrentProcessType(); }
  bool InLogo() const { return Current() == T(avg::ENUM_PROCESSTYPE::Logo); }
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 600, int* frames = nullptr) {
    return GameSceneTest::RunUntil(done, maxFrames, frames);
  }
  // The logo form while it is registered.
  avg::uilogo* Form() const {
    return fsm ? dynamic_cast<avg::uilogo*>(fsm->GetUIForm(avg::BaseUIForm::KeyOf(typeid(avg::uilogo)))) : nullptr;
  }
  bool Shown() const { return Form() && Form()->transform() && Form()->isActive(); }
  engine::GameObject* Child(const std::string& name) const {
    return Form() && Form()->transform() ? Form()->transform()->Find(name) : nullptr;
  }

  avg::ProcessComponent* process = nullptr;
  // Entries into the preload, as the process manager logs them.
  int PreloadEntries() const { return log->Count("Process 2 entered"); }
};

}  // namespace logotest
