#pragma once
// The cut-ins (frame module, nothing per frame).
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "src/core/GameModule.h"
#include "src/stage/CutInShowAction.h"
#include "src/stage/StageActions.h"
#include "src/stage/TweenAction.h"

namespace avg {

class CutInManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
  // Fills the cut-in map from the cut-in table (empty while no table is loaded).
  void InitData() {}
  // Forgets every cut-in and returns its object to the pool (none are shown
  // before the cut-in commands exist).
  void ClearAllCutIn() {}

  // The script's cut-in calls (Helper.CharaAppAll, ChangeEmotionAction and
  // DelectRoleAction with a "c-" name): each queues the cut-in command and
  // its tween. Until the cut-in map exists, every name counts as known and
  // the command texts carry the call's values as they are.
  void ShowCutIn(std::string_view cutinname, engine::Vec3 pos, int layer, float speed, std::string_view /*camargs*/) {
    QueueStageAction<CutInShowAction>(engine::Format("name:{0} x:{1} y:{2} layer:{3}", cutinname, pos.x, pos.y, layer));
    QueueStageAction<TweenAction>(engine::Format("Name:{0} FuncName:11 Alpha:1 Time:{1}", cutinname, speed));
  }
  void ChangeCutIn(std::string_view cutinname, int layer, std::string_view /*camargs*/) {
    QueueStageAction<CutInShowAction>(engine::Format("name:{0} layer:{1}", cutinname, layer));
  }
  void RemoveCutIn(std::string_view cutinname, float speed) {
    if (cutinname.empty()) return;
    QueueStageAction<TweenAction>(engine::Format("Name:{0} FuncName:13 Time:{1}", cutinname, speed));
  }
};

}  // namespace avg
