#pragma once
// A scroll view: a content rect moved inside a viewport rect by dragging or
// the wheel. The normalised position is 0..1 per axis (x: 0 left edge
// shown, 1 right edge; y: 0 bottom edge shown, 1 top edge). The change event
// fires with the normalised position whenever the content moves. Scroll bars
// follow the content and move it when dragged.
#include "engine/canvas/CanvasEvent.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

enum class MovementType { Unrestricted = 0, Clamped = 2 };

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  ScrollRect() : onValueChanged_("ScrollRect.onValueChanged") {}

  GameObject* Content() const { return content_.Get(); }
  void SetContent(GameObject* o);
  // The viewport; its own object when none is set.
  GameObject* Viewport() const;
  void SetViewport(GameObject* o);
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType m) { movement_ = m; }
  // Content pixels per wheel notch.
  float ScrollSensitivity() const { return sensitivity_; }
  void SetScrollSensitivity(float s) { sensitivity_ = s; }

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  CanvasEvent<Vec2>& OnValueChanged() { return onValueChanged_; }

  Scrollbar* HorizontalScrollbar() const { return hbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  Scrollbar* VerticalScrollbar() const { return vbar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* s);

  // Moves the content to the given anchored position (clamped when the
  // movement is clamped), updates the bars and reports a change.
  void SetContentAnchoredPosition(Vec2 p);
  // Re-reads content and viewport sizes: clamps, updates bars, reports.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 private:
  struct Bounds {
    Vec2 viewMin, viewSize, contentMin, contentSize;
  };
  bool GetBounds(Bounds& b) const;
  Vec2 ClampOffset(const Bounds& b) const;  // content move that would clamp
  void Report();
  void HookBars();
  void UnhookBars();

  Ref<GameObject> content_;
  Ref<GameObject> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Clamped;
  float sensitivity_ = 20;
  Ref<Scrollbar> hbar_;
  Ref<Scrollbar> vbar_;
  int hbarListener_ = 0;
  int vbarListener_ = 0;
  bool dragging_ = false;
  bool updatingBars_ = false;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
  bool reported_ = false;
  Vec2 lastReported_;
  CanvasEvent<Vec2> onValueChanged_;
};

}  // namespace engine
