#pragma once
// The player's settings: skip kind, talk-window opacity, typing speed, the
// advance-mode speeds and pause switches, the quick-menu and affection-effect
// switches, and one volume per volume item.
//
// The scalar fields are plain members: the settings screen writes them
// directly and everybody else reads them. The field order is the order of
// the settings record in the main data file.
#include <map>
#include <set>

#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataBinary.h"

namespace avg {

class GameMenuSetting {
 public:
  bool isForce = false;  // skipping passes over all text
  bool isRead = false;   // skipping passes over read text only
  float DialogAlpha = 0;  // talk-window background opacity, in percent
  // Divisor of a line's length giving its typing time in seconds; never
  // below 1 (0 would type forever), even in a record no table filled.
  float TextSpeed = 1;
  float ReadModeSpeed = 0;
  bool isPauseByReadMode = false;
  float ForceModeSpeed = 0;
  bool isPauseByForceMode = false;
  float AutoModeSpeed = 0;
  bool isPauseByAutoMode = false;
  bool isQuickMenuShow = false;
  bool isFeelingEffectShow = false;
  // Volumes as fractions of their maximum; the VoiceState entry is 1 for
  // voices on and 0 for off.
  std::map<ENUM_VOICESETTING_ITEM, float> VolDic;

  // Voices on: the VoiceState entry is present and not 0.
  bool VoiceState() const;

  // A new record with the same values. The once-per-item reports of
  // GetVolume are not carried over: they belong to the record that logged.
  GameMenuSetting DeepCopy() const;

  // The volume of `item`. A record from an older version or built from a
  // short settings table may lack items: those read as full volume (1.0),
  // logged once per item, instead of failing the lookup.
  float GetVolume(ENUM_VOICESETTING_ITEM item) const;

  // The volume items the stored record holds, 1 (BGMVol) to 34 (OtherVol).
  static constexpr int kStoredVolumeCount = 34;
  // The stored record: the 12 scalars in field order, then one float per
  // volume item 1 to 34 with no count and no keys. An item the table lacks
  // is written as full volume, so the record is always whole.
  void Write(GameDataWriter& writer) const;
  // Replaces every field; VolDic becomes the 34 stored items. A typing
  // speed below 1 is raised to 1 (throws GameDataReadError on short data).
  void Read(GameDataReader& reader);
  // A typing speed below 1 would type a line for ages, or forever at 0.
  static float ClampTextSpeed(float speed) { return speed >= 1.0f ? speed : 1.0f; }

 private:
  mutable std::set<ENUM_VOICESETTING_ITEM> m_reportedMissing;
};

}  // namespace avg
