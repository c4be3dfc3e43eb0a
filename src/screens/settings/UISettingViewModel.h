#pragma once
// What the settings form shows of one tab; built fresh for every refresh.
// The game-tab fields are filled only for the game tab, the three maps only
// for the sound tab.
#include <cstdint>
#include <map>

#include "src/screens/settings/GameSettingSystem.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"

namespace avg {

struct UISettingViewModel {
  ENUM_SETTING_CATALOGUE SettingCata = ENUM_SETTING_CATALOGUE::GameSetting;
  bool isForce = false;
  bool isRead = false;
  bool isShowQuickMenu = false;
  bool isFeelingEffectShow = false;
  float TalkUIAlpha = 0;
  std::int32_t minTalkUIAlpha = 0;
  std::int32_t maxTalkUIAlpha = 0;
  float TalkSpeed = 0;
  std::int32_t minTalkSpeed = 0;
  std::int32_t maxTalkSpeed = 0;
  float ReadSpeed = 0;
  std::int32_t minReadSpeed = 0;
  std::int32_t maxReadSpeed = 0;
  bool isPauseByRead = false;
  float ForceSpeed = 0;
  std::int32_t minForceSpeed = 0;
  std::int32_t maxForceSpeed = 0;
  bool isPauseByForce = false;
  float AutoSpeed = 0;
  std::int32_t minAutoSpeed = 0;
  std::int32_t maxAutoSpeed = 0;
  bool isPauseByAuto = false;
  // The value each sound control shows (a volume as ratio times its
  // maximum; VoiceState as stored), and the slider ranges.
  std::map<ENUM_VOICESETTING_ITEM, float> VolParamDic;
  std::map<ENUM_VOICESETTING_ITEM, std::int32_t> minVolParamDic;
  std::map<ENUM_VOICESETTING_ITEM, std::int32_t> maxVolParamDic;
};

}  // namespace avg
