#pragma once
// Base of the widgets a pointer works: interactable switch, and the look of
// the normal, highlighted (hovered), pressed, selected and disabled states,
// shown as a colour tint on the target graphic or a sprite swap on the
// target image. The target graphic defaults to the Graphic on the same object.
#include <memory>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class Image;

enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressed{0.7843f, 0.7843f, 0.7843f, 1};
  Color selected{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabled{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
};

struct SpriteState {
  std::shared_ptr<Sprite> highlighted;
  std::shared_ptr<Sprite> pressed;
  std::shared_ptr<Sprite> selected;
  std::shared_ptr<Sprite> disabled;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, enabled, active, and allowed by the canvas groups above.
  bool IsInteractable() const;

  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& c);
  const SpriteState& Sprites() const { return sprites_; }
  void SetSprites(const SpriteState& s);
  Graphic* TargetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* g);
  // The target graphic as an image (sprite swap needs one).
  Image* TargetImage() const;

  SelectionState CurrentState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }

  // Shows the current state on the target graphic; widgets call it after a
  // change the state depends on (canvas groups call it for their subtree).
  void RefreshState();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState sprites_;
  Ref<Graphic> target_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace engine
