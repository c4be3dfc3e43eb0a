#pragma once
// The logo step.
namespace avg {

class GameLogoSystem {
 public:
};

}  // namespace avg
