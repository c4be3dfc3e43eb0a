/*
 * Sits between the settings form and the live GameMenuSetting: it builds a record of one tab from
 * the stored settings and the table's ranges, and writes each change of a control straight back. A
 * volume is stored as a ratio of its item's table maximum, so it is multiplied by that maximum on
 * the way to the form and divided by it on the way back. The constructor fills the range maps
 * through InitData, so the tables have to be registered before this object is built. Changes stay
 * in memory until SaveSettingData, and a confirmed reset ends by showing the remembered tab again.
 */
#include "src/screens/settings/GameSettingSystem.h"

#include <string>
#include <string_view>

#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/screens/settings/UISetting.h"
#include "src/screens/settings/UISettingViewModel.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// The catalogue and item of a row name "<catalogue>_<item>"; none unless it
// is exactly two whole numbers.
std::optional<std::pair<int, int>> SplitName(std::string_view name) {
  // The second find rejects a second underscore: "1_12" gives {1, 12}, while "1_2_3" and "12" give
  // none.
  const std::size_t split = name.find('_');
  if (split == std::string_view::npos || name.find('_', split + 1) != std::string_view::npos) return std::nullopt;
  const std::optional<int> catalogue = ParseNumber<int>(name.substr(0, split));
  const std::optional<int> item = ParseNumber<int>(name.substr(split + 1));
  if (!catalogue || !item) return std::nullopt;
  return std::pair{*catalogue, *item};
}

// The number is also the item part of the row name in the settings table, so a logged item can be
// looked up there.
int ItemNumber(ENUM_VOICESETTING_ITEM item) { return static_cast<int>(item); }

}  // namespace

GameSettingSystem::GameSettingSystem() { InitData(); }

void GameSettingSystem::InitData() {
  // Cleared before the table lookup, so a repeated call keeps no old ranges. Without tables the
  // maps stay empty, and StoreVolume then refuses every volume change.
  _gamesettingdic.clear();
  _voiceMaxSettingDic.clear();
  _voiceMinSettingDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) {
    Log::Error("[GameSettingSystem] No data tables: the settings screen has no ranges");
    return;
  }
  // The stored rows are in id order, the table's own order.
  for (const auto& [id, row] : db->SettingDefaultDB.DataDictionary()) {
    const std::optional<std::pair<int, int>> name = SplitName(row.SecName);
    if (!name) continue;
    // The first number of the name matches ENUM_SETTING_CATALOGUE: "1_3" sets the limits of sound
    // item 3, "0_3" stores the row of game item 3. Rows with another first number are passed over
    // without a log.
    if (name->first == 1) {
      const auto item = static_cast<ENUM_VOICESETTING_ITEM>(name->second);
      _voiceMinSettingDic[item] = row.MinValue;
      _voiceMaxSettingDic[item] = row.MaxValue;
    } else if (name->first == 0) {
      _gamesettingdic[static_cast<ENUM_GAMESETTING_ITEM>(name->second)] = row;
    }
  }
}

// None means that the table has no row, which differs from a maximum of 0: StoreVolume refuses the
// first and stores 0 for the second.
std::optional<int> GameSettingSystem::VoiceMaxValue(ENUM_VOICESETTING_ITEM item) const {
  auto it = _voiceMaxSettingDic.find(item);
  return it == _voiceMaxSettingDic.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<int> GameSettingSystem::VoiceMinValue(ENUM_VOICESETTING_ITEM item) const {
  auto it = _voiceMinSettingDic.find(item);
  return it == _voiceMinSettingDic.end() ? std::nullopt : std::optional<int>(it->second);
}

GameMenuSetting* GameSettingSystem::Settings() {
  // Looked up on each call, because a pointer kept across a reset could refer to settings that
  // have been replaced. Callers must accept null and then leave everything as it is.
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (!data) Log::Error("[GameSettingSystem] No game data: the change is not stored");
  return data ? data->GetgameMenuSetting() : nullptr;
}

void GameSettingSystem::ShowUISetting(ENUM_SETTING_CATALOGUE type) {
  // Remembered before the facade is looked up, so a later reset returns to this tab even if the
  // form could not be shown now.
  _type = type;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[GameSettingSystem] No form facade to show the settings screen");
    return;
  }
  // The form gets a snapshot built now. Its Refresh casts the data back to UISettingViewModel, so
  // the type passed here has to stay the same as the one cast to there.
  ui->ShowUIForms<UISetting>(ConvertSettingDataByUI(type));
}

