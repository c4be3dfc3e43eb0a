#pragma once
// One stack of display objects made from a template. A returned object is
// parked under the pool's hidden "cache" node and handed out again (last in,
// first out) instead of being destroyed and made anew; the pool node carries
// this component.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/ui/BaseDataModel.h"

namespace avg {

class GameObjectPool : public engine::Component {
 public:
  // Called with every object handed out (and the page data of the request).
  using InitEvent = std::function<void(engine::GameObject*, const BaseDataModel*)>;

  // Sets the pool up with the template found at the child "_prefab" of the
  // pool node. Without one the pool has no template and hands out nothing.
  void InitPool(InitEvent handler = {});
  // Sets the pool up with `prefab`. A pool set up before has its parked
  // objects and cache node destroyed first, so repeated set-ups never leave
  // hidden orphans behind; objects handed out are not touched.
  void InitPool(engine::GameObject* prefab, InitEvent handler = {});
  // Creates the hidden node "cache" under the pool node.
  void InitCache();

  // The top of the stack, or a new copy of the template when it is empty;
  // put under the pool node (keeping its world placement). Its own active
  // flag is left as it is. Null without a template.
  engine::GameObject* GetObj(const BaseDataModel* model = nullptr);
  // Parks obj under the hidden cache node. An object already parked, or a
  // null or destroyed one, is ignored with a warning.
  void RemoveObj(engine::GameObject* obj);
  // Destroys every parked object and the cache node and empties the stack.
  // Objects handed out at that moment are not touched.
  void DisposePool();

  engine::GameObject* Prefab() const { return m_prefab.Get(); }
  engine::GameObject* Cache() const { return m_cache.Get(); }
  // Parked objects that are still alive.
  std::size_t ParkedCount() const;
  bool IsSetUp() const { return setUp_; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  void DropParked();

  std::vector<engine::Ref<engine::GameObject>> m_Pool;
  engine::Ref<engine::GameObject> m_prefab;
  engine::Ref<engine::GameObject> m_cache;
  InitEvent m_InitEvent;
  bool setUp_ = false;
};

}  // namespace avg
