/*
 * Clicks go through SetIsOn, which updates the check graphic before listeners run; the silent
 * setter updates the graphic alone.
 */
#include "engine/canvas/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  ShowCheck();
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
  check_ = g;
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* g = check_.Get()) {
    // Only the alpha is replaced, so the graphic keeps its own tint colour.
    Color t = g->Tint();
    t.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheck();
}

void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  check_ = map.Map(check_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
