#pragma once
// Scene objects: a named tree with a tag, activation, a transform, an
// optional canvas rect, and components. Objects are owned by their parent
// (roots by their scene); hold engine::Ref, never a raw pointer, across frames.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Runtime;

// The rect of a canvas object. The anchored position is kept, so a child stays
// put relative to its anchors when the parent's rect changes.
struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class GameObject : public Identity {
 public:
  // A new active object at local position 0, scale 1, under `parent`, or a
  // root of the active scene when parent is null.
  static GameObject* Create(std::string_view name, GameObject* parent = nullptr);
  // An object outside every scene (template prototypes). Its components are
  // never awoken; Instantiate copies of it into a scene instead.
  static std::unique_ptr<GameObject> CreateDetached(std::string_view name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // ---- identity and activation
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  Scene* GetScene() const;
  bool IsDetached() const { return !parent_ && !scene_; }
  // Marked by Destroy; the object goes at the end of the frame.
  bool DestroyRequested() const { return destroyRequested_; }

  // ---- hierarchy
  GameObject* Parent() const { return parent_; }
  // Re-parent; keepWorld keeps world placement, otherwise local values stay.
  // A null parent makes it a root of its scene (or the active scene).
  void SetParent(GameObject* parent, bool keepWorld = true);
  std::size_t ChildCount() const { return children_.size(); }
  GameObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  GameObject* Root();
  // Direct child by name.
  GameObject* FindChild(std::string_view name) const;
  // Descendant by slash path relative to this object ("Top/UIMask").
  GameObject* Find(std::string_view path) const;
  // Descendant by name, depth first, this object excluded.
  GameObject* FindDeep(std::string_view name) const;
  // Names from the root down, joined by `separator`.
  std::string HierarchyPath(char separator = '/') const;
  bool IsChildOf(const GameObject* ancestor) const;

  // ---- scene-wide lookups
  // "A/B/C": root named A in a loaded scene, then the path below it.
  static GameObject* FindByPath(std::string_view path);
  // Any object by bare name; active objects only unless includeInactive.
  static GameObject* FindAnywhere(std::string_view name, bool includeInactive = false);
  static GameObject* FindRoot(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindAllWithTag(std::string_view tag);

  // ---- transform (degrees for Euler angles)
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 LocalEuler() const { return localEuler_; }
  void SetLocalEuler(Vec3 e) { localEuler_ = e; }
  Quat LocalRotation() const { return Quat::FromEuler(localEuler_); }
  Affine LocalMatrix() const { return Affine::Compose(LocalPosition(), LocalRotation(), localScale_); }
  Affine WorldMatrix() const;
  Vec3 Position() const { return WorldMatrix().t; }
  void SetPosition(Vec3 world);
  Vec3 LossyScale() const;
  Quat Rotation() const;
  Vec3 Euler() const { return Rotation().ToEuler(); }
  void SetEuler(Vec3 worldEuler);
  Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
  Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

  // ---- canvas rect
  bool HasRect() const { return rect_ != nullptr; }
  RectData& MakeRect();  // gives the object a rect (keeps its local position)
  const RectData* RectInfo() const { return rect_.get(); }
  Vec2 AnchorMin() const { return rect_ ? rect_->anchorMin : Vec2{0.5f, 0.5f}; }
  Vec2 AnchorMax() const { return rect_ ? rect_->anchorMax : Vec2{0.5f, 0.5f}; }
  Vec2 Pivot() const { return rect_ ? rect_->pivot : Vec2{0.5f, 0.5f}; }
  Vec2 SizeDelta() const { return rect_ ? rect_->sizeDelta : Vec2{0, 0}; }
  void SetAnchorMin(Vec2 v) { MakeRect().anchorMin = v; }
  void SetAnchorMax(Vec2 v) { MakeRect().anchorMax = v; }
  void SetPivot(Vec2 v) { MakeRect().pivot = v; }
  void SetSizeDelta(Vec2 v) { MakeRect().sizeDelta = v; }
  // The rect's actual width and height (anchors stretched over the parent's rect).
  Vec2 RectSize() const;
  // Sets the size the rect ends up with, whatever its anchors.
  void SetRectSize(Vec2 size);
  // The rect in local coordinates (origin at the pivot).
  Rect LocalRect() const;
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  Vec3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vec3 p);

  // ---- components
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    return Attach(std::move(c), &TypeOf<T>()) ? raw : nullptr;
  }
  // Adds a component made elsewhere (by the registry, by a template loader).
  Component* AddComponent(std::unique_ptr<Component> c);
  Component* AddComponentByName(std::string_view className);

  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  Component* GetComponentByName(std::string_view className) const;
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // Self first, then descendants depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // ---- copies, destruction, scenes
  // A deep copy with its components; references inside the copied tree are
  // re-pointed at the copy (Component::OnCloned). The copy's creation hooks
  // run once it is placed under an active parent.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool keepWorld = false);
  // Places a detached tree (a prototype nobody copies any more) under
  // `parent`, or as a root of the active scene, and wakes it like a new
  // object; cheaper than Instantiate and keeps components that cannot be
  // copied. Returns the placed root.
  static GameObject* Adopt(std::unique_ptr<GameObject> detached, GameObject* parent = nullptr);
  // Destroys at the end of this frame, or after `delay` seconds of scaled time.
  static void Destroy(GameObject* obj, float delay = 0);
  static void Destroy(Component* c, float delay = 0);
  // Destroys now: every Ref to it or its components reads empty on return.
  static void DestroyImmediate(GameObject* obj);
  static void DestroyImmediate(Component* c);
  // Keeps this root object (and its tree) across scene loads.
  void DontDestroyOnLoad();

  // Calls the handlers registered under `method` on every component of this
  // object; no receiver is fine.
  void SendMessage(std::string_view method, const std::any& arg = {});

 private:
  friend class Runtime;
  friend class Scene;
  friend class Component;
  explicit GameObject(std::string_view name);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  // False (and the component freed) when the object is being destroyed.
  bool Attach(std::unique_ptr<Component> c, const ComponentType* type);
  void RemoveComponent(Component* c);
  std::unique_ptr<GameObject> DetachFromOwner();
  void AdoptChild(std::unique_ptr<GameObject> child, int index);
  void SetSceneRecursive(Scene* scene);
  void UpdateActivation(bool parentActive);
  void ActivateTree();
  void DeactivateTree();
  void TearDown();  // OnDisable/OnDestroy for the subtree, before freeing
  Vec2 ParentRectSize() const;
  Vec2 AnchorReference() const;
  static std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map,
                                               std::vector<Component*>& copies);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool tearingDown_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;  // for rect objects only z is used; x, y live in the rect
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  std::unique_ptr<RectData> rect_;
};

}  // namespace engine
