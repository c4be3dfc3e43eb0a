/*
 * Moves a content rect inside a viewport and keeps scroll bars and listeners in step with it.
 * Drags, the wheel, the bars and the normalised setters all end in SetContentAnchoredPosition,
 * which applies the move, measures again, clamps and calls Report. Report passes the handle size
 * and position to the bars and then raises the change event. LateUpdate runs the same clamp and
 * report through Refresh, so size changes made elsewhere are picked up too. Bar listeners are
 * attached only while the component is active and enabled.
 */
#include "engine/canvas/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"

namespace engine {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::SetContent(GameObject* o) {
  content_ = o;
  Refresh();
}

GameObject* ScrollRect::Viewport() const {
  if (GameObject* v = viewport_.Get()) return v;
  return OwnerPtr();
}

void ScrollRect::SetViewport(GameObject* o) {
  viewport_ = o;
  Refresh();
}

// Both rects are expressed in the viewport's local space, so they can be compared directly.
// Returns false, with b unfilled, when the viewport or content is missing.
bool ScrollRect::GetBounds(Bounds& b) const {
  GameObject* view = Viewport();
  GameObject* content = content_.Get();
  if (!view || !content) return false;
  Rect vr = view->LocalRect();
  b.viewMin = {vr.x, vr.y};
  b.viewSize = {vr.width, vr.height};
  Affine toView = CanvasMatrix(*view).Inverse() * CanvasMatrix(*content);
  Rect cr = content->LocalRect();
  Vec3 corners[4] = {toView.Apply({cr.x, cr.y, 0}), toView.Apply({cr.xMax(), cr.y, 0}),
                     toView.Apply({cr.x, cr.yMax(), 0}), toView.Apply({cr.xMax(), cr.yMax(), 0})};
  // The box around all four corners is taken, because a rotated or mirrored content has no fixed
  // lowest corner.
  Vec2 mn{corners[0].x, corners[0].y}, mx = mn;
  for (const Vec3& c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  b.contentMin = mn;
  b.contentSize = mx - mn;
  return true;
}

Vec2 ScrollRect::NormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return {0, 0};
  Vec2 out;
  for (int a = 0; a < 2; ++a) {
    float hidden = At(b.contentSize, a) - At(b.viewSize, a);
    // With nothing hidden there is no range to divide by, so the answer is 1 if the content starts
    // below the view's low edge and 0 otherwise. In the normal case, a view starting at 0 with
    // length 100 and content starting at -50 with length 300 hide 200, which gives 50 / 200 =
    // 0.25.
    if (hidden <= 0.001f) {
      At(out, a) = At(b.viewMin, a) > At(b.contentMin, a) + 0.001f ? 1.0f : 0.0f;
    } else {
      At(out, a) = (At(b.viewMin, a) - At(b.contentMin, a)) / hidden;
    }
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Bounds b;
  GameObject* content = content_.Get();
  if (!content || !GetBounds(b)) return;
  Vec2 pos = content->AnchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float hidden = At(b.contentSize, a) - At(b.viewSize, a);
    // Inverse of NormalizedPosition: 0.25 with 200 hidden and a view starting at 0 wants the
    // content to start at -50. Only the difference from its present start is added, so the anchors
    // don't enter into it.
    float desiredMin = At(b.viewMin, a) - At(p, a) * hidden;
    At(pos, a) += desiredMin - At(b.contentMin, a);
  }
  SetContentAnchoredPosition(pos);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

// Works on a copy of the bounds and moves nothing itself. An axis with scrolling switched off gets
// no correction.
Vec2 ScrollRect::ClampOffset(const Bounds& in) const {
  if (movement_ == MovementType::Unrestricted) return {0, 0};
  Bounds b = in;
  GameObject* content = content_.Get();
  Vec2 pivot = content ? content->Pivot() : Vec2{0.5f, 0.5f};
  Vec2 offset;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal_ : vertical_)) continue;
    // Content smaller than the view stays where its pivot puts it.
    float diff = At(b.viewSize, a) - At(b.contentSize, a);
    // Small content is widened to the view's size around its pivot, so the edge tests below also
    // align it. With view 0..100, content 10..70 and pivot 1, diff is 40 and the widened box is
    // -30..70; the offset of 30 puts the content at 40..100, against the top.
    if (diff > 0) {
      At(b.contentMin, a) -= diff * At(pivot, a);
      At(b.contentSize, a) = At(b.viewSize, a);
    }
    float cMin = At(b.contentMin, a), cMax = cMin + At(b.contentSize, a);
    float vMin = At(b.viewMin, a), vMax = vMin + At(b.viewSize, a);
    // The content is now at least as long as the view, so a gap can be open at one end only and
    // one branch is enough.
    if (cMin > vMin) {
      At(offset, a) = vMin - cMin;
    } else if (cMax < vMax) {
      At(offset, a) = vMax - cMax;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  GameObject* content = content_.Get();
  if (!content) return;
  content->SetAnchoredPosition(p);
  // Measured after the move, since the correction depends on where the content has landed.
  Bounds b;
  if (GetBounds(b)) {
    Vec2 off = ClampOffset(b);
    if (off.x != 0 || off.y != 0) content->SetAnchoredPosition(content->AnchoredPosition() + off);
  }
  Report();
}

void ScrollRect::Refresh() {
  GameObject* content = content_.Get();
  if (!content || !OwnerPtr()) return;
  Bounds b;
  if (GetBounds(b)) {
    Vec2 off = ClampOffset(b);
    // During a drag the position is left to OnDrag, which clamps its own moves; the bars are still
    // updated below.
    if (!dragging_ && (off.x != 0 || off.y != 0)) content->SetAnchoredPosition(content->AnchoredPosition() + off);
  }
  Report();
}

void ScrollRect::Report() {
  Bounds b;
  if (!GetBounds(b)) return;
  Vec2 n = NormalizedPosition();
  // Makes the bar listeners ignore anything raised while the bars are being set; otherwise the
  // bars would move the content that they are following.
  updatingBars_ = true;
  if (Scrollbar* h = hbar_.Get()) {
    h->SetSize(b.contentSize.x > 0 ? Clamp01(b.viewSize.x / b.contentSize.x) : 1);
    h->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* v = vbar_.Get()) {
    v->SetSize(b.contentSize.y > 0 ? Clamp01(b.viewSize.y / b.contentSize.y) : 1);
    v->SetValueWithoutNotify(n.y);
  }
  updatingBars_ = false;
  bool changed = !reported_ || std::fabs(n.x - lastReported_.x) > 1e-5f || std::fabs(n.y - lastReported_.y) > 1e-5f;
  // The first report after enabling only records a baseline and raises no event.
  bool first = !reported_;
  reported_ = true;
  // Stored before the event, so a listener that moves the content again is compared with the
  // current position.
  lastReported_ = n;
  if (changed && !first) onValueChanged_.Invoke(n);
}

// Unhooks first, so calling it twice doesn't leave two listeners on a bar. The lambdas capture
// this, which is why OnDisable has to remove them.
void ScrollRect::HookBars() {
  UnhookBars();
  if (Scrollbar* h = hbar_.Get())
    hbarListener_ = h->OnValueChanged().AddListener([this](float v) {
      if (!updatingBars_) SetHorizontalNormalizedPosition(v);
    });
  if (Scrollbar* v = vbar_.Get())
    vbarListener_ = v->OnValueChanged().AddListener([this](float value) {
      if (!updatingBars_) SetVerticalNormalizedPosition(value);
    });
}

void ScrollRect::UnhookBars() {
  if (Scrollbar* h = hbar_.Get()) h->OnValueChanged().RemoveListener(hbarListener_);
  if (Scrollbar* v = vbar_.Get()) v->OnValueChanged().RemoveListener(vbarListener_);
  hbarListener_ = vbarListener_ = 0;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  // Must come before hbar_ changes: the listener id belongs to the old bar.
  UnhookBars();
  hbar_ = s;
  if (IsActiveAndEnabled()) HookBars();
  Refresh();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  UnhookBars();
  vbar_ = s;
  if (IsActiveAndEnabled()) HookBars();
  Refresh();
}

void ScrollRect::OnEnable() {
  HookBars();
  reported_ = false;
  Refresh();
}

void ScrollRect::OnDisable() {
  UnhookBars();
  dragging_ = false;
}

void ScrollRect::LateUpdate() { Refresh(); }

void ScrollRect::OnCloned(const CloneMap& map) {
  content_ = map.Map(content_);
  viewport_ = map.Map(viewport_);
  hbar_ = map.Map(hbar_);
  vbar_ = map.Map(vbar_);
  // Ids copied from the source object name its listeners, not the clone's, and must not be used to
  // remove anything.
  hbarListener_ = vbarListener_ = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

// Remembers where pointer and content started. OnDrag applies the whole distance from there, so
// clamping on the way adds up no error: after overshooting an end, the content stays put until the
// pointer has come back.
void ScrollRect::OnBeginDrag(PointerEventData& data) {
  GameObject* content = content_.Get();
  if (data.button != PointerButton::Left || !content || !IsActiveAndEnabled()) return;
  if (!ScreenToLocalPoint(*Viewport(), data.position, dragStartPointer_)) return;
  dragStartContent_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  GameObject* content = content_.Get();
  if (!dragging_ || data.button != PointerButton::Left || !content) return;
  Vec2 local;
  if (!ScreenToLocalPoint(*Viewport(), data.position, local)) return;
  Vec2 pos = dragStartContent_ + (local - dragStartPointer_);
  Vec2 cur = content->AnchoredPosition();
  // A locked axis keeps its current place rather than the one at drag start, so moves made by
  // other code survive the drag.
  if (!horizontal_) pos.x = cur.x;
  if (!vertical_) pos.y = cur.y;
  SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  GameObject* content = content_.Get();
  if (!content || !IsActiveAndEnabled()) return;
  Vec2 d = data.scrollDelta;
  // The wheel turned up shows what lies above: the content moves down.
  d.y = -d.y;
  // With one axis enabled the stronger wheel direction drives it. A vertical-only view given a
  // delta of (3, 1) has (3, -1) here, ends with (0, 3) and moves 60 at the default sensitivity.
  if (vertical_ && !horizontal_) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  SetContentAnchoredPosition(content->AnchoredPosition() + d * sensitivity_);
}

}  // namespace engine
