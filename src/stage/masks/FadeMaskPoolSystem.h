#pragma once
// The fade masks of the stage: at most one per layer value, drawn from the
// object pools (pool FadeMask) and parented to that layer's node, after
// what the node holds, so a mask covers its layer and every layer further
// back. Created with the system manager; main thread only.
#include <cstdint>
#include <deque>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class FadeMaskPoolSystem {
 public:
  FadeMaskPoolSystem() { Init(); }

  // An empty queue and an empty layer table.
  void Init();
  // Whether a live mask is recorded for the layer.
  bool HasFadeMask(int layer) const;
  // The layer's mask; made first when the layer has none: from the pool,
  // under the layer's node, scale 1, anchored at (0, 0), three screens wide
  // and high, active. Null when there is no layer node or no pool object
  // (logged).
  engine::GameObject* GetFadeMask(int layer);
  // Resets the layer's mask, forgets it and returns it to the pool.
  void RemoveFadeMask(int layer);
  // The same for every mask; then the table is empty.
  void RemoveAllFadeMask();
  // The oldest mask of the queue, which nothing fills: none.
  engine::GameObject* GetCurFadeMask() const;

  // Masks out now.
  std::size_t MaskCount() const { return m_FadeMaskDic.size(); }

 private:
  void Return(engine::GameObject* mask);

  std::deque<engine::Ref<engine::GameObject>> m_FadeMaskQueue;
  std::map<std::int32_t, engine::Ref<engine::GameObject>> m_FadeMaskDic;
};

}  // namespace avg
