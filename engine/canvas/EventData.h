#pragma once
// What the event system hands to handlers.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;
class Canvas;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One hit of a raycast; hits come front to back.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vec3 worldPosition;
  Vec2 localPosition;  // in the hit object's local coordinates
  Vec2 screenPosition;
  int sortingOrder = 0;
  int depth = 0;  // draw index within the raycast: higher is in front
  bool overlay = true;
  bool IsValid() const { return gameObject.Alive(); }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  // A handler marks the event used; later handlers may check it.
  void Use() { used_ = true; }
  bool Used() const { return used_; }
  void Reset() { used_ = false; }
  GameObject* selectedObject = nullptr;

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the previous step of this pointer
  Vec2 pressPosition;  // where the press began
  Vec2 scrollDelta;
  bool touch = false;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the hovered object that took the enter
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit at the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the object that takes drags of this press
  std::vector<Ref<GameObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
