#pragma once
// Pooled full-screen fade masks.
namespace avg {

class FadeMaskPoolSystem {
 public:
};

}  // namespace avg
