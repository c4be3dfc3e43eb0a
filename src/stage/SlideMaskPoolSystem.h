#pragma once
// Pooled slide-transition masks.
namespace avg {

class SlideMaskPoolSystem {
 public:
  // Returns the current slide mask, if any, to the pool (none is out yet).
  void RemoveSlideMask() {}
};

}  // namespace avg
