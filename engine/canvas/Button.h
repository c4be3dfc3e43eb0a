#pragma once
// A button: a left click on it (pressed and released over it) calls the
// click listeners while it is interactable.
#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  Button() : onClick_("Button.onClick") {}
  CanvasEvent<>& OnClick() { return onClick_; }
  // Clicks the button from code (does nothing when not interactable).
  void Press();
  void OnPointerClick(PointerEventData& data) override;

 private:
  CanvasEvent<> onClick_;
};

}  // namespace engine
