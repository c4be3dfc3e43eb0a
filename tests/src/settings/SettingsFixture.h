#pragma once
// The main scene over the packed sample (forms, tables, common texts), with
// the start-up preload run so the settings table is read, a headless display
// so taps reach the form, headless audio so volume changes reach the mixer,
// and a fresh persistent folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/settings/UISetting.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/ui/GameCommonTextSystem.h"
#include "tests/support/GameSceneFixture.h"

namespace settingstest {

using avg::ENUM_SETTING_CATALOGUE;
using avg::ENUM_VOICESETTING_ITEM;

class SettingsTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.audio = true;
    options.startUpPreload = true;
    SetUpGameScene("settings", AVG_PACKED_DIR, options);
  }

  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::GameSettingSystem* Screen() { return Systems()->GameSettingSystem(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::GameMenuSetting* Live() { return Data()->GetgameMenuSetting(); }
  avg::UISetting* Form() const { return static_cast<avg::UISetting*>(fsm->GetUIForm("uisetting")); }
  bool FormShown() const { return Form() && Form()->transform() && Form()->isActive(); }

  // Opens the screen on `tab` and waits until its load has ended.
  [[nodiscard]] bool Open(ENUM_SETTING_CATALOGUE tab = ENUM_SETTING_CATALOGUE::GameSetting) {
    Screen()->ShowUISetting(tab);
    return RunUntil([&] { return FormShown() && fsm->IsPause(); }, 300) && RunUntil([] { return true; }, 2);
  }
  bool Visible(const char* path) const {
    engine::GameObject* o = Form() && Form()->transform() ? Form()->transform()->Find(path) : nullptr;
    return o && o->ActiveInHierarchy();
  }
  // A tap at a design position counted from the top-left (the input counts
  // from the bottom-left), then two frames for it to land.
  void TapAt(float x, float yFromTop) {
    engine::Input::InjectTap({x, 720 - yFromTop});
    rt->RunFrames(2);
  }
  // Design positions of the form's controls (from its template's layout).
  static constexpr float kHeaderY = 48;
  static constexpr float kGameTabX = 365, kSoundTabX = 567, kHelpX = 800, kResetX = 962, kReturnX = 1150;
  // Game-tab row `i`: its centre line, and the centres of its two check boxes.
  static constexpr float RowY(int i) { return 146 + 52.0f * i; }
  static constexpr float kFirstBoxX = 679, kSecondBoxX = 969;
  bool DialogShown() const {
    avg::BaseUIForm* dialog = fsm->GetUIForm("uicommon");
    return dialog && dialog->transform() && dialog->isActive();
  }
  static void Answer(bool yes) { Systems()->GameCommonTextSystem()->OnCommonUIConfirmCallback(yes); }

  std::string MainDataPath() const { return persistent + "/bytefiles/android/maindata.bytes"; }
  // The main data file as it is on the disk once every pending write landed.
  std::vector<char> MainDataBytes() const {
    EXPECT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
    std::ifstream in(MainDataPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace settingstest
