#pragma once
// The main scene over the packed sample the build makes, with the start-up
// preload run (tables, common texts), a headless display so taps reach the
// forms, and a fresh persistent folder per test; helpers to play the sample
// to its first line and to open the two menus.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/menu/GameUIMenuSystem.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/screens/menu/UIMenu.h"
#include "src/screens/menu/uiquickmenunew.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UICommon.h"
#include "tests/support/GameSceneFixture.h"

namespace menutest {

class MenuTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    SetUpGameScene("menu", AVG_PACKED_DIR, options);
  }

  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::ProcessComponent* Process() { return avg::GameEntry::Process(); }
  static avg::AVGSpeedModeSystem* Modes() { return Systems()->AVGSpeedModeSystem(); }
  static avg::GameQuickMenuSystem* Quick() { return Systems()->GameQuickMenuSystem(); }
  static avg::UITalk* Window() { return Systems()->TalkSystem()->Window(); }
  static avg::ENUM_MASK_STATE MaskState() { return Systems()->GameMaskSystem()->GetMaskState(); }

  avg::UIMenu* Menu() const { return static_cast<avg::UIMenu*>(fsm->GetUIForm("uimenu")); }
  avg::uiquickmenunew* QuickForm() const { return static_cast<avg::uiquickmenunew*>(fsm->GetUIForm("uiquickmenunew")); }
  bool Shown(const char* key) const {
    avg::BaseUIForm* form = fsm->GetUIForm(key);
    return form && form->transform() && form->isActive() && form->transform()->ActiveInHierarchy();
  }
  bool MenuShown() const { return Shown("uimenu"); }
  bool QuickShown() const { return Shown("uiquickmenunew"); }
  bool DialogShown() const { return Shown("uicommon"); }
  // The dialog's own answer: it closes, then the answer is delivered.
  static void Answer(bool yes) { avg::UICommon::Answer(yes); }
  // Runs `n` frames; true, so it can close a chain of waits.
  bool Frames(int n) {
    rt->RunFrames(n);
    return true;
  }

  // Opens the menu and waits until its show animation has ended.
  [[nodiscard]] bool OpenMenu() {
    if (!Systems()->GameUIMenuSystem()->OpenUIMenu()) return false;
    return RunUntil([&] { return MenuShown() && fsm->IsPause(); }, 300) &&
           RunUntil([&] { return !Menu()->MaskShown(); }, 60) && Frames(2);
  }
  // Opens the quick menu on one side and waits until its buttons take clicks.
  [[nodiscard]] bool OpenQuick(bool left) {
    Quick()->OpenUIQuickMenu(left);
    return RunUntil([&] { return QuickShown() && fsm->IsPause(); }, 300) && Frames(2);
  }
  engine::Button* MenuButton(const char* name) const {
    engine::GameObject* node = Menu() && Menu()->transform() ? Menu()->transform()->FindDeep(name) : nullptr;
    return node ? node->GetComponent<engine::Button>() : nullptr;
  }

  static constexpr const char* kLine1 =
      "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.";
  static constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";
  static bool Showing(const char* line) {
    avg::UITalk* window = Window();
    return window && window->ShownContent() == line;
  }
  static bool InStory() { return Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld); }
  static bool AtTitle() { return Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld); }
  // A tap at a design point counted from the top-left (input counts from the bottom-left).
  static void TapAt(float x, float yFromTop) { engine::Input::InjectTap({x, 720 - yFromTop}); }
  // Waits until `line` is on screen and typed out whole (a tap ends its typing).
  [[nodiscard]] bool WaitForLine(const char* line) {
    if (!RunUntil([&] { return InStory() && Showing(line); }, 900)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) TapAt(640, 360);
    return RunUntil([&] { return !Window()->IsTyping(); }, 60) && Frames(3);
  }
  // From the title, a new game of the sample up to its first line, typed out.
  [[nodiscard]] bool PlayToTheFirstLine() {
    Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
    if (!RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->IsPause(); }, 300)) return false;
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    return WaitForLine(kLine1);
  }
};

}  // namespace menutest
