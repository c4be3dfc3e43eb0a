#pragma once
// Pooled slide-transition masks.
namespace avg {

class SlideMaskPoolSystem {
 public:
};

}  // namespace avg
