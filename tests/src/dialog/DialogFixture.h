#pragma once
// The main scene over a packed data folder holding the shipped dialog and
// popup templates and the shipped common-text table, drawn headless so that
// taps reach the front canvas through its camera; an event system (when the
// scene has none); a fresh persistent folder per test; a log capture.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_CommonText_DB.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UICommon.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "src/ui/UISample.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace dialogtest {

namespace fs = std::filesystem;
using testsupport::LogCapture;

// Packed once per run.
inline const testsupport::PackedContent& PackedDialogs() {
  static const testsupport::PackedContent packed("dialog-packed", [] {
    // The loading forms and the title too: the login's dialog is asked on
    // the start-up road, which cannot run without them.
    std::vector<std::string> folders = {"bundles/ui/uicommon", "bundles/ui/uisample", "bundles/ui/uimain",
                                        "bundles/image/preload", "bundles/image/title"};
    for (const char* form : {"cuve", "fenk", "garv", "jom", "lusk", "qirn", "qox", "tolv", "vyx", "wesp", "wov", "zub"})
      folders.push_back(std::string("bundles/ui/uipreload_") + form);
    testsupport::ContentToPack what = testsupport::MainSceneContent(std::move(folders));
    what.files.push_back("tables/uitextdata.json");
    return what;
  }());
  return packed;
}

// What an answer handler received.
struct Answer {
  bool result;
  std::string data;
  bool dialogShown;  // whether the dialog was still shown during the call
};

class DialogTest : public testsupport::GameSceneTest {
 protected:
  // The dialogs are opened by hand; the login's is asked on the start-up road.
  bool withStartUpRoad = false;
  void SetUp() override {
    ASSERT_TRUE(PackedDialogs().ok);
    testsupport::GameSceneOptions options;
    options.display = true;
    options.initData = false;  // InitWithTexts runs it
    options.startUpRoad = withStartUpRoad;
    options.afterSceneLoad = [] {
      if (!engine::EventSystem::Current()) {
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::StandaloneInputModule>();
      }
    };
    SetUpGameScene("dialog", PackedDialogs().packed, std::move(options));
  }

  // The run-time globals and the systems of the second start-up phase, with
  // the common texts read from `rows` instead of the packed table.
  void InitWithTexts(const std::vector<avg::S_CommonText_DB>& rows) {
    avg::GameEntry::DBManager()->CommonTextDB.AddDataFromList(rows);
    avg::GameEntry::GEInstance()->InitData();
  }
  static avg::S_CommonText_DB Row(std::uint32_t id, std::string text) {
    avg::S_CommonText_DB row;
    row.Id = id;
    row.Text = std::move(text);
    return row;
  }

  avg::GameCommonTextSystem* Texts() const { return avg::GameEntry::GameSystem()->GameCommonTextSystem(); }

  // Steps frames until `done` holds (at most `maxFrames`); whether it holds.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 200, int* frames = nullptr) {
    return testsupport::StepUntil(*rt, done, maxFrames, frames);
  }
  template <typename T>
  T* Form() const {
    return static_cast<T*>(fsm->GetUIForm(avg::BaseUIForm::KeyOf(typeid(T))));
  }
  bool DialogShown() const { return fsm->IsShown("uicommon"); }
  bool SampleShown() const { return fsm->IsShown("uisample"); }
  // Steps until the dialog is shown and its buttons listen.
  [[nodiscard]] bool WaitForDialog(int maxFrames = 200) {
    bool shown = RunUntil([&] { return DialogShown() && fsm->IsPause(); }, maxFrames);
    rt->RunFrames(1);
    return shown;
  }
  std::string DialogText() const {
    avg::UICommon* dialog = Form<avg::UICommon>();
    engine::Text* text = dialog ? dialog->TextContent.Get() : nullptr;
    return text ? text->GetText() : "<no text>";
  }
  // A handler that notes every answer it gets.
  avg::OnCommonUIConfirm Noting(std::vector<Answer>& into) {
    return [this, &into](bool result, const std::any& data) {
      const std::string* text = std::any_cast<std::string>(&data);
      into.push_back({result, text ? *text : "<none>", DialogShown()});
    };
  }

  // Screen points (pixels from the bottom-left of the 1280 x 720 screen) of
  // the dialog's buttons and of a point beside the dialog.
  static constexpr engine::Vec2 kYes{640 - 130, 360 - 90};
  static constexpr engine::Vec2 kNo{640 + 130, 360 - 90};
  static constexpr engine::Vec2 kBeside{80, 80};
  void Tap(engine::Vec2 at) {
    engine::Input::InjectTap(at);
    rt->RunFrames(2);
  }
  void BackKey() {
    engine::Input::InjectKeyPress(engine::KeyCode::Escape);
    rt->RunFrames(3);
  }
};

}  // namespace dialogtest
