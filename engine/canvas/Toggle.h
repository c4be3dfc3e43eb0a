#pragma once
// An on/off switch: a left click flips it; the check graphic shows while it
// is on. The change event fires whenever the state changes.
#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Toggle() : onValueChanged_("Toggle.onValueChanged") {}
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  CanvasEvent<bool>& OnValueChanged() { return onValueChanged_; }
  // Shown at full alpha when on, hidden (alpha 0 tint) when off.
  Graphic* CheckGraphic() const { return check_.Get(); }
  void SetCheckGraphic(Graphic* g);

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void ShowCheck();
  bool isOn_ = false;
  Ref<Graphic> check_;
  CanvasEvent<bool> onValueChanged_;
};

}  // namespace engine