UISettingViewModel GameSettingSystem::ConvertSettingDataByUI(ENUM_SETTING_CATALOGUE type) const {
  UISettingViewModel view;
  // Set before the early return, so without game data the record still names the right tab and
  // otherwise holds its default values.
  view.SettingCata = type;
  GameMenuSetting* s = Settings();
  if (!s) return view;
  if (type == ENUM_SETTING_CATALOGUE::GameSetting) {
    view.isForce = s->isForce;
    view.isRead = s->isRead;
    view.isPauseByRead = s->isPauseByReadMode;
    view.isPauseByForce = s->isPauseByForceMode;
    view.TalkSpeed = s->TextSpeed;
    view.ReadSpeed = s->ReadModeSpeed;
    view.ForceSpeed = s->ForceModeSpeed;
    view.isPauseByAuto = s->isPauseByAutoMode;
    view.AutoSpeed = s->AutoModeSpeed;
    view.TalkUIAlpha = s->DialogAlpha;
    view.isShowQuickMenu = s->isQuickMenuShow;
    view.isFeelingEffectShow = s->isFeelingEffectShow;
    // A slider whose row is missing keeps the template's range.
    auto range = [this](ENUM_GAMESETTING_ITEM item, std::int32_t& min, std::int32_t& max) {
      auto it = _gamesettingdic.find(item);
      if (it == _gamesettingdic.end()) {
        Log::Error("[GameSettingSystem] The settings table has no row for game item {0}", static_cast<int>(item));
        return;
      }
      min = it->second.MinValue;
      max = it->second.MaxValue;
    };
    range(ENUM_GAMESETTING_ITEM::GameTextSpeed, view.minTalkSpeed, view.maxTalkSpeed);
    range(ENUM_GAMESETTING_ITEM::GameReadModeSpeed, view.minReadSpeed, view.maxReadSpeed);
    range(ENUM_GAMESETTING_ITEM::GameForceModeSpeed, view.minForceSpeed, view.maxForceSpeed);
    range(ENUM_GAMESETTING_ITEM::GameAutoModeSpeed, view.minAutoSpeed, view.maxAutoSpeed);
    range(ENUM_GAMESETTING_ITEM::GameDialogAlpha, view.minTalkUIAlpha, view.maxTalkUIAlpha);
  } else if (type == ENUM_SETTING_CATALOGUE::VoiceSetting) {
    // Walks the stored volumes, not the table rows: an item without a stored volume is absent from
    // the record, and the form leaves its slider alone.
    for (const auto& [item, ratio] : s->VolDic) {
      // The voice switch shares the map with the volumes but is 1 or 0 and has no range. It is
      // copied unscaled before the lookup that would log it as a missing row.
      if (item == ENUM_VOICESETTING_ITEM::VoiceState) {
        view.VolParamDic[item] = ratio;
        continue;
      }
      const std::optional<int> max = VoiceMaxValue(item);
      if (!max) {
        Log::Error("[GameSettingSystem] The settings table has no row for volume item {0}; its slider is left as it is",
                   ItemNumber(item));
        continue;
      }
      if (const std::optional<int> min = VoiceMinValue(item)) view.minVolParamDic[item] = *min;
      view.maxVolParamDic[item] = *max;
      // Scaled to slider units: a ratio of 0.5 with a maximum of 100 becomes 50. StoreVolume does
      // the reverse.
      view.VolParamDic[item] = ratio * static_cast<float>(*max);
    }
  }
  return view;
}

