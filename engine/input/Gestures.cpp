/*
 * Turns the current frame's pointers into drag and pinch messages. Each Update reads the pointers
 * afresh and advances state kept in the recognizer's own fields, so a gesture spans frames. Both
 * consult one filter shared by the whole run and report through their owner. Input::BeginFrame
 * must have run first, since began and ended come from that frame's flags.
 */
#include "engine/input/Gestures.h"

#include <any>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

Gestures::TouchFilter Gestures::filter_;
const bool Gestures::resetWithEachRun_ = Runtime::AtEndOfEveryRun(&Gestures::EndOfRun);

void Gestures::EndOfRun(Runtime&) { filter_ = nullptr; }

void Gestures::SetGlobalTouchFilter(TouchFilter filter) { filter_ = std::move(filter); }

namespace {

struct Pointer {
  int finger;
  Vec2 position;
  bool began;
  bool ended;
};

// The pointers of this frame: touches, or the left mouse button when no
// finger is down.
template <typename Fn>
void ForEachPointer(Fn&& fn) {
  // Touches win outright: the first finger may also drive Mouse0, and reading both would report it
  // twice.
  const auto& touches = Input::Touches();
  if (!touches.empty()) {
    for (const Touch& t : touches) {
      fn(Pointer{t.fingerId, t.position, t.phase == TouchPhase::Began,
                 t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled});
    }
    return;
  }
  bool down = Input::GetMouseButtonDown(0);
  bool held = Input::GetMouseButton(0);
  bool up = Input::GetMouseButtonUp(0);
  // A click inside one frame gives began and ended together; a release followed by a new press
  // does not count as ended.
  if (down || held || up) fn(Pointer{-1, Input::MousePosition(), down, up && !held});
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool Gestures::ShouldProcessTouch(int finger, Vec2 position) {
  if (!filter_) return true;
  // Starts true, so a filter call that yields no answer lets the pointer through.
  bool ok = true;
  Guarded("touch filter", [&] { ok = filter_(finger, position); });
  return ok;
}

void DragRecognizer::Update() {
  bool seen = false;
  Pointer current{};
  ForEachPointer([&](const Pointer& p) {
    if (seen) return;
    // Only a fresh press can be adopted, so a finger refused here stays ignored until it goes down
    // again.
    if (finger_ == -2 && p.began && Gestures::ShouldProcessTouch(p.finger, p.position)) {
      finger_ = p.finger;
      start_ = last_ = p.position;
    }
    if (p.finger == finger_) {
      seen = true;
      current = p;
    }
  });
  if (finger_ == -2) return;
  auto send = [this](GestureState state, Vec2 position, Vec2 delta) {
    DragGesture g{state, finger_, start_, position, delta};
    Owner().SendMessage("OnDrag", std::any(g));
  };
  if (!seen) {  // the pointer vanished without an end event
    if (dragging_) send(GestureState::Ended, last_, {0, 0});
    dragging_ = false;
    finger_ = -2;
    return;
  }
  // A message handler may destroy this component, so members are touched after a send only while
  // this still holds.
  Ref<Component> alive(this);
  Vec2 delta = current.position - last_;
  // With minDistance 5, moving 0, 3, 6, 10 along x sends nothing at 3, Started with delta 6, then
  // InProgress with delta 4.
  if (!dragging_ && Distance(current.position, start_) >= minDistance) {
    dragging_ = true;
    send(GestureState::Started, current.position, current.position - start_);
    if (!alive) return;
  } else if (dragging_ && (delta.x != 0 || delta.y != 0) && !current.ended) {
    send(GestureState::InProgress, current.position, delta);
    if (!alive) return;
  }
  last_ = current.position;
  if (current.ended) {
    if (dragging_) send(GestureState::Ended, current.position, {0, 0});
    if (!alive) return;
    dragging_ = false;
    finger_ = -2;
  }
}

// Drops the drag silently; no Ended message is sent.
void DragRecognizer::OnDisable() {
  dragging_ = false;
  finger_ = -2;
}

void PinchRecognizer::Update() {
  Pointer two[2];
  int n = 0;
  ForEachPointer([&](const Pointer& p) {
    if (p.finger < 0 || p.ended || n >= 2) return;
    if (!Gestures::ShouldProcessTouch(p.finger, p.position)) return;
    two[n++] = p;
  });
  auto send = [this](GestureState state, float gap, float delta, Vec2 center) {
    PinchGesture g{state, gap, delta, center};
    Owner().SendMessage("OnPinch", std::any(g));
  };
  if (n < 2) {
    if (pinching_) {
      // Cleared before sending, so nothing here touches the component after the handler runs.
      pinching_ = false;
      send(GestureState::Ended, lastGap_, 0, {0, 0});
    }
    return;
  }
  float gap = Distance(two[0].position, two[1].position);
  Vec2 center = (two[0].position + two[1].position) * 0.5f;
  if (!pinching_) {
    pinching_ = true;
    lastGap_ = gap;
    send(GestureState::Started, gap, 0, center);
    return;
  }
  float delta = gap - lastGap_;
  // lastGap_ stays put on a skipped step, so slow changes add up: with minDelta 3, gaps 100, 102,
  // 104 report once, with delta 4.
  if (std::fabs(delta) <= minDelta) return;
  lastGap_ = gap;
  send(GestureState::InProgress, gap, delta, center);
}

void PinchRecognizer::OnDisable() { pinching_ = false; }

}  // namespace engine
