#pragma once
// The characters on stage (frame module, nothing per frame).
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "src/core/GameModule.h"
#include "src/stage/RoleDelAllAction.h"
#include "src/stage/ShowRoleExtAction.h"
#include "src/stage/StageActions.h"
#include "src/stage/TweenAction.h"

namespace avg {

class RoleManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
  // Fills the emotion map from the role-emotion table (empty while no table is loaded).
  void InitEmotionData() {}
  // Releases every shown character and returns its object to the pool
  // (none are shown before the character commands exist).
  void ClearAllRole() {}

  // The script's character calls (Helper.CharaAppAll, ChangeEmotionAction,
  // MoveRoleAction, AlphaRoleAction, DelectRoleAction, DelectAllRoleAction):
  // each queues the character command and its tween. Until the character
  // tables and state records exist, every state name counts as known and
  // the command texts carry the call's values as they are.
  void ShowRole(std::string_view rolestatename, engine::Vec3 pos, int layer, float from, float speed,
                std::string_view /*camArgs*/) {
    QueueStageAction<ShowRoleExtAction>(
        engine::Format("name:{0} x:{1} y:{2} layer:{3} from:{4}", rolestatename, pos.x, pos.y, layer, from));
    QueueStageAction<TweenAction>(engine::Format("Name:{0} FuncName:1 Alpha:1 Time:{1}", rolestatename, speed));
  }
  void ChangeRoleEmotion(std::string_view rolestatename, int layer, std::string_view /*camArgs*/) {
    QueueStageAction<ShowRoleExtAction>(engine::Format("name:{0} layer:{1}", rolestatename, layer));
  }
  void MoveRole(std::string_view statename, engine::Vec3 pos, float speed, float delay) {
    if (statename.empty()) return;
    QueueStageAction<TweenAction>(engine::Format("Name:{0} FuncName:0 X:{1} Y:{2} Time:{3} DelayTime:{4}", statename,
                                                 pos.x, pos.y, speed, delay));
  }
  void AlphaRole(std::string_view statename, int alpha, int time) {
    if (statename.empty()) return;
    QueueStageAction<TweenAction>(
        engine::Format("Name:{0} FuncName:1 Alpha:{1} Time:{2}", statename, alpha / 255.0f, time));
  }
  void RemoveRole(std::string_view rolestatename, float to, float speed) {
    if (rolestatename.empty()) return;
    QueueStageAction<TweenAction>(engine::Format("Name:{0} FuncName:2 X:{1} Time:{2}", rolestatename, to, speed));
  }
  // Straight into the task list: the removal reports to no batch.
  void RemoveAllRole(float speed, float /*delay*/) {
    if (AVGModule* module = AVGModule::Current())
      module->AddActionByTrim(std::make_unique<RoleDelAllAction>(engine::Format("Time:{0}", speed), true));
  }
};

}  // namespace avg