void GameSettingSystem::ResetUISetting() {
  GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>();
  if (!texts) {
    Log::Error("[GameSettingSystem] No confirm dialog to ask before a reset; nothing reset");
    return;
  }
  // The answer arrives through a callback that holds this, so this object must still exist when
  // the dialog is answered.
  texts->ShowCommonUI(ENUM_COMMON_TEXTTYPE::SettingInitialize, {}, nullptr,
                      [this](bool result, const std::any& data) { OnResetUISettingCallback(result, data); });
}

void GameSettingSystem::OnResetUISettingCallback(bool result, const std::any&) {
  if (result) OnResetUISettingConfirmSuccess();
}

void GameSettingSystem::OnResetUISettingConfirmSuccess() {
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) {
    // The reset comes first because NotifyVolumes reads the live settings; in the other order the
    // handlers would be told the old volumes.
    data->ResetGameMenuSetting();
    NotifyVolumes();
  }
  // Builds a new record after the reset, since the one the form holds still has the values from
  // before it.
  ShowUISetting(_type);
}

void GameSettingSystem::NotifyVolumes() const {
  GameMenuSetting* s = Settings();
  if (!s) return;
  for (const auto& [item, ratio] : s->VolDic) {
    switch (item) {
      case ENUM_VOICESETTING_ITEM::BGMVol:
        if (m_onChangeBGMVolValue) m_onChangeBGMVolValue(ratio);
        break;
      case ENUM_VOICESETTING_ITEM::EffectVol:
        if (m_onChangeEffectVolValue) m_onChangeEffectVolValue(ratio);
        break;
      case ENUM_VOICESETTING_ITEM::MovieVol:
        if (m_onChangeMovieVolValue) m_onChangeMovieVolValue(ratio);
        break;
      case ENUM_VOICESETTING_ITEM::VoiceVol:
        if (m_onChangeVoiceVolValue) m_onChangeVoiceVolValue(ratio);
        break;
      // Without its own case the voice switch would reach the default branch and be reported as
      // the volume of an item.
      case ENUM_VOICESETTING_ITEM::VoiceState:
        break;
      default:
        // Items without a handler of their own share this one, which is why it also gets the item.
        if (m_onChangeVolValue) m_onChangeVolValue(item, ratio);
        break;
    }
  }
}

// Both flags are written, so choosing one fast mode always ends the other.
void GameSettingSystem::ChangeGameSpeedRead() {
  if (GameMenuSetting* s = Settings()) {
    s->isForce = false;
    s->isRead = true;
  }
}

void GameSettingSystem::ChangeGameSpeedForce() {
  if (GameMenuSetting* s = Settings()) {
    s->isForce = true;
    s->isRead = false;
  }
}

// Swaps the modes by inverting both flags, which relies on them being opposite: force off and read
// on becomes force on and read off, but two equal flags would stay equal.
void GameSettingSystem::ChangeGameSpeedType() {
  if (GameMenuSetting* s = Settings()) {
    s->isForce = !s->isForce;
    s->isRead = !s->isRead;
  }
}

void GameSettingSystem::ChangeQuickShow(bool state) {
  if (GameMenuSetting* s = Settings()) s->isQuickMenuShow = state;
}
void GameSettingSystem::ChangeFeelingShow(bool state) {
  if (GameMenuSetting* s = Settings()) s->isFeelingEffectShow = state;
}
// Kept in slider units, not as a ratio like the volumes; ConvertSettingDataByUI hands it back
// unscaled. The same goes for the speeds below.
void GameSettingSystem::ChangeDialogAlphaValue(float value) {
  if (GameMenuSetting* s = Settings()) s->DialogAlpha = value;
}
void GameSettingSystem::ChangeTextSpeedValue(float value) {
  if (GameMenuSetting* s = Settings()) s->TextSpeed = value;
}
void GameSettingSystem::ChangeReadModeSpeedValue(float value) {
  if (GameMenuSetting* s = Settings()) s->ReadModeSpeed = value;
}
void GameSettingSystem::ChangeForceModeSpeedValue(float value) {
  if (GameMenuSetting* s = Settings()) s->ForceModeSpeed = value;
}
void GameSettingSystem::ChangeAutoModeSpeedValue(float value) {
  if (GameMenuSetting* s = Settings()) s->AutoModeSpeed = value;
}
void GameSettingSystem::ChangeReadModePauseValue(bool value) {
  if (GameMenuSetting* s = Settings()) s->isPauseByReadMode = value;
}
void GameSettingSystem::ChangeForceModePauseValue(bool value) {
  if (GameMenuSetting* s = Settings()) s->isPauseByForceMode = value;
}
void GameSettingSystem::ChangeAutoModePauseValue(bool value) {
  if (GameMenuSetting* s = Settings()) s->isPauseByAutoMode = value;
}

