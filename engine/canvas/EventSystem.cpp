/*
 * Turns pointer samples into handler calls on canvas objects, starting from a raycast. A raycast
 * walks each root canvas top-down in drawing order, carrying rects, transforms, group blocking and
 * filters down with it, and then puts the hits front to back. The frame hook set in OnEnable runs
 * ProcessFrame, which passes samples one by one to ProcessPointer; that finds the front hit,
 * updates the pointer's record and goes on to hover, press, drag or release. Each mouse button and
 * each finger has its own PointerEventData, which carries the state of a press from one sample to
 * the next. Handlers may destroy objects or disable the system, so targets are held as Ref handles
 * and looked up again after calls.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RaycastFilter.h"
#include "engine/canvas/RectMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Not owning, in the order of enabling. The back is the current system, so when it is disabled the
// one enabled before it takes over.
std::vector<EventSystem*> g_systems;

// Event systems leave the list as the run's scenes end; one still listed then
// (it missed its OnDisable) must not become the next run's current one.
[[maybe_unused]] const bool kEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) { g_systems.clear(); });

// Whether components of a class are canvas components, found once per class:
// the raycast meets every component of every canvas object. Keyed by the
// class's registry entry, which lives as long as the program, so this stays
// across runs.
CanvasComponent* AsCanvasComponent(Component* c) {
  // The first component met of a class settles the answer for the class; later ones cost a map
  // lookup instead of a dynamic_cast.
  static std::unordered_map<const ComponentType*, bool> known;
  const ComponentType* type = &c->Type();
  auto it = known.find(type);
  if (it == known.end()) it = known.emplace(type, dynamic_cast<CanvasComponent*>(c) != nullptr).first;
  return it->second ? static_cast<CanvasComponent*>(c) : nullptr;
}

// ---------------------------------------------------------------- raycast

struct Walker {
  Walker(Vec2 s, std::vector<RaycastResult>& o) : screen(s), out(o) {}
  Vec2 screen;
  std::vector<RaycastResult>& out;
  // Set by RaycastAll for each canvas before its walk; every local point in that walk is worked
  // out from it.
  ScreenRay ray;
  int sortingOrder = 0;
  bool overlay = true;
  // Runs on from canvas to canvas within one raycast and is not reset between them, so it orders
  // hits across canvases too.
  int depth = 0;
  struct ActiveFilter {
    const RaycastFilter* filter;
    Affine world;
  };
  // A stack: Node pushes an object's filters, its whole subtree sees them, and Node cuts the stack
  // back when it leaves.
  std::vector<ActiveFilter> filters;
  // Scratch for the first eight enabled graphics of one object. All levels of the recursion share
  // it, which works because Node is done with it before it descends to the children.
  Graphic* graphics[8] = {};

  // Every filter on the object and above it must accept the point, each in its own local
  // coordinates. A ray that does not cross a filter's plane counts as refused.
  bool FiltersAccept() const {
    for (const ActiveFilter& f : filters) {
      Vec2 lp;
      if (!RayToLocalPoint(f.world, ray, lp)) return false;
      if (!f.filter->IsRaycastLocationValid(screen, lp)) return false;
    }
    return true;
  }

  // The parent's rect, handed down so no object works its rect out from the root again.
  struct ParentRect {
    // The defaults stand for a parent without a rect: with size zero all anchors fall on the
    // parent's origin, whatever the pivot.
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
  };

  static ParentRect RectOf(const GameObject* o) {
    ParentRect p;
    if (o && o->HasRect()) {
      p.size = o->RectSize();
      p.pivot = o->Pivot();
    }
    return p;
  }

  // Visits one object and then its children. `blocks` and `order` are passed by value, so a group
  // or nested canvas changes them for its own object and subtree but not for siblings.
  void Node(GameObject& o, const Affine& parentWorld, const ParentRect& parent, bool blocks, int order, bool isRoot) {
    if (!o.ActiveInHierarchy()) return;
    // Same arithmetic as GameObject::LocalPosition / LocalRect, top-down.
    Vec3 lp;
    ParentRect mine;
    Rect rect;
    if (const RectData* r = o.RectInfo()) {
      // Example: a parent of 200x100 with pivot (0.5, 0.5) has parentMin (-100, -50). Both anchors
      // at (1, 1) give aMin = aMax = (100, 50), and an anchored position of (-10, -10) puts the
      // pivot at (90, 40).
      Vec2 parentMin{-parent.pivot.x * parent.size.x, -parent.pivot.y * parent.size.y};
      Vec2 aMin = parentMin + r->anchorMin * parent.size;
      Vec2 aMax = parentMin + r->anchorMax * parent.size;
      Vec2 ref = aMin + (aMax - aMin) * r->pivot;
      Vec3 a = o.AnchoredPosition3D();
      lp = Vec3{ref.x + a.x, ref.y + a.y, a.z};
      // With equal anchors the size is just sizeDelta. With anchors (0, 0) to (1, 1) in a 200x100
      // parent, a sizeDelta of (-20, -20) gives 180x80.
      mine.size = (r->anchorMax - r->anchorMin) * parent.size + r->sizeDelta;
      mine.pivot = r->pivot;
      rect = Rect{-r->pivot.x * mine.size.x, -r->pivot.y * mine.size.y, mine.size.x, mine.size.y};
    } else {
      lp = o.LocalPosition();
    }
    Vec3 scale = o.LocalScale();
    Vec3 euler = o.LocalEuler();
    Affine toParent;
    // Unrotated objects take a shortcut that fills the diagonal directly. Neither branch uses the
    // z scale.
    if (euler.x == 0 && euler.y == 0 && euler.z == 0) {
      toParent.m[0][0] = scale.x;
      toParent.m[1][1] = scale.y;
      toParent.t = lp;
    } else {
      toParent = Affine::Compose(lp, o.LocalRotation(), {scale.x, scale.y, 1});
    }
    Affine world = parentWorld * toParent;
    std::size_t filtersBefore = filters.size();
    int graphicCount = 0;
    bool masked = false;
    // All components are read before any graphic is tested, so a group or filter takes effect even
    // when it comes after the graphic in the component list.
    for (auto& c : o.Components()) {
      CanvasComponent* cc = AsCanvasComponent(c.get());
      if (!cc || !cc->Enabled()) continue;
      switch (cc->CanvasRoles()) {
        case CanvasComponent::kGraphic:
          if (graphicCount < 8) graphics[graphicCount++] = static_cast<Graphic*>(cc);
          break;
        case CanvasComponent::kGroup: {
          auto* g = static_cast<CanvasGroup*>(cc);
          // One non-blocking group above is enough to turn hits off for the subtree; a group that
          // ignores its parents starts afresh with its own setting.
          blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
          break;
        }
        case CanvasComponent::kMask: masked = true; break;
        // The world transform is kept with the filter because objects further down must be tested
        // in the filter's coordinates, not their own.
        case CanvasComponent::kFilter: filters.push_back({static_cast<RaycastFilter*>(cc), world}); break;
        case CanvasComponent::kCanvas: {
          auto* nested = static_cast<Canvas*>(cc);
          // The root's order was already passed in by RaycastAll, so only a nested canvas that
          // overrides sorting replaces it here.
          if (!isRoot && nested->OverrideSorting()) order = nested->SortingOrder();
          break;
        }
        default: break;
      }
    }
    // Worked out at first need and then shared by the graphics and the mask, so objects with
    // neither skip the ray calculation.
    int localState = 0;  // 0 not worked out yet, 1 found, 2 the rect plane is not crossed
    Vec2 local;
    auto localPoint = [&]() -> bool {
      if (localState == 0) localState = RayToLocalPoint(world, ray, local) ? 1 : 2;
      return localState == 1;
    };
    for (int i = 0; i < graphicCount; ++i) {
      Graphic* g = graphics[i];
      // Counted before any test can reject the graphic, so the depth is its place in the drawing
      // order and not its place among the hits.
      int d = depth++;
      if (!blocks || !g->RaycastTarget()) continue;
      if (!localPoint() || !rect.Contains(local)) continue;
      if (!g->IsRaycastLocationValid(local) || !FiltersAccept()) continue;
      RaycastResult r;
      r.gameObject = Ref<GameObject>(&o);
      r.graphic = Ref<Graphic>(g);
      r.worldPosition = world.Apply(Vec3{local.x, local.y, 0});
      r.localPosition = local;
      r.screenPosition = screen;
      r.sortingOrder = order;
      r.depth = d;
      r.overlay = overlay;
      out.push_back(std::move(r));
    }
    // The mask clips the children only; this object's own graphics were tested above. A ray that
    // misses the rect's plane counts as outside.
    if (masked && !(localPoint() && rect.Contains(local))) {
      // Nothing below a mask is hit outside it; still count the graphics
      // below for draw order.
      CountGraphics(o);
    } else {
      // Children come after the object's own graphics and in sibling order, so a child gets a
      // higher depth than its parent and a later sibling a higher one than an earlier.
      for (std::size_t i = 0; i < o.ChildCount(); ++i) Node(*o.Child(i), world, mine, blocks, order, false);
    }
    filters.resize(filtersBefore);
  }

  // Advances `depth` past a clipped subtree without testing hits. Like Node, it skips inactive
  // objects and disabled graphics but counts graphics that are no raycast targets.
  void CountGraphics(GameObject& o) {
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
      GameObject& ch = *o.Child(i);
      if (!ch.ActiveInHierarchy()) continue;
      for (auto& c : ch.Components()) {
        CanvasComponent* cc = AsCanvasComponent(c.get());
        if (cc && cc->Enabled() && cc->CanvasRoles() == CanvasComponent::kGraphic) ++depth;
      }
      CountGraphics(ch);
    }
  }
};

// Scene order, root order, then sibling indices: compares canvases by
// where they are in the hierarchy.
std::vector<int> HierarchyKey(const GameObject& o, const std::vector<Scene*>& scenes) {
  // Built from the object upwards and reversed at the end. The third child of the second root in
  // the first scene gets {0, 1, 2}; compared as vectors, an ancestor's shorter key sorts before
  // those of its descendants.
  std::vector<int> key;
  const GameObject* cur = &o;
  while (cur->Parent()) {
    key.push_back(cur->SiblingIndex());
    cur = cur->Parent();
  }
  Scene* scene = cur->GetScene();
  int rootIndex = 0;
  if (scene)
    for (std::size_t i = 0; i < scene->RootCount(); ++i)
      if (scene->Root(i) == cur) rootIndex = static_cast<int>(i);
  key.push_back(rootIndex);
  int sceneIndex = 0;
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == scene) sceneIndex = static_cast<int>(i);
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  struct Root {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Root> roots;
  std::vector<Scene*> scenes;
  for (Canvas* c : Canvas::Active()) {
    // Nested canvases are left out because the walk from their root canvas reaches them; listing
    // them too would report their graphics twice.
    if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    // Fetched once, at the first canvas that needs it. Without a current runtime the list stays
    // empty and every key gets scene index 0.
    if (scenes.empty() && Runtime::Current()) scenes = Runtime::Current()->LoadedScenes();
    roots.push_back({c, HierarchyKey(c->Owner(), scenes)});
  }
  std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.key < b.key; });
  Walker w(screen, out);
  for (const Root& r : roots) {
    if (!r.canvas->RayAt(screen, w.ray)) continue;
    GameObject& o = r.canvas->Owner();
    // The walk starts at the canvas, so what it would have inherited from objects above
    // (transform, group blocking, rect) is gathered here.
    Affine parentWorld = o.Parent() ? CanvasMatrix(*o.Parent()) : Affine{};
    bool blocks = o.Parent() ? CanvasGroup::GroupsBlockRaycasts(*o.Parent()) : true;
    w.overlay = r.canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
    w.Node(o, parentWorld, Walker::RectOf(o.Parent()), blocks, r.canvas->SortingOrder(), true);
  }
  // Hits come out of the walk in drawing order; with one sorting order and
  // one kind of canvas, front to back is that order reversed.
  bool uniform = true;
  for (std::size_t i = 1; i < out.size() && uniform; ++i)
    uniform = out[i].overlay == out[0].overlay && out[i].sortingOrder == out[0].sortingOrder;
  if (uniform) {
    std::reverse(out.begin(), out.end());
  } else {
    // Overlay canvases come first, then higher sorting orders, then higher depths. With one kind
    // of canvas, depths 0, 1, 2 and sorting orders 0, 5, 0 come out as depths 1, 2, 0.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
      if (a.overlay != b.overlay) return a.overlay;
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
      return a.depth > b.depth;
    });
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> out;
  RaycastAll(screen, out);
  return out;
}

// ---------------------------------------------------------------- life

EventSystem::EventSystem(const EventSystem& other) : Component(other), dragThreshold_(other.dragThreshold_) {}

EventSystem* EventSystem::Current() { return g_systems.empty() ? nullptr : g_systems.back(); }

void EventSystem::OnEnable() {
  // `listed_` keeps a system from entering the list twice if it is enabled again without an
  // OnDisable between.
  if (!listed_) g_systems.push_back(this);
  listed_ = true;
  for (int b = 0; b < 3; ++b) {
    mouse_[b] = PointerEventData{};
    // The buttons get consecutive ids downwards: left has kMousePointerId, right one less, middle
    // two less. IsPointerOverGameObject relies on this range.
    mouse_[b].pointerId = kMousePointerId - b;
    mouse_[b].button = static_cast<PointerButton>(b);
  }
  touches_.clear();
  Runtime& rt = Runtime::Instance();
  Input::Install(rt);
  hook_ = rt.AddFrameHook(FramePhase::Input, [this] { ProcessFrame(); }, 0);
  hookRuntime_ = &rt;
}

void EventSystem::OnDisable() {
  if (listed_) g_systems.erase(std::remove(g_systems.begin(), g_systems.end(), this), g_systems.end());
  listed_ = false;
  // A hook id means something only in the runtime that issued it, so it is removed only while that
  // runtime is still current. The stored pointer is compared, not followed.
  if (hook_ && Runtime::Current() && Runtime::Current() == hookRuntime_) Runtime::Current()->RemoveFrameHook(hook_);
  hook_ = 0;
}

void EventSystem::SetSelected(GameObject* object) {
  if (selected_.Get() == object) return;
  BaseEventData data;
  if (GameObject* old = selected_.Get()) {
    // Cleared before the call, so during OnDeselect CurrentSelected() is already null. The same
    // event data goes to both calls: a Use() in OnDeselect still shows in OnSelect.
    selected_ = nullptr;
    Execute<DeselectHandler>(old, "OnDeselect", [&](DeselectHandler& h) { h.OnDeselect(data); });
  }
  selected_ = object;
  if (object) {
    data.selectedObject = object;
    Execute<SelectHandler>(object, "OnSelect", [&](SelectHandler& h) { h.OnSelect(data); });
  }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // All three mouse ids are answered from the left button's record, because MoveMouse updates
  // hover on that one alone.
  if (pointerId <= kMousePointerId && pointerId >= kMousePointerId - 2) return mouse_[0].pointerEnter.Alive();
  auto it = touches_.find(pointerId);
  return it != touches_.end() && it->second.pointerEnter.Alive();
}

// ---------------------------------------------------------------- pointers

PointerEventData& EventSystem::Mouse(int button) { return mouse_[button < 0 ? 0 : (button > 2 ? 2 : button)]; }

PointerEventData* EventSystem::FindTouch(int finger) {
  auto it = touches_.find(finger);
  return it == touches_.end() ? nullptr : &it->second;
}

RaycastResult EventSystem::FrontHit(Vec2 screen) {
  RaycastAll(screen, hits_);
  RaycastResult r = hits_.empty() ? RaycastResult{} : hits_.front();
  // Set even when nothing was hit, since Track takes the pointer's new position from the result.
  r.screenPosition = screen;
  // The member keeps its allocation for the next raycast but holds no handles in between.
  hits_.clear();
  return r;
}

void EventSystem::ProcessFrame() {
  if (Current() != this) return;  // one event system delivers: the current one
  const auto& samples = Input::PointerSamples();
  if (samples.empty()) return;  // most frames: nothing to deliver, no module to look for
  bool module = false;
  for (auto& c : Owner().Components())
    if (dynamic_cast<StandaloneInputModule*>(c.get()) && c->IsActiveAndEnabled()) module = true;
  if (!module) return;
  // A handler may destroy or disable this system in the middle of the samples; the loop checks
  // both before each one and drops the rest.
  Ref<EventSystem> self(this);
  for (std::size_t i = 0; i < samples.size() && self && IsActiveAndEnabled(); ++i) {
    PointerSample s = samples[i];
    ProcessPointer(s);
  }
}

void EventSystem::ProcessPointer(const PointerSample& s) {
  if (s.touch) {
    switch (s.action) {
      case PointerAction::Down: {
        PointerEventData& d = touches_[s.pointerId];
        // A finger starts from a fresh record, with no last press, so the click count of a touch
        // press is 1.
        d = PointerEventData{};
        d.pointerId = s.pointerId;
        d.touch = true;
        d.position = s.position;
        RaycastResult hit = FrontHit(s.position);
        d.pointerCurrentRaycast = hit;
        Hover(d, hit.gameObject.Get());
        Press(d, hit);
        break;
      }
      case PointerAction::Move: {
        PointerEventData* d = FindTouch(s.pointerId);
        // A finger without a record, such as one already down when the system was enabled, is
        // ignored until its next Down.
        if (!d) return;
        Move(*d, FrontHit(s.position));
        break;
      }
      case PointerAction::Up:
      case PointerAction::Cancel: {
        PointerEventData* d = FindTouch(s.pointerId);
        if (!d) return;
        RaycastResult hit = FrontHit(s.position);
        // The record follows the finger first, so the release handlers see the final position.
        // Hover is cleared after Release, which puts OnPointerExit after OnPointerUp and
        // OnPointerClick.
        Track(*d, hit);
        Release(*d, hit, s.action == PointerAction::Cancel);
        Hover(*d, nullptr);
        touches_.erase(s.pointerId);
        break;
      }
      case PointerAction::Scroll: break;
    }
    return;
  }
  switch (s.action) {
    case PointerAction::Move: {
      MoveMouse(s.position);
      // Each button has its own press and drag target, so drags with different buttons can run at
      // once. All three records were moved before the first handler of a drag runs.
      for (int b = 0; b < 3; ++b) ProcessDrag(mouse_[b]);
      break;
    }
    case PointerAction::Down:
    case PointerAction::Up:
    case PointerAction::Cancel: {
      if (s.button < 0 || s.button > 2) return;
      // Moving comes first, so hover and position are up to date when the press or release
      // handlers run.
      RaycastResult hit = MoveMouse(s.position);
      PointerEventData& d = Mouse(s.button);
      if (s.action == PointerAction::Down) {
        Press(d, hit);
      } else {
        Release(d, hit, s.action == PointerAction::Cancel);
      }
      break;
    }
    case PointerAction::Scroll: {
      RaycastResult hit = FrontHit(s.position);
      PointerEventData& d = mouse_[0];
      d.scrollDelta = s.scrollDelta;
      d.pointerCurrentRaycast = hit;
      ExecuteHierarchy<ScrollHandler>(hit.gameObject.Get(), "OnScroll", [&](ScrollHandler& h) { h.OnScroll(d); });
      // The scroll amount is set only for the time of the call; later events on this record must
      // not carry it.
      d.scrollDelta = Vec2{};
      break;
    }
  }
}

void EventSystem::Track(PointerEventData& d, const RaycastResult& hit) {
  d.delta = hit.screenPosition - d.position;
  d.position = hit.screenPosition;
  d.pointerCurrentRaycast = hit;
}

RaycastResult EventSystem::MoveMouse(Vec2 position) {
  RaycastResult hit = FrontHit(position);
  for (PointerEventData& d : mouse_) Track(d, hit);
  Hover(mouse_[0], hit.gameObject.Get());
  return hit;
}

void EventSystem::Move(PointerEventData& d, const RaycastResult& hit) {
  Track(d, hit);
  Hover(d, hit.gameObject.Get());
  ProcessDrag(d);
}

void EventSystem::Hover(PointerEventData& d, GameObject* newEnter) {
  // Handlers may destroy objects; the new target is held by a handle throughout.
  Ref<GameObject> target(newEnter);
  // With no new target, or no living old one, there is no common ancestor to look for: everything
  // still hovered gets its exit. The list is swapped out first, so handlers see it empty.
  if (!newEnter || !d.pointerEnter) {
    std::vector<Ref<GameObject>> old;
    old.swap(d.hovered);
    for (auto& h : old)
      if (GameObject* o = h.Get()) Execute<PointerExitHandler>(o, "OnPointerExit", [&](PointerExitHandler& x) { x.OnPointerExit(d); });
    d.pointerEnter = nullptr;
    if (!target) return;
  }
  if (d.pointerEnter.Get() == target.Get()) return;
  // The nearest object above both the old and the new target stays hovered.
  Ref<GameObject> common;
  // Example: moving from A/B/C to A/D finds A in common. C and then B get an exit, D gets an
  // enter, and A hears nothing.
  if (GameObject* old = d.pointerEnter.Get()) {
    for (GameObject* a = old; a && !common; a = a->Parent())
      for (GameObject* b = target.Get(); b; b = b->Parent())
        if (a == b) {
          common = Ref<GameObject>(a);
          break;
        }
    std::vector<Ref<GameObject>> leaving;
    for (GameObject* a = old; a && a != common.Get(); a = a->Parent()) leaving.emplace_back(a);
    for (auto& l : leaving) {
      GameObject* o = l.Get();
      if (!o) continue;
      Execute<PointerExitHandler>(o, "OnPointerExit", [&](PointerExitHandler& x) { x.OnPointerExit(d); });
      // Drops the object that was just left, along with handles whose objects have been destroyed.
      std::erase_if(d.hovered, [&](const Ref<GameObject>& r) { return !r.Alive() || r.Get() == o; });
    }
  }
  // The exit handlers may have destroyed the new target.
  if (!target) {
    d.pointerEnter = nullptr;
    return;
  }
  d.pointerEnter = target;
  std::vector<Ref<GameObject>> entering;
  for (GameObject* a = target.Get(); a && a != common.Get(); a = a->Parent()) entering.emplace_back(a);
  for (auto& e : entering) {
    GameObject* o = e.Get();
    if (!o) continue;
    Execute<PointerEnterHandler>(o, "OnPointerEnter", [&](PointerEnterHandler& x) { x.OnPointerEnter(d); });
    d.hovered.push_back(e);
  }
}

void EventSystem::Press(PointerEventData& d, const RaycastResult& hit) {
  d.eligibleForClick = true;
  d.delta = Vec2{};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = hit;
  d.Reset();
  GameObject* cur = hit.gameObject.Get();
  Ref<GameObject> curRef(cur);

  // Pressing elsewhere moves the selection (or clears it).
  GameObject* selectable = GetEventHandler<SelectHandler>(cur);
  // When nothing at or above the hit takes selection, `selectable` is null and the current
  // selection is cleared.
  if (selectable != selected_.Get()) SetSelected(selectable);
  // Selection handlers may destroy the hit object, as may the press handlers below, so the raw
  // pointer is checked against its handle after each round of calls.
  if (!curRef) cur = nullptr;

  Ref<GameObject> pressed = ExecuteHierarchy<PointerDownHandler>(cur, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(d); });
  if (!curRef) cur = nullptr;
  // An object that handles clicks but not presses still becomes the pressed object; without this
  // Release would find nothing to click.
  if (!pressed) pressed = Ref<GameObject>(GetEventHandler<PointerClickHandler>(cur));

  double now = Time::UnscaledNow();
  // Time runs from press to press on the same object: presses at 1.0, 1.2 and 1.6 seconds count 1,
  // 2, 1. `lastPress` is filled in by Release.
  if (pressed.Get() && pressed == d.lastPress && now - d.clickTime < 0.3) {
    ++d.clickCount;
  } else {
    d.clickCount = 1;
  }
  d.clickTime = now;
  d.pointerPress = pressed;
  d.rawPointerPress = curRef;
  d.pointerDrag = Ref<GameObject>(GetEventHandler<DragHandler>(cur));
  // Comes after useDragThreshold was set to true above, so a handler that turns it off keeps it
  // off for the whole press.
  if (GameObject* drag = d.pointerDrag.Get())
    Execute<InitializePotentialDragHandler>(drag, "OnInitializePotentialDrag",
                                            [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(PointerEventData& d, const RaycastResult& hit, bool cancelled) {
  Ref<GameObject> pressed = d.pointerPress;
  if (GameObject* p = pressed.Get()) Execute<PointerUpHandler>(p, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = GetEventHandler<PointerClickHandler>(hit.gameObject.Get());
  // A click needs the press and the release to resolve to the same object. Releasing elsewhere or
  // a cancel gives none, though the pressed object has had its OnPointerUp. The null test keeps a
  // missing press from matching a missing click target.
  if (!cancelled && pressed.Get() && pressed.Get() == clickTarget && d.eligibleForClick)
    Execute<PointerClickHandler>(clickTarget, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(d); });
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    Execute<EndDragHandler>(drag, "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(d); });
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.lastPress = pressed;
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.Get();
  if (!drag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    Vec2 moved = d.position - d.pressPosition;
    // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag, while (6, 7) gives 85 and does not.
    bool far = moved.x * moved.x + moved.y * moved.y >= dragThreshold_ * dragThreshold_;
    if (d.useDragThreshold && !far) return;
    Execute<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    // Set after OnBeginDrag, so that handler still sees `dragging` false. The same step goes on to
    // send the first OnDrag.
    d.dragging = true;
  }
  // When the drag belongs to another object than the press, such as a scroll area around a button,
  // the pressed object gets its OnPointerUp now and loses the click. If both are the same object,
  // the click stays possible.
  if (GameObject* p = d.pointerPress.Get(); p && p != d.pointerDrag.Get()) {
    Execute<PointerUpHandler>(p, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Looked up again because the handlers above may have destroyed the drag target.
  if (GameObject* dr = d.pointerDrag.Get()) Execute<DragHandler>(dr, "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
}

}  // namespace engine
