#pragma once
// The affection screens.
namespace avg {

class FeelingSystem {
 public:
};

}  // namespace avg
