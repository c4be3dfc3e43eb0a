#pragma once
// Pans its object in its own plane from the drag recognizer on the same
// object ("OnDrag" messages): the object moves opposite to the finger,
// eases towards where the drags put it and stays inside a move area (an
// axis whose two bounds are equal is not limited).
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Gestures.h"

namespace avg {

class TBMoveXY : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDrag(engine::DragGesture gesture);

  void TeleportTo(engine::Vec3 worldPos);
  void FlyTo(engine::Vec3 worldPos);
  engine::Vec3 ConstrainToMoveArea(engine::Vec3 p) const;
  engine::Vec3 IdealPos() const { return idealPos; }

  float sensitivity = 3;
  float smoothSpeed = 10;
  float moveAreaXMax = 1000;
  float moveAreaXMin = -1000;
  float moveAreaYMax = 2000;
  float moveAreaYMin = -500;
  // Raised with the move applied by each drag step.
  std::function<void(TBMoveXY&, engine::Vec3)> OnMoveXY;

  // Registers the "OnDrag" message (once per program).
  static void RegisterMessages();

 private:
  engine::Vec3 ConstrainToPanningPlane(engine::Vec3 world) const;

  engine::Vec3 idealPos;
  std::optional<engine::DragGesture> dragGesture;
};

}  // namespace avg
