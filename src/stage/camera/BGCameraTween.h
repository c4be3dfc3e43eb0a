#pragma once
// The background camera: a camera move applied to a background picture
// itself (the current one, or the one shown before). Script coordinates
// (960 by 544) become stage pixels relative to the picture's table
// position; a zoom z makes the picture z times its power-of-two texture
// size; a zoom of -1 mirrors it. The background's record in the stage-state
// record is rewritten when the move starts, so a loaded save shows the
// moved picture.
#include "engine/core/Math.h"
#include "src/stage/camera/CameraTween.h"
#include "src/stage/pictures/BGManager.h"

namespace avg {

class BGCameraTween : public CameraTween {
 public:
  void Do() override;
  void Refresh() override;
  engine::GameObject* GetTarget() override;

  engine::Vec2 originScale{0, 0};
  engine::Vec3 originPosition{0, 0, 0};
  BGCameraShowArgs _bgShowArgs;

 protected:
  void ApplyEnd() override;

 private:
  float m_dx = 0, m_dy = 0, m_fx = 1, m_fy = 1;
};

}  // namespace avg
