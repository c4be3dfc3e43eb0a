#pragma once
// Opens the in-game menu.
namespace avg {

class GameUIMenuSystem {
 public:
};

}  // namespace avg
