#pragma once
// The character camera: a camera move aimed at one character, or at one
// cut-in group, named by the count command's "admin" text. It shifts the
// figure (x from its base position, y from its state offset, never lifted
// above what its height allows), scales it and, for a character, tints it.
// The figure's record gets the end values when the move starts (camera
// shifts, size, tint), so a loaded save shows the figure where it ends.
//
// A run whose bit the bank lacks rests at the figure's current value on
// that axis, and the skip modes apply the same end values, so every speed
// mode ends in the same place.
#include <string>

#include "engine/core/Math.h"
#include "src/stage/camera/CameraTween.h"

namespace avg {

enum class ENUM_CHARACAM_TWEENTYPE : std::int32_t { MoveScale = 0, MovePoint = 1 };

class CharaCameraTween : public CameraTween {
 public:
  void Do() override;
  void CameraEnd() override;
  void Refresh() override;
  engine::GameObject* GetTarget() override;

  void SetRoleGroup(std::string_view group) { _charaGroup = std::string(group); }
  void SetRoleTweenType(int /*target*/) {
    _tweentypeX = ENUM_CHARACAM_TWEENTYPE::MoveScale;
    _tweentypeY = ENUM_CHARACAM_TWEENTYPE::MovePoint;
  }

  ENUM_CHARACAM_TWEENTYPE _tweentypeX = ENUM_CHARACAM_TWEENTYPE::MoveScale;
  ENUM_CHARACAM_TWEENTYPE _tweentypeY = ENUM_CHARACAM_TWEENTYPE::MovePoint;
  std::string _charaGroup;
  engine::Vec3 originPosition{0, 0, 0};
  engine::Vec2 originScale{1, 1};
  bool isCutin = false;

 protected:
  void ApplyEnd() override;

 private:
  engine::Vec2 m_endPos{0, 0};
  engine::Vec2 m_endZoom{1, 1};
  engine::Color m_colour{1, 1, 1, 1};
  bool m_moves = false;
};

}  // namespace avg
