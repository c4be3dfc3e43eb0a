/*
 * Runs the scene tree: an object owns its children and components, and a scene owns its root
 * objects. Creating, copying, adopting and reparenting first place the object under its owner,
 * then call UpdateActivation, which wakes or disables the subtree if its effective state changed.
 * Local transform values are stored, while world values are computed by walking up the parents; a
 * rect adds anchors to the local position. Destruction runs the hooks while the tree is still
 * linked and frees memory afterwards.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

std::string HookName(const Component* c, const char* hook) {
  return c->TypeName() + "." + hook;
}

// Passes the non-empty parts of the path to fn, which ends the walk by returning false; "a//b/"
// gives "a" and "b".
template <typename Fn>
void ForEachSegment(std::string_view path, Fn&& fn) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start && !fn(path.substr(start, end - start))) return;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
}

// Depth first: a match deep under an early sibling wins over a later sibling. Without
// includeInactive an inactive child is skipped with its whole subtree.
GameObject* FindDeepIn(const GameObject& o, std::string_view name, bool includeInactive) {
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    GameObject* c = o.Child(i);
    if (!includeInactive && !c->ActiveInHierarchy()) continue;
    if (c->Name() == name) return c;
    if (GameObject* d = FindDeepIn(*c, name, includeInactive)) return d;
  }
  return nullptr;
}

// Visits an object before its children; a false from fn ends the whole walk, not just one branch.
template <typename Fn>
bool WalkTree(GameObject* o, Fn&& fn) {
  if (!fn(o)) return false;
  for (size_t i = 0; i < o->ChildCount(); ++i)
    if (!WalkTree(o->Child(i), fn)) return false;
  return true;
}

}  // namespace

GameObject::GameObject(std::string_view name) : name_(name) {}

GameObject::~GameObject() {
  // Children go first, so the parent's components still exist while those of the children are
  // destroyed.
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
  Runtime& rt = Runtime::Instance();
  std::unique_ptr<GameObject> owned(new GameObject(name));
  GameObject* o = owned.get();
  if (parent) {
    parent->AdoptChild(std::move(owned), -1);
  } else {
    Scene& scene = rt.ActiveScene();
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(owned));
  }
  // A root has no parent to ask, so its place in a scene counts as an active parent.
  o->UpdateActivation(parent ? parent->activeInHierarchy_ : true);
  return o;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string_view name) {
  return std::unique_ptr<GameObject>(new GameObject(name));
}

// ---------------------------------------------------------------- activation

Scene* GameObject::GetScene() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // The scene pointer is kept on roots; AdoptChild clears it on children, so they must ask their
  // root.
  return o->scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A detached object has neither parent nor scene, so it stays inactive whatever activeSelf_
  // says.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
  UpdateActivation(parentActive);
}

// Acts on a change of the effective state and does nothing otherwise, so callers may run it after
// any move.
void GameObject::UpdateActivation(bool parentActive) {
  bool should = activeSelf_ && parentActive && !tearingDown_;
  if (should && !activeInHierarchy_) {
    ActivateTree();
  } else if (!should && activeInHierarchy_) {
    DeactivateTree();
  }
}

void GameObject::ActivateTree() {
  if (activeInHierarchy_) return;
  // Set before the hooks, so Awake sees an active object and a SetActive(false) inside it can
  // clear the flag and end both loops.
  activeInHierarchy_ = true;
  Runtime* rt = Runtime::Current();
  // Awake may attach components and make the vector reallocate, hence the index and the size read
  // each round. Attach wakes such a component at once, and awoken_ keeps this loop from waking it
  // again.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      // Marked before the call, so Awake is not repeated if it throws or if the object is switched
      // off and on inside it.
      c->awoken_ = true;
      Guarded(HookName(c, "Awake"), [c] { c->Awake(); });
    }
    // Awake may have disabled the component or deactivated the object, so these flags are tested
    // after it.
    if (activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroying_ && rt) rt->OnComponentEnabled(c);
  }
  for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
    GameObject* ch = children_[i].get();
    // A child that is switched off itself keeps everything below it inactive.
    if (ch->activeSelf_ && !ch->tearingDown_) ch->ActivateTree();
  }
}

void GameObject::DeactivateTree() {
  if (!activeInHierarchy_) return;
  // Cleared first, so IsActiveAndEnabled and StartRoutine already treat the components as inactive
  // while they are being disabled.
  activeInHierarchy_ = false;
  Runtime* rt = Runtime::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Goes by enableCalled_, not enabled_: the setting is left alone here and decides again at the
    // next activation.
    if (c->enableCalled_ && rt) rt->OnComponentDisabled(c);
    if (c->routineCount_ > 0 && rt) rt->StopRoutines(c);
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->DeactivateTree();
}

// ---------------------------------------------------------------- hierarchy

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  // Hands ownership to the caller, who must place the object again or let it be deleted. The
  // result is null if no owner lists it. The activation state is not touched.
  std::unique_ptr<GameObject> owned;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == this) {
        owned = std::move(*it);
        list.erase(it);
        return;
      }
    }
  };
  if (parent_) {
    take(parent_->children_);
  } else if (scene_) {
    take(scene_->roots_);
  }
  parent_ = nullptr;
  scene_ = nullptr;
  return owned;
}

// Appends when the index is negative or past the end. It just links the child; the caller must run
// UpdateActivation on it afterwards.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  // Either case would close a loop of parents, and the walks up parent_ would not end.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Log::Error(Format("SetParent: {0} cannot become a child of itself or of its own child", name_));
    return;
  }
  if (parent && parent == parent_) return;
  if (IsDetached()) {
    Log::Error(Format("SetParent: {0} is a detached prototype; Instantiate it instead", name_));
    return;
  }
  Vec3 worldPos;
  Quat worldRot;
  Vec3 worldScale;
  // World values must be read while the old parents are still linked.
  if (keepWorld) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  // Read before DetachFromOwner clears the links, so an object moved to the top level stays in its
  // scene.
  Scene* scene = GetScene();
  std::unique_ptr<GameObject> owned = DetachFromOwner();
  if (!owned) return;
  if (parent) {
    parent->AdoptChild(std::move(owned), -1);
  } else {
    if (!scene) scene = &Runtime::Instance().ActiveScene();
    scene_ = scene;
    scene->roots_.push_back(std::move(owned));
  }
  if (keepWorld) {
    SetPosition(worldPos);
    Quat parentRot = parent_ ? parent_->Rotation() : Quat{};
    // A world rotation is the parent's times the local one, so the parent's inverse takes the
    // parent's part out.
    Quat local = parentRot.Inverse() * worldRot;
    Quat current = LocalRotation();
    float dot = local.x * current.x + local.y * current.y + local.z * current.z + local.w * current.w;
    // A dot near 1 or -1 means the same rotation, since q and -q turn alike. The stored angles are
    // then kept, because converting back could give different angles for the same pose.
    if (std::fabs(dot) < 0.99999f) localEuler_ = local.ToEuler();
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is 0
    // takes the world value undivided.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  // Comes after the transform is set, so hooks see the final place. A move between two active
  // parents calls no activation hook.
  UpdateActivation(parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
}

int GameObject::SiblingIndex() const {
  // Roots are ordered in their scene's list, children in their parent's; a detached object reports
  // 0.
  const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  int current = SiblingIndex();
  int last = static_cast<int>(list->size()) - 1;
  int target = std::clamp(index, 0, last);
  if (target == current) return;
  // The target is the position after removal: in A B C D, moving A to 2 leaves B C D and inserts
  // at 2, giving B C A D.
  auto owned = std::move((*list)[current]);
  list->erase(list->begin() + current);
  list->insert(list->begin() + target, std::move(owned));
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  ForEachSegment(path, [&](std::string_view seg) {
    at = at->FindChild(seg);
    return at != nullptr;
  });
  // If no segment was looked up, an empty path means the object itself, while a path of slashes
  // alone gives null. A segment that was not found has already left null in "at".
  return at == this ? (path.empty() ? const_cast<GameObject*>(this) : nullptr) : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(std::string_view name) const { return FindDeepIn(*this, name, true); }

std::string GameObject::HierarchyPath(char separator) const {
  std::vector<const GameObject*> chain;
  // Collected from the object up to the root, then read backwards so that the root's name comes
  // first.
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out.push_back(separator);
    out += (*it)->name_;
  }
  return out;
}

GameObject* GameObject::FindRoot(std::string_view name) {
  Runtime& rt = Runtime::Instance();
  for (Scene* s : rt.LoadedScenes())
    if (GameObject* r = s->FindRoot(name)) return r;
  return nullptr;
}

// "/A/B/C" takes the root A and then finds "B/C" below it; "A/" gives A itself. If several roots
// share the name, just the first is tried.
GameObject* GameObject::FindByPath(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* root = FindRoot(first);
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

GameObject* GameObject::FindAnywhere(std::string_view name, bool includeInactive) {
  Runtime& rt = Runtime::Instance();
  for (Scene* s : rt.LoadedScenes()) {
    for (size_t i = 0; i < s->RootCount(); ++i) {
      GameObject* r = s->Root(i);
      if (!includeInactive && !r->ActiveInHierarchy()) continue;
      if (r->Name() == name) return r;
      if (GameObject* d = FindDeepIn(*r, name, includeInactive)) return d;
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : Runtime::Instance().LoadedScenes()) {
    for (size_t i = 0; i < s->RootCount(); ++i) {
      WalkTree(s->Root(i), [&](GameObject* o) {
        // Returning true lets the walk go on to the siblings; false would end it for this whole
        // root.
        if (!o->ActiveInHierarchy()) return true;
        if (o->Tag() == tag) out.push_back(o);
        return true;
      });
    }
  }
  return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  for (Scene* s : Runtime::Instance().LoadedScenes()) {
    for (size_t i = 0; i < s->RootCount() && !found; ++i) {
      WalkTree(s->Root(i), [&](GameObject* o) {
        if (o->ActiveInHierarchy() && o->Tag() == tag) found = o;
        return found == nullptr;
      });
    }
    if (found) break;
  }
  return found;
}

// ---------------------------------------------------------------- transform

Vec2 GameObject::ParentRectSize() const {
  return parent_ && parent_->rect_ ? parent_->RectSize() : Vec2{0, 0};
}

// Gives the point in the parent's space from which anchoredPosition is measured: the anchors span
// a box in the parent's rect, and this rect's pivot picks a point in it. A 200 by 100 parent with
// pivot (0.5, 0.5) starts at (-100, -50); anchors (0, 0) to (1, 0) and own pivot (0.5, 0.5) then
// give (0, -50). The caller must make sure that rect_ is set. With no parent rect the point is the
// origin.
Vec2 GameObject::AnchorReference() const {
  Vec2 ps{0, 0};
  Vec2 pp{0.5f, 0.5f};
  if (parent_ && parent_->rect_) {
    ps = parent_->RectSize();
    pp = parent_->rect_->pivot;
  }
  Vec2 parentMin{-pp.x * ps.x, -pp.y * ps.y};
  Vec2 aMin = parentMin + rect_->anchorMin * ps;
  Vec2 aMax = parentMin + rect_->anchorMax * ps;
  return aMin + (aMax - aMin) * rect_->pivot;
}

Vec3 GameObject::LocalPosition() const {
  if (!rect_) return localPosition_;
  Vec2 p = AnchorReference() + rect_->anchoredPosition;
  return {p.x, p.y, localPosition_.z};
}

void GameObject::SetLocalPosition(Vec3 p) {
  if (!rect_) {
    localPosition_ = p;
    return;
  }
  // Solves LocalPosition for the anchored position; z has no anchor and stays in localPosition_.
  rect_->anchoredPosition = Vec2{p.x, p.y} - AnchorReference();
  localPosition_.z = p.z;
}

Affine GameObject::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Ancestors multiply from the left, so a point passes through the innermost transform first.
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

void GameObject::SetPosition(Vec3 world) {
  // The parent's inverse matrix takes the world point into the parent's space; for a root the two
  // spaces are the same.
  SetLocalPosition(parent_ ? parent_->WorldMatrix().Inverse().Apply(world) : world);
}

Vec3 GameObject::LossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and leaves rotation out, so under rotated parents with uneven scale
  // the result is an approximation.
  for (const GameObject* p = parent_; p; p = p->parent_) s = s.Scaled(p->localScale_);
  return s;
}

Quat GameObject::Rotation() const {
  Quat q = LocalRotation();
  for (const GameObject* p = parent_; p; p = p->parent_) q = p->LocalRotation() * q;
  return q;
}

void GameObject::SetEuler(Vec3 worldEuler) {
  Quat parentRot = parent_ ? parent_->Rotation() : Quat{};
  // Under an unrotated parent the angles are stored as given, so 370 stays 370; a trip through a
  // quaternion would lose the full turn.
  if (!parent_ || (parentRot.x == 0 && parentRot.y == 0 && parentRot.z == 0)) {
    localEuler_ = worldEuler;
    return;
  }
  localEuler_ = (parentRot.Inverse() * Quat::FromEuler(worldEuler)).ToEuler();
}

RectData& GameObject::MakeRect() {
  if (!rect_) {
    // Read while rect_ is still null. SetLocalPosition then takes the rect branch and solves the
    // anchored position, so the object stays in place when it gains a rect.
    Vec3 lp = localPosition_;
    rect_ = std::make_unique<RectData>();
    SetLocalPosition(lp);
  }
  return *rect_;
}

Vec2 GameObject::RectSize() const {
  if (!rect_) return {0, 0};
  Vec2 ps = ParentRectSize();
  // The anchors give a share of the parent and sizeDelta is added: width 200, anchors 0 to 1 and
  // delta -20 give 180. With equal anchors the size is sizeDelta alone.
  return (rect_->anchorMax - rect_->anchorMin) * ps + rect_->sizeDelta;
}

void GameObject::SetRectSize(Vec2 size) {
  RectData& r = MakeRect();
  // The reverse of RectSize: width 150 under a 200 wide parent with anchors 0 to 1 stores -50.
  r.sizeDelta = size - (r.anchorMax - r.anchorMin) * ParentRectSize();
}

Rect GameObject::LocalRect() const {
  Vec2 s = RectSize();
  Vec2 p = Pivot();
  // The local origin lies at the pivot, so a 100 by 40 rect with pivot (0.5, 0) starts at x -50, y
  // 0.
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vec2 GameObject::AnchoredPosition() const { return rect_ ? rect_->anchoredPosition : localPosition_.xy(); }

void GameObject::SetAnchoredPosition(Vec2 p) {
  if (rect_) {
    rect_->anchoredPosition = p;
  } else {
    localPosition_.x = p.x;
    localPosition_.y = p.y;
  }
}

Vec3 GameObject::AnchoredPosition3D() const {
  Vec2 a = AnchoredPosition();
  return {a.x, a.y, localPosition_.z};
}

void GameObject::SetAnchoredPosition3D(Vec3 p) {
  SetAnchoredPosition(p.xy());
  localPosition_.z = p.z;
}

// ---------------------------------------------------------------- components

bool GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
  // TearDown may be walking the components now, so a new one is refused and deleted with the
  // unique_ptr.
  if (tearingDown_) {
    Log::Error(Format("AddComponent: {0} is being destroyed", name_));
    return false;
  }
  Component* raw = c.get();
  raw->owner_ = this;
  // typeid on the object itself gives its most derived class. Components made through a descriptor
  // already carry their type.
  if (!raw->type_) raw->type_ = type ? type : &detail::TypeByTypeid(typeid(*raw));
  components_.push_back(std::move(c));
  // On an inactive object Awake waits for ActivateTree.
  if (!activeInHierarchy_) return true;
  raw->awoken_ = true;
  // Awake may destroy the component, so the Ref is tested before raw is read again.
  Ref<Component> alive(raw);
  Guarded(HookName(raw, "Awake"), [raw] { raw->Awake(); });
  if (alive && raw->enabled_ && !raw->enableCalled_ && activeInHierarchy_ && !raw->destroying_) {
    Runtime::Instance().OnComponentEnabled(raw);
  }
  return true;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  Component* raw = c.get();
  return Attach(std::move(c), nullptr) ? raw : nullptr;
}

Component* GameObject::AddComponentByName(std::string_view className) {
  auto c = ComponentRegistry::Create(className);
  if (!c) {
    Log::Error(Format("AddComponent: no component class named \"{0}\"", className));
    return nullptr;
  }
  return AddComponent(std::move(c));
}

Component* GameObject::GetComponentByName(std::string_view className) const {
  for (auto& c : components_) {
    if (c->destroying_) continue;
    const std::string& n = c->TypeName();
    if (n == className) return c.get();
    // The name also matches without its namespace: "Door" finds "game::Door".
    size_t colon = n.rfind("::");
    if (colon != std::string::npos && std::string_view(n).substr(colon + 2) == className) return c.get();
  }
  return nullptr;
}

void GameObject::RemoveComponent(Component* c) {
  Runtime* rt = Runtime::Current();
  // Set first, so a DestroyImmediate on this component from one of its own hooks returns at once.
  c->destroying_ = true;
  if (c->enableCalled_ && rt) rt->OnComponentDisabled(c);
  if (c->routineCount_ > 0 && rt) rt->StopRoutines(c);
  if (c->awoken_) Guarded(HookName(c, "OnDestroy"), [c] { c->OnDestroy(); });
  // Searched for after the hooks, which may have shifted the positions. Erasing deletes c, so the
  // caller must not use it afterwards.
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      components_.erase(it);
      return;
    }
  }
}

// ---------------------------------------------------------------- copies and destruction

std::unique_ptr<GameObject> GameObject::CloneTree(const GameObject& src, CloneMap& map,
                                                  std::vector<Component*>& copies) {
  // Copies settings and structure without placing or waking anything; Instantiate does both later.
  std::unique_ptr<GameObject> o(new GameObject(src.name_));
  o->tag_ = src.tag_;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localEuler_ = src.localEuler_;
  o->localScale_ = src.localScale_;
  if (src.rect_) o->rect_ = std::make_unique<RectData>(*src.rect_);
  map.Add(&src, o.get());
  for (auto& c : src.components_) {
    if (c->destroying_) continue;
    if (!c->type_ || !c->type_->clone) {
      Log::Warning(Format("Instantiate: component {0} on {1} cannot be copied and is left out", c->TypeName(), src.name_));
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->clone(*c);
    copy->owner_ = o.get();
    copy->type_ = c->type_;
    // Objects and components both go into the map, so OnCloned can re-point references of either
    // kind.
    map.Add(c.get(), copy.get());
    copies.push_back(copy.get());
    o->components_.push_back(std::move(copy));
  }
  for (auto& ch : src.children_) {
    auto child = CloneTree(*ch, map, copies);
    child->parent_ = o.get();
    o->children_.push_back(std::move(child));
  }
  return o;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent, bool keepWorld) {
  Runtime& rt = Runtime::Instance();
  CloneMap map;
  std::vector<Component*> copies;
  std::unique_ptr<GameObject> root = CloneTree(original, map, copies);
  // Runs once the whole tree is copied, because a component may refer to an object that is copied
  // after it.
  for (Component* c : copies) Guarded(HookName(c, "OnCloned"), [&] { c->OnCloned(map); });
  GameObject* o = root.get();
  if (parent) {
    parent->AdoptChild(std::move(root), -1);
  } else {
    Scene& scene = rt.ActiveScene();
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(root));
  }
  // Position and rotation are matched to the original, but the local scale stays as copied, so a
  // scaled parent changes the copy's size. A detached original has no place in the world, and its
  // local values are kept.
  if (keepWorld && !original.IsDetached()) {
    o->SetPosition(original.Position());
    Quat parentRot = parent ? parent->Rotation() : Quat{};
    o->localEuler_ = (parentRot.Inverse() * original.Rotation()).ToEuler();
  }
  // Comes last, so Awake sees the final place and the re-pointed references.
  o->UpdateActivation(parent ? parent->activeInHierarchy_ : true);
  return o;
}

// Places the given tree itself, without copying it, and then wakes it.
GameObject* GameObject::Adopt(std::unique_ptr<GameObject> detached, GameObject* parent) {
  if (!detached) return nullptr;
  if (!detached->IsDetached()) {
    Log::Error(Format("Adopt: {0} already belongs to a scene", detached->name_));
    detached.release();  // still owned by its scene
    return nullptr;
  }
  Runtime& rt = Runtime::Instance();
  GameObject* o = detached.get();
  if (parent) {
    parent->AdoptChild(std::move(detached), -1);
  } else {
    Scene& scene = rt.ActiveScene();
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(detached));
  }
  o->UpdateActivation(parent ? parent->activeInHierarchy_ : true);
  return o;
}

// Disables this object's components, tears down the children, then calls its own OnDestroy hooks,
// so a parent's OnDestroy runs after those of its children. It frees nothing; that is left to the
// owner.
void GameObject::TearDown() {
  if (tearingDown_) return;
  // Stops a second run from inside a hook, and from here on Attach refuses components and
  // UpdateActivation cannot wake the object.
  tearingDown_ = true;
  Runtime* rt = Runtime::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    c->destroying_ = true;
    if (c->enableCalled_ && rt) rt->OnComponentDisabled(c);
    if (c->routineCount_ > 0 && rt) rt->StopRoutines(c);
  }
  activeInHierarchy_ = false;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->TearDown();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->awoken_) Guarded(HookName(c, "OnDestroy"), [c] { c->OnDestroy(); });
  }
}

void GameObject::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  Runtime::Instance().QueueDestroy(obj, delay);
}

void GameObject::Destroy(Component* c, float delay) {
  if (!c) return;
  Runtime::Instance().QueueDestroy(c, delay);
}

void GameObject::DestroyImmediate(GameObject* obj) {
  if (!obj || obj->tearingDown_) return;
  if (obj->IsDetached()) {
    Log::Error(Format("DestroyImmediate: {0} is a detached prototype owned by its creator", obj->name_));
    return;
  }
  // The hooks run while parent and scene are still linked, so they can look around the tree;
  // detaching and deleting come after.
  obj->TearDown();
  std::unique_ptr<GameObject> owned = obj->DetachFromOwner();
  owned.reset();
}

void GameObject::DestroyImmediate(Component* c) {
  if (!c || c->destroying_ || !c->owner_) return;
  c->owner_->RemoveComponent(c);
}

void GameObject::DontDestroyOnLoad() {
  GameObject* root = Root();
  // A child cannot be kept apart from its parent, so the whole tree moves.
  if (root != this) Log::Warning(Format("DontDestroyOnLoad only works for root objects; keeping {0}", root->name_));
  Runtime& rt = Runtime::Instance();
  if (root->scene_ == &rt.KeptScene() || root->IsDetached()) return;
  std::unique_ptr<GameObject> owned = root->DetachFromOwner();
  // Must follow DetachFromOwner, which clears scene_.
  root->scene_ = &rt.KeptScene();
  rt.KeptScene().roots_.push_back(std::move(owned));
}

void GameObject::SendMessage(std::string_view method, const std::any& arg) {
  const auto* handlers = Messages::Find(method);
  if (!handlers) return;
  // Handlers may add or destroy components, so the loop runs over a copied list of Refs.
  // Components added meanwhile do not get this message, while disabled ones do.
  std::vector<Ref<Component>> targets;
  targets.reserve(components_.size());
  for (auto& c : components_)
    if (!c->destroying_) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    for (const auto& h : *handlers) {
      // Fetched again for each handler, since the one before may have destroyed the component.
      Component* c = ref.Get();
      if (!c) break;
      bool handled = false;
      Guarded(Format("{0}.{1}", c->TypeName(), method), [&] { handled = h(*c, arg); });
      // The first handler that accepts the component ends its turn; one that returns false or
      // throws lets the next try.
      if (handled) break;
    }
  }
}

}  // namespace engine
