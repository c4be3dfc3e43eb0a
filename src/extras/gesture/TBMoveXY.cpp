/*
 * Stores the latest drag gesture from the message handler and consumes it in Update, which shifts
 * an ideal position, clamps it to the move area and brings the object's local position to it.
 * FlyTo sets only the ideal position and leaves the travel to Update, while TeleportTo sets both.
 */
#include "src/extras/gesture/TBMoveXY.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

void TBMoveXY::RegisterMessages() {
  static const bool registered =
      (engine::Messages::Register<TBMoveXY, engine::DragGesture>("OnDrag", &TBMoveXY::OnDrag), true);
  (void)registered;
}

void TBMoveXY::Start() {
  RegisterMessages();
  idealPos = Owner().LocalPosition();
  if (!Owner().GetComponent<engine::DragRecognizer>()) {
    Log::Warning("No drag recognizer found on {0}. Disabling TBMoveXY.", Owner().Name());
    SetEnabled(false);
  }
}

void TBMoveXY::OnDrag(engine::DragGesture gesture) {
  if (gesture.state == engine::GestureState::Ended) dragGesture.reset();
  else dragGesture = gesture;
}

void TBMoveXY::Update() {
  if (dragGesture && (dragGesture->deltaMove.x != 0 || dragGesture->deltaMove.y != 0)) {
    // At sensitivity 3, a drag of 2 to the right gives a move of 6, and the ideal x drops by 6.
    const engine::Vec3 move{sensitivity * dragGesture->deltaMove.x, sensitivity * dragGesture->deltaMove.y, 0};
    idealPos = idealPos - move;
    // One step is applied once.
    dragGesture->deltaMove = {};
    if (OnMoveXY) OnMoveXY(*this, move);
  }
  idealPos = ConstrainToMoveArea(idealPos);
  if (smoothSpeed > 0) {
    // At the default speed a 0.02 second frame covers 0.2 of the remaining distance; the cap of 1
    // stops a long frame from overshooting.
    const float t = std::clamp(engine::Time::DeltaTime() * smoothSpeed, 0.0f, 1.0f);
    const engine::Vec3 p = Owner().LocalPosition();
    Owner().SetLocalPosition(p + (idealPos - p) * t);
  } else {
    Owner().SetLocalPosition(idealPos);
  }
}

engine::Vec3 TBMoveXY::ConstrainToMoveArea(engine::Vec3 p) const {
  // The bounds are sorted first because std::clamp needs its low bound not to exceed its high one.
  if (moveAreaXMin != moveAreaXMax) p.x = std::clamp(p.x, std::min(moveAreaXMin, moveAreaXMax), std::max(moveAreaXMin, moveAreaXMax));
  if (moveAreaYMin != moveAreaYMax) p.y = std::clamp(p.y, std::min(moveAreaYMin, moveAreaYMax), std::max(moveAreaYMin, moveAreaYMax));
  return p;
}

engine::Vec3 TBMoveXY::ConstrainToPanningPlane(engine::Vec3 world) const {
  engine::GameObject* parent = Owner().Parent();
  // Without a parent, world and local coordinates are the same.
  engine::Vec3 local = parent ? parent->WorldMatrix().Inverse().Apply(world) : world;
  local.z = 0;
  return local;
}

void TBMoveXY::TeleportTo(engine::Vec3 worldPos) {
  idealPos = ConstrainToPanningPlane(worldPos);
  Owner().SetLocalPosition(idealPos);
}

void TBMoveXY::FlyTo(engine::Vec3 worldPos) { idealPos = ConstrainToPanningPlane(worldPos); }

}  // namespace avg
