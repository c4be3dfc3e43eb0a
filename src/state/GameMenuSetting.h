#pragma once
// The player's settings: skip kind, talk-window opacity, typing speed, the
// advance-mode speeds and pause switches, the quick-menu and affection-effect
// switches, and one volume per volume item.
#include <map>
#include <set>

#include "src/state/ENUM_VOICESETTING_ITEM.h"

namespace avg {

class GameMenuSetting {
 public:
  bool isForce = false;
  bool isRead = false;
  float DialogAlpha = 0;
  float TextSpeed = 0;
  float ReadModeSpeed = 0;
  bool isPauseByReadMode = false;
  float ForceModeSpeed = 0;
  bool isPauseByForceMode = false;
  float AutoModeSpeed = 0;
  bool isPauseByAutoMode = false;
  bool isQuickMenuShow = false;
  bool isFeelingEffectShow = false;
  std::map<ENUM_VOICESETTING_ITEM, float> VolDic;

  // The volume of `item`. A record from an older version or built from a
  // short settings table may lack items: those read as full volume (1.0),
  // logged once per item, instead of failing the lookup.
  float GetVolume(ENUM_VOICESETTING_ITEM item) const;

 private:
  mutable std::set<ENUM_VOICESETTING_ITEM> m_reportedMissing;
};

}  // namespace avg
