/*
 * Reads touches, or the mouse when there are none, and turns them into pans, pinch steps and
 * presses on the owner's local position and scale. Update picks the path by the number of touches;
 * one finger and the mouse share OneFinger, and two fingers and the wheel share PinchStep. Rate
 * carries the scale from the last pinch to Pan, and both end in Clamp, so the position stays
 * within the limits of that scale. StartTouch must be called before any input is taken.
 */
#include "src/extras/gesture/TouchMove.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "src/core/AppEngine.h"

namespace avg {

namespace {

// A missing entry or text that is not a number gives 0 instead of an exception; std::stof also
// accepts trailing text after the number.
float ConfigNumber(const char* key) {
  std::optional<std::string> text = AppEngine::GetConfig("GameDefineConfig", key, false);
  if (!text) return 0;
  try {
    return std::stof(*text);
  } catch (...) {
    return 0;
  }
}

enum Phase { Began, Moved, Stationary, Ended };

float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
float Length(engine::Vec2 v) { return std::hypot(v.x, v.y); }

// Whether a press at `screen` lands on `picture` rather than on a control
// drawn over it (the full-screen view's buttons): the front-most hit, when
// anything is hit at all, must be the picture.
bool OnPicture(const engine::GameObject& picture, engine::Vec2 screen) {
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(screen);
  if (hits.empty()) return true;
  const engine::RaycastResult* front = &hits.front();
  for (const engine::RaycastResult& hit : hits)
    if (hit.depth > front->depth) front = &hit;
  return front->gameObject.Get() == &picture;
}

}  // namespace

void TouchMove::Start() {
  // A size given through SetScreenSize before Start is kept; the configuration only fills in what
  // is not positive.
  if (screenWidth <= 0) screenWidth = ConfigNumber("ScreenWidth");
  if (screenHeight <= 0) screenHeight = ConfigNumber("ScreenHeight");
}

void TouchMove::StartTouch() {
  isTouch = true;
  startFrame = engine::Time::FrameCount();
  // Drops a press left over from an earlier session, so its release cannot count in this one.
  mouseDown = false;
  isLongClick = false;
  pressOnPicture = false;
}

void TouchMove::ResetImg() {
  engine::GameObject& o = Owner();
  o.SetLocalPosition({0, 0, 0});
  o.SetLocalScale({1, 1, 1});
  Rate = 1;
}

engine::Vec2 TouchMove::Limits(float rate) const {
  auto limit = [](float size, float screen) {
    // A picture 3000 wide on a screen 1920 wide overhangs by 1080, so it may move 540 either way.
    return size < screen ? 0.0f : std::fabs((screen - size) * 0.5f);
  };
  return {limit(realSize.x * rate, screenWidth), limit(realSize.y * rate, screenHeight)};
}

void TouchMove::Clamp(float rate) {
  const engine::Vec2 l = Limits(rate);
  engine::Vec3 p = Owner().LocalPosition();
  p.x = std::clamp(p.x, -l.x, l.x);
  p.y = std::clamp(p.y, -l.y, l.y);
  p.z = 0;
  Owner().SetLocalPosition(p);
}

void TouchMove::Pan(engine::Vec2 delta, float dt) {
  const engine::Vec2 l = Limits(Rate);
  if (l.x == 0) delta.x = 0;
  if (l.y == 0) delta.y = 0;
  engine::Vec3 p = Owner().LocalPosition();
  // The movement is scaled by frame time: at Speed 50 and a 0.02 second frame, 10 pixels move the
  // picture by 10 units.
  p.x += delta.x * dt * Speed;
  p.y += delta.y * dt * Speed;
  Owner().SetLocalPosition(p);
  Clamp(Rate);
}

void TouchMove::PinchStep(float last, float now) {
  float s = Owner().LocalScale().x;
  if (last > 0 && now > 0) {
    if (now - last > 0) {
      // The step depends on the ratio of the distances, not their difference: going from 100 to
      // 110 adds 0.11 to the scale, and going back takes 0.11 off. As the larger distance is
      // always divided by the smaller, a step is never under 0.1 before the limits apply.
      s += now / last / 10.0f;
      if (s >= 2) s = 2;
    } else if (now - last < 0) {
      s += last / now / -10.0f;
      if (s < 1) s = 1;
    }
  }
  Owner().SetLocalScale({s, s, 1});
  Rate = s;
  Clamp(s);
}

void TouchMove::OneFinger(int phase, engine::Vec2 delta, engine::Vec2 at) {
  const float dt = engine::Time::DeltaTime();
  // Where the press began decides for the whole gesture, so a drag that starts on a button never
  // pans, even when it crosses the picture.
  if (phase == Began) pressOnPicture = OnPicture(Owner(), at);
  if (!pressOnPicture) return;
  switch (phase) {
    case Began: isLongClick = true; break;
    case Moved:
      isLongClick = false;
      Pan(delta, dt);
      break;
    case Ended:
      if (isLongClick) {
        // Cleared before the handler runs, so one press calls it once.
        isLongClick = false;
        if (m_PressAction) m_PressAction();
      }
      Pan(delta, dt);
      break;
    default: break;
  }
}

void TouchMove::TwoFingers() {
  const auto& touches = engine::Input::Touches();
  const engine::Touch& a = touches[0];
  const engine::Touch& b = touches[1];
  // The second finger's first frame only records the starting distance; without it the first step
  // would compare against a distance from an earlier pinch.
  if (b.phase == engine::TouchPhase::Began) {
    isTwoTouch = true;
    firstTouch = a.position;
    secondTouch = b.position;
    lastDistance = Distance(a.position, b.position);
    return;
  }
  if (isTwoTouch) {
    firstTouch = a.position;
    secondTouch = b.position;
    twoTouchDistance = Distance(a.position, b.position);
    PinchStep(lastDistance, twoTouchDistance);
    lastDistance = twoTouchDistance;
  }
  // Checked after the pinch step, so the movement of the last frame still counts.
  if (b.phase == engine::TouchPhase::Ended || b.phase == engine::TouchPhase::Canceled) {
    isTwoTouch = false;
    firstTouch = secondTouch = {};
  }
}

void TouchMove::Mouse() {
  // Each wheel notch is one pinch step (a fifth of the natural size).
  const float wheel = engine::Input::MouseScrollDelta().y;
  if (wheel > 0) PinchStep(1, 2);
  else if (wheel < 0) PinchStep(2, 1);
  const engine::Vec2 now = engine::Input::MousePosition();
  // A quick tap presses and releases within one frame: both are taken.
  if (engine::Input::GetMouseButtonDown(0)) {
    mouseDown = true;
    mouseLast = now;
    OneFinger(Began, {}, now);
  }
  if (!mouseDown) return;
  if (engine::Input::GetMouseButtonUp(0)) {
    mouseDown = false;
    // The release carries the movement since the last recorded position, so the final stretch of a
    // drag is not lost.
    OneFinger(Ended, now - mouseLast, now);
  } else if (Length(now - mouseLast) > 0) {
    OneFinger(Moved, now - mouseLast, now);
    mouseLast = now;
  }
}

void TouchMove::Update() {
  if (!isTouch || engine::Time::FrameCount() == startFrame) return;
  const auto& touches = engine::Input::Touches();
  if (touches.size() == 1) {
    if (Owner().LocalScale().x < 1) return;
    const engine::Touch& t = touches[0];
    int phase = Stationary;
    switch (t.phase) {
      case engine::TouchPhase::Began: phase = Began; break;
      case engine::TouchPhase::Moved: phase = Moved; break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: phase = Ended; break;
      case engine::TouchPhase::Stationary: phase = Stationary; break;
    }
    OneFinger(phase, t.deltaPosition, t.position);
  } else if (touches.size() > 1) {
    TwoFingers();
  } else {
    Mouse();
  }
}

}  // namespace avg
