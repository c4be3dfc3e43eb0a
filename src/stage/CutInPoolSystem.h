#pragma once
// Pooled cut-in objects.
namespace avg {

class CutInPoolSystem {
 public:
};

}  // namespace avg
