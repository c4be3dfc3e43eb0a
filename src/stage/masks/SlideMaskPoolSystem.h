#pragma once
// The slide masks of the stage, drawn from the object pools (pool
// SlideMask). Masks handed out wait in a queue until they are returned; the
// oldest is the current slide mask (a slide-out leaves its mask covering the
// stage until the next slide-in takes it away). Created with the system
// manager; main thread only.
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class SlideMaskPoolSystem {
 public:
  SlideMaskPoolSystem() { Init(); }

  // An empty queue.
  void Init();
  // A mask from the pool under `parent` (world placement kept), scale 1,
  // active, queued. Returns its image (UISlideMask.SlideMask), or the root
  // when it has no image; null when the pool gives nothing (logged).
  engine::GameObject* GetSlideMask(engine::GameObject* parent);
  // The image of the oldest queued mask; none when the queue is empty or its
  // oldest mask is gone.
  engine::GameObject* GetCurSlideMask() const;
  // Resets `root`, returns it to the pool and drops the oldest queue entry
  // (callers pass the oldest root). Nothing for null.
  void RemoveSlideMask(engine::GameObject* root);
  // Removes the current slide mask, when there is one.
  void RemoveSlideMask();

  // Masks out now.
  std::size_t QueueCount() const { return m_SlideMaskQueue.size(); }

 private:
  std::deque<engine::Ref<engine::GameObject>> m_SlideMaskQueue;
};

}  // namespace avg
