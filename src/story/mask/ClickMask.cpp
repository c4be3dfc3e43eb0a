/*
 * Queues callbacks until a click or the end of the automatic countdown, which both lead to
 * callAll. WhenClick fills the queue and switches catching on; callAll switches it off, empties
 * the queue and runs what was in it. The static inst, set in Start, is the mask the static
 * functions act on.
 */
#include "src/story/mask/ClickMask.h"

#include <utility>

#include "engine/canvas/EventData.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/state/Setting.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/ui/AvgInput.h"

namespace avg {

namespace {

// The story module's automatic mode, or any but the normal play mode of
// the older driver.
bool IsAutoMode() {
  if (Setting::IsAutoMode()) return true;
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  return modes && modes->CurSpeedMode() == ENUM_SPEEDMODE::Auto;
}

}  // namespace

void ClickMask::WhenClick(vvFunc callback, float expire, const void* key) {
  ClickMask* mask = inst;
  if (!mask || !callback) return;
  const bool automatic = IsAutoMode();
  if (expire < -0.9999f && automatic) {
    callback();
    return;
  }
  mask->AddCallback(std::move(callback), key);
  mask->detectClick(true);
  // A request can only lengthen the remaining time: 2 then 5 seconds gives 5, and 5 then 2 keeps
  // 5. An expiry of 0 also beats the idle -1, so it fires at the next Step.
  if (automatic && expire > mask->restTime) {
    mask->restTime = expire;
    mask->simulating = true;
  }
}

bool ClickMask::IsWaitingClick() { return inst && inst->m_catching; }

void ClickMask::StopSimulate() {
  if (!inst) return;
  inst->simulating = false;
  inst->restTime = -1;
}

void ClickMask::Start() {
  inst = this;
  detectClick(false);
}

void ClickMask::OnDestroy() {
  // A newer mask may have taken over inst already; destroying the old one must not clear it.
  if (inst == this) inst = nullptr;
}

void ClickMask::Update() { Step(engine::Time::DeltaTime()); }

void ClickMask::Step(float deltaTime) {
  if (!simulating) return;
  if (restTime > 0) {
    restTime -= deltaTime;
    if (restTime > 0) return;
  }
  // Reset before the callbacks run, since one of them may call WhenClick and start a new countdown
  // that a later reset would wipe out.
  simulating = false;
  restTime = -1;
  callAll();
}

void ClickMask::OnPointerClick(engine::PointerEventData& data) {
  if (data.button != engine::PointerButton::Left) return;
  // A script may switch the primary button off: the click is ignored then.
  if (!AvgInput::IsEnable(engine::KeyCode::Mouse0)) return;
  Click();
}

void ClickMask::Click() {
  if (inst != this || !m_catching) return;
  StopSimulate();
  callAll();
}

void ClickMask::AddCallback(vvFunc callback, const void* key) {
  // Callbacks without a key are not compared, so the same one can wait several times.
  if (key)
    for (const Waiting& waiting : callbacks)
      if (waiting.key == key) return;
  callbacks.push_back({std::move(callback), key});
}

engine::Graphic* ClickMask::Img() const {
  engine::GameObject* owner = OwnerPtr();
  return owner ? owner->GetComponent<engine::Graphic>() : nullptr;
}

void ClickMask::detectClick(bool enable) {
  m_catching = enable;
  if (engine::Graphic* img = Img()) img->SetRaycastTarget(enable);
}

void ClickMask::callAll() {
  // Comes first, so that a callback which waits for another click can switch catching on again and
  // have it stay on.
  detectClick(false);
  // A callback may wait for the next click again: run a copy.
  std::vector<Waiting> copy = std::move(callbacks);
  callbacks.clear();
  for (Waiting& waiting : copy)
    if (waiting.callback) waiting.callback();
}

bool ClickPlayerUI::IsRaycastLocationValid(engine::Vec2 screenPoint, engine::Vec2) const {
  // Even-odd rule: a point inside crosses the outline an odd number of times.
  bool inside = false;
  const std::size_t n = m_polygon.size();
  // An empty polygon skips the loop, although n - 1 wraps around, and counts as outside.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const engine::Vec2 a = m_polygon[i], b = m_polygon[j];
    // The two ends must lie on different sides of the point's height, so a level edge is skipped
    // and the division is never by zero. In a square from (0,0) to (10,10), the point (4,5) passes
    // the test only for the edge at x = 10: one crossing, inside.
    if ((a.y > screenPoint.y) != (b.y > screenPoint.y) &&
        screenPoint.x < (b.x - a.x) * (screenPoint.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

}  // namespace avg
