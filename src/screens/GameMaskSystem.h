#pragma once
// The state of the full-screen click mask.
namespace avg {

class GameMaskSystem {
 public:
};

}  // namespace avg
