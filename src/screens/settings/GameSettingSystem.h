#pragma once
// The settings screen's logic and values. Every change goes into the live
// settings of the main data at once, so the story engine sees it at once;
// the main data file is written only when the screen is left (its return
// button or the back key). The slider ranges come from the settings table;
// a reset restores the defaults the game data built from the same table.
//
// Created in the system manager's second phase, after the tables are read;
// reached as GameRegistry::Get<GameSettingSystem>().
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "src/assets/tables/S_SettingDefault_DB.h"
#include "src/state/ENUM_GAMESETTING_ITEM.h"
#include "src/core/GameRegistry.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"

namespace avg {

class GameMenuSetting;
struct UISettingViewModel;

// The two tabs of the screen.
enum class ENUM_SETTING_CATALOGUE { GameSetting = 0, VoiceSetting = 1 };

class GameSettingSystem {
 public:
  // Builds the ranges from the settings table at once.
  GameSettingSystem();

  // Called with the new volume ratio (0..1) once it is stored.
  using VolumeChangeHandler = std::function<void(float ratio)>;
  // Called with a volume item and its new ratio once it is stored.
  using ItemVolumeChangeHandler = std::function<void(ENUM_VOICESETTING_ITEM item, float ratio)>;

  // The ranges of both tabs from the settings table (rows "<catalogue>_<item>";
  // a later row of the same item replaces an earlier one).
  void InitData();

  // The title's and the in-game menu's way in: the screen on its game tab.
  void Open() { ShowUISetting(ENUM_SETTING_CATALOGUE::GameSetting); }
  // Remembers the tab and shows the form with a fresh record of it.
  void ShowUISetting(ENUM_SETTING_CATALOGUE type);
  // The record the form shows for `type`, from the live settings.
  UISettingViewModel ConvertSettingDataByUI(ENUM_SETTING_CATALOGUE type) const;
  ENUM_SETTING_CATALOGUE CurrentCatalogue() const { return _type; }

  // ---- reset: asks first; yes restores the defaults in memory (no file is
  // written), hands the restored volumes to the volume handlers, so what is
  // heard follows at once, and shows the tab of the last request again.
  void ResetUISetting();
  void OnResetUISettingCallback(bool result, const std::any& data);
  void OnResetUISettingConfirmSuccess();

  // ---- the game tab
  void ChangeGameSpeedRead();
  void ChangeGameSpeedForce();
  void ChangeGameSpeedType();
  void ChangeQuickShow(bool state);
  void ChangeFeelingShow(bool state);
  // Each stores the value unchanged (the form floors the window opacity).
  void ChangeDialogAlphaValue(float value);
  void ChangeTextSpeedValue(float value);
  void ChangeReadModeSpeedValue(float value);
  void ChangeForceModeSpeedValue(float value);
  void ChangeAutoModeSpeedValue(float value);
  // True: the mode ends instead of resuming after an interruption.
  void ChangeReadModePauseValue(bool value);
  void ChangeForceModePauseValue(bool value);
  void ChangeAutoModePauseValue(bool value);

  // ---- the sound tab: each stores value / the item's maximum and then
  // hands that ratio to the item's handler, when one is set. An item the
  // table gives no row is logged and nothing changes; an item whose maximum
  // is 0 stores 0 (logged) rather than dividing by it.
  void ChangeBGMVolValue(float value);
  void ChangeEffectVolValue(float value);
  void ChangeMovieVolValue(float value);
  void ChangeVoiceVolValue(float value);
  void ChangeVolValue(ENUM_VOICESETTING_ITEM item, float value);
  // Voices on (1.0) or off (0.0).
  void ChangeVolState(bool state);

  // Each sets the one handler of its event, replacing any earlier one.
  void SetOnChangeBGMVolValueEvent(VolumeChangeHandler handler) { m_onChangeBGMVolValue = std::move(handler); }
  void SetOnChangeEffectVolValueEvent(VolumeChangeHandler handler) { m_onChangeEffectVolValue = std::move(handler); }
  void SetOnChangeVoiceVolValueEvent(VolumeChangeHandler handler) { m_onChangeVoiceVolValue = std::move(handler); }
  void SetOnChangeMovieVolValueEvent(VolumeChangeHandler handler) { m_onChangeMovieVolValue = std::move(handler); }
  void SetOnChangeVolValueEvent(ItemVolumeChangeHandler handler) { m_onChangeVolValue = std::move(handler); }
  // The handlers called after storing a volume (empty when none is set).
  const VolumeChangeHandler& OnChangeBGMVolValueEvent() const { return m_onChangeBGMVolValue; }
  const VolumeChangeHandler& OnChangeEffectVolValueEvent() const { return m_onChangeEffectVolValue; }
  const VolumeChangeHandler& OnChangeVoiceVolValueEvent() const { return m_onChangeVoiceVolValue; }
  const VolumeChangeHandler& OnChangeMovieVolValueEvent() const { return m_onChangeMovieVolValue; }
  const ItemVolumeChangeHandler& OnChangeVolValueEvent() const { return m_onChangeVolValue; }

  // Leaving: the main data file is written, then the form closes (it stays cached).
  void SaveSettingData();

  // The ranges read by InitData.
  const std::map<ENUM_GAMESETTING_ITEM, S_SettingDefault_DB>& GameSettingRows() const { return _gamesettingdic; }
  std::optional<int> VoiceMaxValue(ENUM_VOICESETTING_ITEM item) const;
  std::optional<int> VoiceMinValue(ENUM_VOICESETTING_ITEM item) const;

 private:
  // The live settings at the moment of the call (a reset replaces them).
  static GameMenuSetting* Settings();
  // Hands every stored volume to its handler (a refresh of the form stores
  // and notifies nothing, so a reset tells the handlers itself).
  void NotifyVolumes() const;
  // Stores value / the item's maximum; the ratio stored, or none when the
  // item has no row.
  std::optional<float> StoreVolume(ENUM_VOICESETTING_ITEM item, float value);

  ENUM_SETTING_CATALOGUE _type = ENUM_SETTING_CATALOGUE::GameSetting;
  std::map<ENUM_GAMESETTING_ITEM, S_SettingDefault_DB> _gamesettingdic;
  std::map<ENUM_VOICESETTING_ITEM, int> _voiceMaxSettingDic;
  std::map<ENUM_VOICESETTING_ITEM, int> _voiceMinSettingDic;
  VolumeChangeHandler m_onChangeBGMVolValue;
  VolumeChangeHandler m_onChangeEffectVolValue;
  VolumeChangeHandler m_onChangeVoiceVolValue;
  VolumeChangeHandler m_onChangeMovieVolValue;
  ItemVolumeChangeHandler m_onChangeVolValue;
};

}  // namespace avg
