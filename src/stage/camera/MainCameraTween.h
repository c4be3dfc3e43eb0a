#pragma once
// The main camera: the view of the whole stage, made by moving and scaling
// the back canvas (a pan to the right moves the canvas left, a zoom in
// scales it up). Of a bank it uses the point and the zoom. The placement it
// heads for is written into the stage-state record ("MainCamera") as soon as
// it starts, so a save made while it runs shows its end.
//
// A run whose bit the bank lacks rests where the canvas is on that axis, so
// a pan along one axis (or a zoom of one) leaves the other as it stands, and
// the skip modes reach the same placement.
#include "engine/core/Math.h"
#include "src/stage/camera/CameraTween.h"

namespace avg {

class MainCameraTween : public CameraTween {
 public:
  void Do() override;
  void Refresh() override;
  engine::GameObject* GetTarget() override;

  engine::Vec2 originScale{1, 1};
  engine::Vec3 originPosition{0, 0, 0};
  engine::Vec3 startPosition{0, 0, 0};
  engine::Vec2 targetScale{1, 1};
  engine::Vec3 targetPosition{0, 0, 0};

 protected:
  void ApplyEnd() override;
};

}  // namespace avg