std::optional<float> GameSettingSystem::StoreVolume(ENUM_VOICESETTING_ITEM item, float value) {
  const std::optional<int> max = VoiceMaxValue(item);
  // Tested before the settings are touched, so an item without a row leaves VolDic unchanged.
  if (!max) {
    Log::Error("[GameSettingSystem] The settings table has no row for volume item {0}; the change is not stored",
               ItemNumber(item));
    return std::nullopt;
  }
  GameMenuSetting* s = Settings();
  if (!s) return std::nullopt;
  float ratio = 0;
  if (*max == 0) {
    // A zero maximum would store an infinite or undefined ratio in the main data.
    Log::Error("[GameSettingSystem] Volume item {0} has the maximum 0 in the settings table; 0 is stored",
               ItemNumber(item));
  } else {
    // With a maximum of 100, a slider value of 30 is stored as 0.3. Nothing is clamped here, so
    // the ratio stays within 0..1 only if the caller keeps to the slider's range.
    ratio = value / static_cast<float>(*max);
  }
  s->VolDic[item] = ratio;
  return ratio;
}

void GameSettingSystem::ChangeBGMVolValue(float value) {
  // No ratio means that nothing was stored, and then the handler is not called either, so
  // listeners do not drift from the stored value.
  std::optional<float> ratio = StoreVolume(ENUM_VOICESETTING_ITEM::BGMVol, value);
  if (ratio && m_onChangeBGMVolValue) m_onChangeBGMVolValue(*ratio);
}
void GameSettingSystem::ChangeEffectVolValue(float value) {
  std::optional<float> ratio = StoreVolume(ENUM_VOICESETTING_ITEM::EffectVol, value);
  if (ratio && m_onChangeEffectVolValue) m_onChangeEffectVolValue(*ratio);
}
void GameSettingSystem::ChangeMovieVolValue(float value) {
  std::optional<float> ratio = StoreVolume(ENUM_VOICESETTING_ITEM::MovieVol, value);
  if (ratio && m_onChangeMovieVolValue) m_onChangeMovieVolValue(*ratio);
}
void GameSettingSystem::ChangeVoiceVolValue(float value) {
  std::optional<float> ratio = StoreVolume(ENUM_VOICESETTING_ITEM::VoiceVol, value);
  if (ratio && m_onChangeVoiceVolValue) m_onChangeVoiceVolValue(*ratio);
}
// For items without a method of their own. Passing BGMVol here, for example, would store it but
// call the per-item handler instead of the music one.
void GameSettingSystem::ChangeVolValue(ENUM_VOICESETTING_ITEM item, float value) {
  std::optional<float> ratio = StoreVolume(item, value);
  if (ratio && m_onChangeVolValue) m_onChangeVolValue(item, *ratio);
}

// Written directly because the switch has no maximum to divide by. No volume handler is called.
void GameSettingSystem::ChangeVolState(bool state) {
  if (GameMenuSetting* s = Settings()) s->VolDic[ENUM_VOICESETTING_ITEM::VoiceState] = state ? 1.0f : 0.0f;
}

void GameSettingSystem::SaveSettingData() {
  // The two steps do not depend on each other: without game data nothing is written, but the form
  // still closes.
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->SaveMainData();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UISetting>();
}

}  // namespace avg
