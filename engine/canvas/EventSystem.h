#pragma once
// The event system: raycasts the canvases under a screen point and turns the
// frame's pointer stream (engine::Input) into enter, exit, down, up, click,
// drag and scroll calls on components.
//
// One EventSystem is current (the last enabled). It does its work in the
// Input phase of each frame, after engine::Input has taken the frame's
// events, through the StandaloneInputModule on its object; without an
// enabled module it raycasts on request but delivers nothing.
//
// The list behind Current() ends with the run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in EventSystem.cpp) empties it, so
// the next run has no current event system until one is enabled there. What
// the raycast learns about component classes (which are canvas components)
// belongs to the program and stays.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/canvas/EventData.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"

namespace engine {

class Runtime;

class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other);

  static EventSystem* Current();

  // Every graphic under the screen point, front to back. Inactive objects,
  // disabled graphics, graphics with raycast target off, subtrees under a
  // canvas group that blocks no raycasts, points clipped by a rect mask, and
  // points a raycast filter refuses are left out. `out` is cleared first.
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);

  GameObject* CurrentSelected() const { return selected_.Get(); }
  // Deselects the previous object and selects this one (null: none).
  void SetSelected(GameObject* object);

  // Pointer movement (screen pixels) after a press before a drag begins.
  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float px) { dragThreshold_ = px; }

  // Whether the mouse (or the given finger) is over a canvas object.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

  // Handles one step of the pointer stream (the module feeds them; tests
  // may too).
  void ProcessPointer(const PointerSample& sample);
  // Handles the frame's pointer stream from engine::Input.
  void ProcessFrame();

  void OnEnable() override;
  void OnDisable() override;

 private:
  PointerEventData& Mouse(int button);
  PointerEventData* FindTouch(int finger);
  void Press(PointerEventData& data, const RaycastResult& hit);
  void Release(PointerEventData& data, const RaycastResult& hit, bool cancelled);
  // Follows a pointer to `hit`: its delta since the last step, its position
  // and what is under it.
  void Track(PointerEventData& data, const RaycastResult& hit);
  // The mouse's three buttons share one position: each follows the mouse to
  // `position`, the pointer hovers what is there; returns that front hit.
  RaycastResult MoveMouse(Vec2 position);
  void Move(PointerEventData& data, const RaycastResult& hit);
  void Hover(PointerEventData& data, GameObject* newEnter);
  void ProcessDrag(PointerEventData& data);
  RaycastResult FrontHit(Vec2 screen);

  Ref<GameObject> selected_;
  float dragThreshold_ = 10;
  PointerEventData mouse_[3];
  std::map<int, PointerEventData> touches_;
  std::vector<RaycastResult> hits_;
  int hook_ = 0;
  Runtime* hookRuntime_ = nullptr;
  bool listed_ = false;
};

// Marks an EventSystem object as taking pointer input from engine::Input.
class StandaloneInputModule : public Component {
 public:
  // Kept for templates; the module is active whenever it is enabled.
  bool ForceModuleActive() const { return forceModuleActive_; }
  void SetForceModuleActive(bool on) { forceModuleActive_ = on; }

 private:
  bool forceModuleActive_ = false;
};

// Finds, from `start` up through its ancestors, the first object with an
// active and enabled component implementing H and calls `fn` on each such
// component there. Returns that object (empty if none, or if a handler
// destroyed it).
template <typename H, typename Fn>
Ref<GameObject> ExecuteHierarchy(GameObject* start, std::string_view what, Fn&& fn);
// The object ExecuteHierarchy would reach, without calling anything.
template <typename H>
GameObject* GetEventHandler(GameObject* start);
// Calls `fn` on each active, enabled H component of `object` itself.
template <typename H, typename Fn>
bool Execute(GameObject* object, std::string_view what, Fn&& fn);

}  // namespace engine

#include "engine/canvas/EventSystem.inl"
