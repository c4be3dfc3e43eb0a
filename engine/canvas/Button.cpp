/*
 * Sends left clicks and presses from code through one interactable check to the listeners.
 */
#include "engine/canvas/Button.h"

namespace engine {

void Button::Press() {
  if (!IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  Press();
}

}  // namespace engine
