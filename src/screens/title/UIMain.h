#pragma once
// The title form: an intro behind a full-screen press area (run by the
// animator controller on the root object), then the button list.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
}

namespace avg {

class UIMain : public BaseUIForm {
 public:
  // The title background's picture bundle.
  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    return std::vector<std::string>{"image/title"};
  }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  // Button targets. The start button begins a new game, continue opens
  // the load screen and the extras button the extras hub; the others log
  // that their screen is not available yet.
  void OnStartClick();
  void OnLoadClick();
  void OnSettingClick();
  // Plays its own sound and opens the chapter screen, only while unlocked.
  void OnXingJunLuClick();
  void OnDictionaryClick();
  void OnAppreciationClick();
  void OnQuitClick();
  // Quits without asking; no button is bound to it.
  void OnGameQuit();
  // Does nothing; no button is bound to it.
  void OnFeelingClick() {}

  // The chapter screen's lock state last shown.
  bool isMarchingUnLock = false;

 private:
  // Takes the lock state from a page record with view state 1.
  void Refresh();

  engine::Ref<engine::Button> BtnStart;
  engine::Ref<engine::Button> BtnContinue;
  engine::Ref<engine::Button> BtnXingjunlu;
  engine::Ref<engine::Button> BtnShow;
  engine::Ref<engine::Button> BtnDictionary;
  engine::Ref<engine::Button> BtnSetting;
  engine::Ref<engine::Button> BtnQuit;
};

}  // namespace avg
