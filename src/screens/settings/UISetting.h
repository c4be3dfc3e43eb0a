#pragma once
// The settings form (Menu layer): a game tab and a sound tab, each a scroll
// view of rows, and a help panel. It shows the record its system hands it
// and forwards every click and slider move to the system, fetched at the
// moment of the event. While a refresh sets the sliders' ranges and values
// the change handlers stand still, so a refresh never writes a setting: a
// range that moves a slider's value fires its change event, and a stale
// value would otherwise be stored.
#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "src/screens/settings/UISettingButton.h"
#include "src/screens/settings/UISettingCheckBox.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Slider;
}  // namespace engine

namespace avg {

struct UISettingViewModel;

class UISetting : public BaseUIForm {
 public:
  // The character codes of the 28 voice sliders in item order (GarvVol 6 on).
  static constexpr std::array<std::string_view, 28> kRoleCodes{
      "garv", "zub",  "vyx", "lusk", "fenk",  "cuve", "jom",  "tolv", "wov",  "qox",
      "wesp", "qirn", "kyv", "jex",  "trelk", "vub",  "quf",  "blorn", "yelt", "wuzz",
      "wib",  "jurn", "grelp", "vesk", "rusp", "zoln", "yosp", "frib"};

  // HideOther at the title (the title hides under it), Normal in a story.
  UIFormShowMode GetFormShowMode() const override;
  void Collect() override;
  void Display() override;
  void Hiding() override;
  void Redisplay() override;

  // Fills the controls from `view`.
  void RefreshView(const UISettingViewModel& view);

  // ---- click and slider handlers (each reaches the system at once)
  void OnGameSettingClick();
  void OnSoundSettingClick();
  void OnSettingReadClick();
  void OnSettingForceClick();
  void OnSettingQuickonClick();
  void OnSettingQuickoffClick();
  void OnSettingFeelingEffectOnClick();
  void OnSettingFeelingEffectOffClick();
  void OnSettingReadOnClick();
  void OnSettingReadOffClick();
  void OnSettingForceOnClick();
  void OnSettingForceOffClick();
  void OnSettingAutoOnClick();
  void OnSettingAutoOffClick();
  void OnSettingVoiceOn();
  void OnSettingVoiceOff();
  void OnHelpSettingClick();
  void OnHelpMaskClick();
  void OnSettingDialogAlphaChangeValue(float value);
  void OnSettingTextSpeedChangeValue(float value);
  void OnSettingReadModeSpeedChangeValue(float value);
  void OnSettingForceModeSpeedChangeValue(float value);
  void OnSettingAutoModeSpeedChangeValue(float value);
  void OnSettingBGMChangeValue(float value);
  void OnSettingEffectChangeValue(float value);
  void OnSettingMovieVolChangeValue(float value);
  void OnSettingVoiceChangeValue(float value);
  void OnSettingRoleVoiceChangeValue(ENUM_VOICESETTING_ITEM key, float value);

  // The slider of a sound item, or null.
  engine::Slider* SoundSlider(ENUM_VOICESETTING_ITEM item) const;

  engine::Ref<engine::ScrollRect> _gamesettingScrollRect;
  std::unique_ptr<UISettingButton> btnGameSetting;
  std::unique_ptr<UISettingCheckBox> settingYidu;
  std::unique_ptr<UISettingCheckBox> settingQiangzhi;
  std::unique_ptr<UISettingCheckBox> settingQuickon;
  std::unique_ptr<UISettingCheckBox> settingQuickoff;
  engine::Ref<engine::Slider> sliderDuihuachuangkou;
  engine::Ref<engine::Slider> sliderWenzisudu;
  std::unique_ptr<UISettingCheckBox> settingFeelon;
  std::unique_ptr<UISettingCheckBox> settingFeeloff;
  engine::Ref<engine::Slider> sliderYidukuaijinsudu;
  std::unique_ptr<UISettingCheckBox> settingYiduon;
  std::unique_ptr<UISettingCheckBox> settingYiduoff;
  engine::Ref<engine::Slider> sliderQiangzhikuaijinsudu;
  std::unique_ptr<UISettingCheckBox> settingQiangzhion;
  std::unique_ptr<UISettingCheckBox> settingQiangzhioff;
  engine::Ref<engine::Slider> sliderZidongsudu;
  std::unique_ptr<UISettingCheckBox> settingZidongon;
  std::unique_ptr<UISettingCheckBox> settingZidongoff;
  engine::Ref<engine::ScrollRect> _soundsettingScrollRect;
  std::unique_ptr<UISettingButton> btnSoundSetting;
  engine::Ref<engine::Slider> sliderBGM;
  engine::Ref<engine::Slider> sliderSound;
  engine::Ref<engine::Slider> sliderMovie;
  engine::Ref<engine::Slider> sliderVoice;
  std::unique_ptr<UISettingCheckBox> settingAllon;
  std::unique_ptr<UISettingCheckBox> settingAlloff;
  // The 28 character sliders in code order, then the one for other speakers.
  std::array<engine::Ref<engine::Slider>, 28> sliderSoundRoles;
  engine::Ref<engine::Slider> sliderSoundother;
  std::map<ENUM_VOICESETTING_ITEM, engine::Ref<engine::Slider>> _sliderDic;
  UISettingCheckBoxGroup* settingRoleState = nullptr;
  engine::Ref<engine::Button> btnHelperSetting;
  engine::Ref<engine::Button> btnReset;
  engine::Ref<engine::Button> btnReturn;
  engine::Ref<engine::GameObject> transfGameSetting;
  engine::Ref<engine::GameObject> transfSoundSetting;
  engine::Ref<engine::GameObject> transfHelperSetting;
  engine::Ref<engine::Button> btnHelperImg;

 private:
  void Refresh();
  void RefreshGameTab(const UISettingViewModel& view);
  void RefreshSoundTab(const UISettingViewModel& view);

  // The tab button group and the seven check-box groups.
  std::unique_ptr<UISettingButtonGroup> m_tabGroup;
  std::vector<std::unique_ptr<UISettingCheckBoxGroup>> m_checkGroups;
  // Set while a refresh fills the controls: the change handlers then store nothing.
  bool m_refreshing = false;
};

}  // namespace avg
