/*
 * Keeps hover, press and selection flags and turns them into one state, shown as a tint or an
 * override sprite. Setters and event handlers change their field and then call RefreshState, which
 * gets the state from CurrentState and applies the look of the current transition. Whether the
 * widget is interactable is worked out on each call from its own switch, its active state and the
 * canvas groups, so a change in a group becomes visible at the next RefreshState.
 */
#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Drops a press in progress, so switching the widget on again doesn't bring it back as pressed.
  if (!on) pointerDown_ = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::GroupsInteractable(Owner());
}

void Selectable::SetTransition(Transition t) {
  if (transition_ == t) return;
  // Leave no state look of the old transition behind.
  if (Graphic* g = target_.Get()) g->SetTint(Color::White());
  if (Image* img = TargetImage()) img->SetOverrideSprite(nullptr);
  transition_ = t;
  RefreshState();
}

void Selectable::SetColors(const ColorBlock& c) {
  colors_ = c;
  RefreshState();
}

void Selectable::SetSprites(const SpriteState& s) {
  sprites_ = s;
  RefreshState();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  target_ = g;
  RefreshState();
}

Image* Selectable::TargetImage() const { return dynamic_cast<Image*>(target_.Get()); }

// The order of the tests is the priority: a selected widget under the pointer shows as
// highlighted, and one held down stays pressed even after the pointer leaves it.
SelectionState Selectable::CurrentState() const {
  if (!OwnerPtr() || !IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  if (selected_) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::RefreshState() {
  if (!OwnerPtr()) return;
  // CurrentState would call an inactive component Disabled; here it gets the normal look instead,
  // so disabling the component doesn't leave its graphic dimmed.
  SelectionState s = IsActiveAndEnabled() ? CurrentState() : SelectionState::Normal;
  switch (transition_) {
    case Transition::ColorTint: {
      Graphic* g = target_.Get();
      if (!g) return;
      Color c = colors_.normal;
      switch (s) {
        case SelectionState::Normal: c = colors_.normal; break;
        case SelectionState::Highlighted: c = colors_.highlighted; break;
        case SelectionState::Pressed: c = colors_.pressed; break;
        case SelectionState::Selected: c = colors_.selected; break;
        case SelectionState::Disabled: c = colors_.disabled; break;
      }
      float m = colors_.colorMultiplier;
      g->SetTint(Color{c.r * m, c.g * m, c.b * m, c.a * m});
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = TargetImage();
      if (!img) return;
      std::shared_ptr<Sprite> sprite;
      switch (s) {
        // The sprite stays null, which takes the override off. A state without a sprite of its own
        // ends the same way.
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: sprite = sprites_.highlighted; break;
        case SelectionState::Pressed: sprite = sprites_.pressed; break;
        case SelectionState::Selected: sprite = sprites_.selected; break;
        case SelectionState::Disabled: sprite = sprites_.disabled; break;
      }
      img->SetOverrideSprite(std::move(sprite));
      break;
    }
    case Transition::None: break;
  }
}

void Selectable::Awake() {
  // Only fills a gap: a target assigned earlier is kept.
  if (!target_) target_ = Owner().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
  // Cleared here so the widget starts afresh when enabled again, even if no exit, release or
  // deselect event arrives in the meantime.
  pointerInside_ = pointerDown_ = selected_ = false;
  RefreshState();
}

void Selectable::OnCloned(const CloneMap& map) { target_ = map.Map(target_); }

// Hover is recorded even while the widget isn't interactable. CurrentState tests for Disabled
// first, so the flag has no effect until the widget is usable again, and is then already right.
void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  if (IsInteractable()) pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // Unlike the press, the release isn't tied to IsInteractable, so a widget blocked while held
  // down doesn't stay pressed.
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  RefreshState();
}

}  // namespace engine
