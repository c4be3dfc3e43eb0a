#include "src/state/GameMenuSetting.h"

#include "src/core/Log.h"

namespace avg {

bool GameMenuSetting::VoiceState() const {
  auto it = VolDic.find(ENUM_VOICESETTING_ITEM::VoiceState);
  return it != VolDic.end() && it->second != 0;
}

GameMenuSetting GameMenuSetting::DeepCopy() const {
  GameMenuSetting copy;
  copy.isForce = isForce;
  copy.isRead = isRead;
  copy.DialogAlpha = DialogAlpha;
  copy.TextSpeed = TextSpeed;
  copy.ReadModeSpeed = ReadModeSpeed;
  copy.isPauseByReadMode = isPauseByReadMode;
  copy.ForceModeSpeed = ForceModeSpeed;
  copy.isPauseByForceMode = isPauseByForceMode;
  copy.AutoModeSpeed = AutoModeSpeed;
  copy.isPauseByAutoMode = isPauseByAutoMode;
  copy.isQuickMenuShow = isQuickMenuShow;
  copy.isFeelingEffectShow = isFeelingEffectShow;
  copy.VolDic = VolDic;
  return copy;
}

float GameMenuSetting::GetVolume(ENUM_VOICESETTING_ITEM item) const {
  auto it = VolDic.find(item);
  if (it != VolDic.end()) return it->second;
  if (m_reportedMissing.insert(item).second)
    Log::Error("Volume item {0} is missing from the settings; using 1", static_cast<int>(item));
  return 1.0f;
}

}  // namespace avg
