#pragma once
// The main scene over a small packed data folder: the two sample forms of
// content/ ("uisamplepage" over the picture bundle "image/bg/common", and
// "uisampledialog"), templates for the other test forms below made here, a
// fresh persistent folder per test, and a log capture. Every test leaves the
// loader pools empty; the fixture checks that once the forms are unloaded.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessLogo.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace formstest {

using testsupport::LogCapture;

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

// Packed once per run: the sample forms of content/ and, for the other test
// forms, a full-size form with one coloured panel in the middle.
inline const testsupport::PackedContent& PackedForms() {
  static const testsupport::PackedContent packed("forms-packed", [] {
    testsupport::ContentToPack what = testsupport::MainSceneContent(
        {"bundles/ui/uisamplepage", "bundles/ui/uisampledialog", "bundles/image/bg/common"});
    for (const std::string key : {"uisamplemasked", "uisampleshared", "uisamplecover", "uisamplestacka",
                                  "uisamplestackb", "uisamplekeep", "uiloading", "uispeedmode"}) {
      const std::string dir = "bundles/ui/" + key;
      what.written.push_back({dir + "/bundle.json", R"({"main": ")" + key + R"("})"});
      what.written.push_back({dir + "/" + key + ".template.json",
                              R"({"name": ")" + key + R"(", "root": {"name": ")" + key +
                                  R"(", "rect": {"sizeDelta": [10, 10]}, "children": [{"name": "Body", "rect": {"sizeDelta": [200, 100]},
                     "components": [{"type": "Image", "fields": {"color": "#336699FF"}}]}]}})"});
    }
    // The framework's mask form (an image "mask") and back-button form (a button "Back").
    what.written.push_back({"bundles/ui/uimask/bundle.json", R"({"main": "uimask"})"});
    what.written.push_back({"bundles/ui/uimask/uimask.template.json", R"({"name": "uimask", "root": {"name": "uimask",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [{"name": "mask",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "fields": {"color": "#000000FF"}}]}]}})"});
    what.written.push_back({"bundles/ui/vquicommonui/bundle.json", R"({"main": "vquicommonui"})"});
    what.written.push_back({"bundles/ui/vquicommonui/vquicommonui.template.json", R"({"name": "vquicommonui",
        "root": {"name": "vquicommonui", "rect": {}, "children": [{"name": "Back", "rect": {"sizeDelta": [120, 60]},
        "components": [{"type": "Image"}, {"type": "Button"}]}]}})"});
    // A template packed by path, for single-asset requests.
    what.written.push_back({"bundles/ui/uirequest/bundle.json", R"({"main": "uirequest", "paths": ["ui/uirequest"]})"});
    what.written.push_back({"bundles/ui/uirequest/uirequest.template.json",
                            R"({"name": "uirequest", "root": {"name": "uirequest", "rect": {}}})"});
    return what;
  }());
  return packed;
}

class FormsTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedForms().ok);
    testsupport::GameSceneOptions options;
    options.checkPoolsEmpty = true;
    SetUpGameScene("forms", PackedForms().packed, std::move(options));
  }

  // Opens a form and steps until it is shown (a form that never shows fails
  // the test); `frames`, when given, receives the frames it took.
  template <typename T>
  void Open(std::any data = {}, int* frames = nullptr) {
    ui->ShowUIForms<T>(std::move(data));
    ASSERT_TRUE(RunUntil([&] { return Form<T>() && Form<T>()->transform() && fsm->IsPause(); }, 200, frames))
        << "the form " << avg::BaseUIForm::KeyOf(typeid(T)) << " did not show";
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
};

}  // namespace formstest
