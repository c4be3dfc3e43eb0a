/*
 * Shows a value and a size, both kept in 0..1, by anchoring the handle to a slice of its parent.
 * Set ignores an unchanged value, and otherwise updates the handle before raising the event, if
 * one was asked for. A drag records the pointer and value at its start, and OnDrag derives each
 * new value from that pair.
 */
#include "engine/canvas/Scrollbar.h"

#include "engine/canvas/Canvas.h"

namespace engine {

namespace {
bool Reversed(ScrollbarDirection d) { return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom; }
}  // namespace

void Scrollbar::Set(float v, bool notify) {
  v = Clamp01(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(GameObject* o) {
  handle_ = o;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  GameObject* h = handle_.Get();
  if (!h) return;
  // The handle travels over the part it doesn't fill: value 0.25 and size 0.2 give 0.2..0.4, or
  // 0.6..0.8 when reversed.
  float start = value_ * (1 - size_);
  float end = start + size_;
  if (Reversed(direction_)) {
    float s = 1 - end;
    end = 1 - start;
    start = s;
  }
  Vec2 mn{0, 0}, mx{1, 1};
  if (Vertical()) {
    mn.y = start;
    mx.y = end;
  } else {
    mn.x = start;
    mx.x = end;
  }
  h->SetAnchorMin(mn);
  h->SetAnchorMax(mx);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  handle_ = map.Map(handle_);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  GameObject* h = handle_.Get();
  // Measured in the parent, because the handle itself moves during the drag.
  GameObject* area = h && h->Parent() ? h->Parent() : &Owner();
  ScreenToLocalPoint(*area, data.position, dragStart_);
  dragStartValue_ = value_;
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  GameObject* h = handle_.Get();
  GameObject* area = h && h->Parent() ? h->Parent() : &Owner();
  Vec2 local;
  if (!ScreenToLocalPoint(*area, data.position, local)) return;
  Rect r = area->LocalRect();
  // On a bar 200 long with size 0.2 the track is 160, so 40 of pointer travel changes the value by
  // 0.25. A handle that fills the bar leaves no track to divide by.
  float track = (Vertical() ? r.height : r.width) * (1 - size_);
  if (track <= 0) return;
  float moved = (Vertical() ? local.y - dragStart_.y : local.x - dragStart_.x) / track;
  if (Reversed(direction_)) moved = -moved;
  SetValue(dragStartValue_ + moved);
}

}  // namespace engine
