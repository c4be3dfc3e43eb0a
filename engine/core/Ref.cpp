#include "engine/core/Ref.h"

#include <algorithm>

namespace engine {

std::uint32_t HandleTable::Acquire(std::uint32_t& generation) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(gens_.size());
    gens_.push_back(floor_);
  }
  // Generations are odd while alive, even while free; 0 never matches a live slot.
  gens_[slot] += 1;
  generation = gens_[slot];
  return slot;
}

void HandleTable::Release(std::uint32_t slot) {
  if (slot >= gens_.size()) return;
  gens_[slot] += 1;
  free_.push_back(slot);
}

std::size_t HandleTable::LiveCount() { return gens_.size() - free_.size(); }

void HandleTable::EndOfRun() {
  if (LiveCount() != 0) return;
  // Every slot is free, so every generation is even; the next slots start
  // above the highest, where no Ref handed out so far can match.
  for (std::uint32_t g : gens_) floor_ = std::max(floor_, g);
  floor_ += floor_ & 1u;
  std::vector<std::uint32_t>().swap(gens_);
  std::vector<std::uint32_t>().swap(free_);
}

}  // namespace engine
