#pragma once
// A value between a minimum and a maximum, set by code or by pressing and
// dragging along the slider. The change event fires with the new value
// whenever the value changes: when code sets it, when a new range or whole
// numbers move it; never when the value set is the one already there.
//
// The fill rect's anchors stretch from the start to the value; the handle
// rect's anchors sit at the value. Both are moved within their parents.
#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable,
               public InitializePotentialDragHandler,
               public DragHandler {
 public:
  Slider() : onValueChanged_("Slider.onValueChanged") {}

  float MinValue() const { return min_; }
  void SetMinValue(float v);
  float MaxValue() const { return max_; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 between minimum and maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d);
  CanvasEvent<float>& OnValueChanged() { return onValueChanged_; }

  GameObject* FillRect() const { return fill_.Get(); }
  void SetFillRect(GameObject* o);
  GameObject* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(GameObject* o);

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FollowPointer(const PointerEventData& data);

  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<GameObject> fill_;
  Ref<GameObject> handle_;
  CanvasEvent<float> onValueChanged_;
};

}  // namespace engine
