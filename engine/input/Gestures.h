#pragma once
// Touch gestures over the input state: a global touch filter, and drag and
// pinch recognizers that report each step to their own object as messages
// ("OnDrag" with a DragGesture, "OnPinch" with a PinchGesture). A pointer is
// a touch, or the left mouse button where no touch is down, so the same
// controls work with a mouse.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

enum class GestureState { Started, InProgress, Ended };

struct DragGesture {
  GestureState state = GestureState::Started;
  int finger = 0;          // -1 for the mouse
  Vec2 startPosition;      // screen position where the pointer went down
  Vec2 position;           // screen position now
  Vec2 deltaMove;          // movement in this step
};

struct PinchGesture {
  GestureState state = GestureState::Started;
  float gap = 0;    // distance between the two fingers now
  float delta = 0;  // change of that distance in this step
  Vec2 center;      // midpoint of the two fingers
};

class Gestures {
 public:
  using TouchFilter = std::function<bool(int finger, Vec2 position)>;
  // Replaces the filter; a pointer that goes down where it answers false is
  // ignored by every recognizer for the rest of that touch. The filter is
  // the run's: each runtime's end removes it (registered in Gestures.cpp).
  static void SetGlobalTouchFilter(TouchFilter filter);
  static bool ShouldProcessTouch(int finger, Vec2 position);

 private:
  static void EndOfRun(Runtime& ended);
  static const bool resetWithEachRun_;
  static TouchFilter filter_;
};

class DragRecognizer : public Component {
 public:
  float minDistance = 5;  // screen pixels a pointer moves before a drag starts
  bool Dragging() const { return dragging_; }
  void Update() override;
  void OnDisable() override;

 private:
  int finger_ = -2;  // -2: none tracked
  bool dragging_ = false;
  Vec2 start_;
  Vec2 last_;
};

class PinchRecognizer : public Component {
 public:
  float minDelta = 0;  // distance change below which a step is not reported
  bool Pinching() const { return pinching_; }
  void Update() override;
  void OnDisable() override;

 private:
  bool pinching_ = false;
  float lastGap_ = 0;
};

}  // namespace engine
