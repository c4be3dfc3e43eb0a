/*
 * Looks up, copies and stores the player's settings: single fields and a map of volumes by item.
 * Write and Read go through the same fields in the same order with nothing in the data to mark
 * them, so the two must change together. Typing speed is clamped on both ways.
 */
#include "src/state/GameMenuSetting.h"

#include "src/core/Log.h"

namespace avg {

bool GameMenuSetting::VoiceState() const {
  auto it = VolDic.find(ENUM_VOICESETTING_ITEM::VoiceState);
  return it != VolDic.end() && it->second != 0;
}

// m_reportedMissing is not copied, so the copy logs a missing volume anew. A field added to the
// class has to be added here as well, or the copy keeps its default.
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
  // insert reports true only for an item not yet in the set, so repeated queries log one line
  // until Read clears the set.
  if (m_reportedMissing.insert(item).second)
    Log::Error("Volume item {0} is missing from the settings; using 1", static_cast<int>(item));
  return 1.0f;
}

void GameMenuSetting::Write(GameDataWriter& w) const {
  w.WriteBool(isForce);
  w.WriteBool(isRead);
  w.WriteFloat(DialogAlpha);
  w.WriteFloat(ClampTextSpeed(TextSpeed));
  w.WriteFloat(ReadModeSpeed);
  w.WriteBool(isPauseByReadMode);
  w.WriteFloat(ForceModeSpeed);
  w.WriteBool(isPauseByForceMode);
  w.WriteFloat(AutoModeSpeed);
  w.WriteBool(isPauseByAutoMode);
  w.WriteBool(isQuickMenuShow);
  w.WriteBool(isFeelingEffectShow);
  // No count or item number is stored, so an absent item must still fill its place, with 1.
  for (int item = 1; item <= kStoredVolumeCount; ++item) {
    auto it = VolDic.find(static_cast<ENUM_VOICESETTING_ITEM>(item));
    w.WriteFloat(it != VolDic.end() ? it->second : 1.0f);
  }
}

void GameMenuSetting::Read(GameDataReader& r) {
  isForce = r.ReadBool();
  isRead = r.ReadBool();
  DialogAlpha = r.ReadFloat();
  TextSpeed = ClampTextSpeed(r.ReadFloat());
  ReadModeSpeed = r.ReadFloat();
  isPauseByReadMode = r.ReadBool();
  ForceModeSpeed = r.ReadFloat();
  isPauseByForceMode = r.ReadBool();
  AutoModeSpeed = r.ReadFloat();
  isPauseByAutoMode = r.ReadBool();
  isQuickMenuShow = r.ReadBool();
  isFeelingEffectShow = r.ReadBool();
  // Collected apart so that a failure in the volumes leaves VolDic whole, though the fields above
  // are already overwritten. Items come in rising order, which makes the end the right hint.
  std::map<ENUM_VOICESETTING_ITEM, float> volumes;
  for (int item = 1; item <= kStoredVolumeCount; ++item)
    volumes.emplace_hint(volumes.end(), static_cast<ENUM_VOICESETTING_ITEM>(item), r.ReadFloat());
  VolDic = std::move(volumes);
  m_reportedMissing.clear();
}

}  // namespace avg
