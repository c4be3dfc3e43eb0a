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
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/title/UIMain.h"
#include "src/screens/title/UIMainAnimatorController.h"
#include "src/screens/title/UIMainViewData.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace titletest {

namespace fs = std::filesystem;
using testsupport::LogCapture;

// Packed once per run; the shared dialog's form only when the content has one.
inline const testsupport::PackedContent& PackedTitle() {
  static const testsupport::PackedContent packed("title-packed", [] {
    testsupport::ContentToPack what = testsupport::MainSceneContent({"bundles/ui/uimain", "bundles/image/title"});
    what.optionalFolders = {"bundles/ui/uicommon"};
    return what;
  }());
  return packed;
}

class TitleTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedTitle().ok);
    SetUpGameScene("title", PackedTitle().packed);
  }

  avg::MainViewSystem* Views() const { return avg::GameEntry::GameSystem()->MainViewSystem(); }
  avg::UIMain* Title() const { return static_cast<avg::UIMain*>(fsm->GetUIForm("uimain")); }
  // The title as the title process shows it, stepped until its load has ended.
  [[nodiscard]] bool ShowTitle() {
    Views()->ShowUIMain();
    return RunUntil([&] { return Title() && Title()->transform() && Title()->isActive() && fsm->IsPause(); });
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
};

}  // namespace titletest
