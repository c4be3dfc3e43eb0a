#pragma once
// The stage's side of the script command interface: Helper's picture,
// character and cut-in calls go to the running game's back canvas,
// character manager and cut-in manager (a call is dropped while the one it
// needs is missing). Holds no state; the wiring sets one on Helper.
#include "src/story/runner/IScriptStage.h"

namespace avg {

class StageScriptCalls : public IScriptStage {
 public:
  void BGCreate(std::string_view bgname, float time, std::string_view args) override;
  void BGDelete(float time, bool imme, float delaytime) override;
  void BGUnlock(std::string_view bgname) override;
  void FGCreate(std::string_view fgname, float time) override;
  void FGCreate(std::string_view fgname, float time, int layer) override;
  void FGDelete(float time) override;
  void ItemCreate(std::string_view itemname, int layer, float time) override;
  void ItemDelete(float time) override;
  void SetItemShow(bool shown) override;

  void ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                std::string_view camArgs) override;
  void ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view camArgs) override;
  void MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float delay) override;
  void AlphaRole(std::string_view statename, int alpha, int time) override;
  void RemoveRole(std::string_view rolestatename, float to, float speed) override;
  void RemoveAllRole(float speed, float delay) override;

  void ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed,
                 std::string_view camargs) override;
  void ChangeCutIn(std::string_view cutinname, int layer, std::string_view camargs) override;
  void RemoveCutIn(std::string_view cutinname, float speed) override;
};

}  // namespace avg
