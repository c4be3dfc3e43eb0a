#pragma once
// Pooled background objects.
namespace avg {

class BGPoolSystem {
 public:
};

}  // namespace avg
