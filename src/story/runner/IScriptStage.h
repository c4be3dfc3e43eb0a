#pragma once
// What the script command interface (Helper) hands over to the stage: the
// back canvas's picture calls and the character and cut-in managers'
// calls, each of which queues the stage commands itself. The stage sits
// above the story engine, so it fills this in (src/stage StageScriptCalls)
// and the wiring sets it on Helper.
#include <string_view>

#include "engine/core/Math.h"

namespace avg {

class IScriptStage {
 public:
  virtual ~IScriptStage() = default;

  // The back canvas (BackCanvasComponent).
  virtual void BGCreate(std::string_view bgname, float time, std::string_view args) = 0;
  virtual void BGDelete(float time, bool imme, float delaytime) = 0;
  virtual void BGUnlock(std::string_view bgname) = 0;
  virtual void FGCreate(std::string_view fgname, float time) = 0;
  virtual void FGCreate(std::string_view fgname, float time, int layer) = 0;
  virtual void FGDelete(float time) = 0;
  virtual void ItemCreate(std::string_view itemname, int layer, float time) = 0;
  virtual void ItemDelete(float time) = 0;
  // The item manager's shown flag (ItemShow).
  virtual void SetItemShow(bool shown) = 0;

  // The characters (RoleManager).
  virtual void ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                        std::string_view camArgs) = 0;
  virtual void ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view camArgs) = 0;
  virtual void MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float delay) = 0;
  virtual void AlphaRole(std::string_view statename, int alpha, int time) = 0;
  virtual void RemoveRole(std::string_view rolestatename, float to, float speed) = 0;
  virtual void RemoveAllRole(float speed, float delay) = 0;

  // The cut-ins (CutInManager).
  virtual void ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed,
                         std::string_view camargs) = 0;
  virtual void ChangeCutIn(std::string_view cutinname, int layer, std::string_view camargs) = 0;
  virtual void RemoveCutIn(std::string_view cutinname, float speed) = 0;
};

}  // namespace avg
