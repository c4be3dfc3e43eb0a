#pragma once
// A scroll bar: a value 0..1 and a handle whose length is `size` of the bar.
// Dragging the handle changes the value; the change event fires whenever
// the value changes.
#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable, public BeginDragHandler, public DragHandler {
 public:
  Scrollbar() : onValueChanged_("Scrollbar.onValueChanged") {}

  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float Size() const { return size_; }
  void SetSize(float s);
  ScrollbarDirection Direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);
  bool Vertical() const { return direction_ == ScrollbarDirection::BottomToTop || direction_ == ScrollbarDirection::TopToBottom; }
  CanvasEvent<float>& OnValueChanged() { return onValueChanged_; }
  GameObject* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(GameObject* o);

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0;
  float size_ = 0.2f;
  ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
  Ref<GameObject> handle_;
  Vec2 dragStart_;  // pointer at drag start, local to the handle's parent
  float dragStartValue_ = 0;
  CanvasEvent<float> onValueChanged_;
};

}  // namespace engine
