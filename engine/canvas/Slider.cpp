/*
 * Converts between a value, its place between two limits, and the anchors of a fill and a handle.
 * Value setters and pointer input go through Set, which clamps, ignores an unchanged result, and
 * updates the visuals before raising the event. Pointer input is absolute: a press or drag puts
 * the value where the pointer is, rather than adding the distance moved. The minimum may be
 * greater than the maximum, which makes the slider run backwards.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"

namespace engine {

namespace {
int Axis(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::ClampValue(float v) const {
  // Sorted because std::clamp requires its low bound not to exceed the high one.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  // Halves round to even, as whole-number sliders always have.
  if (whole_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  if (v == min_) return;
  min_ = v;
  Set(value_, true);
  // Needed even when Set returns early: value 5 stays valid when the maximum goes from 10 to 20,
  // but its place moves from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == max_) return;
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  if (on == whole_) return;
  whole_ = on;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  // Equal limits would divide by zero. Inverted ones work: value 7 between 10 and 0 gives -3 / -10
  // = 0.3.
  if (std::fabs(max_ - min_) < 1e-6f) return 0;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(GameObject* o) {
  fill_ = o;
  UpdateVisuals();
}

void Slider::SetHandleRect(GameObject* o) {
  handle_ = o;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = Axis(direction_);
  bool rev = Reversed(direction_);
  float t = NormalizedValue();
  if (GameObject* f = fill_.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // A reversed fill grows from the far end: t = 0.25 covers 0.75..1.
    if (rev) {
      At(mn, axis) = 1 - t;
    } else {
      At(mx, axis) = t;
    }
    f->SetAnchorMin(mn);
    f->SetAnchorMax(mx);
  }
  if (GameObject* h = handle_.Get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // Both anchors share one place on the axis, so the handle is moved, not stretched like the
    // fill.
    At(mn, axis) = At(mx, axis) = rev ? 1 - t : t;
    h->SetAnchorMin(mn);
    h->SetAnchorMax(mx);
  }
}

void Slider::FollowPointer(const PointerEventData& data) {
  GameObject* area = nullptr;
  if (GameObject* h = handle_.Get()) area = h->Parent();
  if (!area)
    if (GameObject* f = fill_.Get()) area = f->Parent();
  if (!area) area = &Owner();
  Vec2 local;
  if (!ScreenToLocalPoint(*area, data.position, local)) return;
  Rect r = area->LocalRect();
  int axis = Axis(direction_);
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // The rect's origin needn't be 0: with x = -100 and width 200, a pointer at 50 gives 150 / 200 =
  // 0.75, or 0.25 when reversed.
  float t = (At(local, axis) - (axis == 0 ? r.x : r.y)) / size;
  SetNormalizedValue(Reversed(direction_) ? 1 - t : t);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Assigned directly instead of through Set, so enabling the slider raises no change event.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  fill_ = map.Map(fill_);
  handle_ = map.Map(handle_);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base goes first, so the pressed state is in place before listeners hear of the new value.
  Selectable::OnPointerDown(data);
  if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

// Without the threshold, even a small movement after the press counts as a drag.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

}  // namespace engine
