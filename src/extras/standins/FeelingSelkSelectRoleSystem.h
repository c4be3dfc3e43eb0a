#pragma once
// Character choice of the affection screen.
namespace avg {

class FeelingSelkSelectRoleSystem {
 public:
};

}  // namespace avg
