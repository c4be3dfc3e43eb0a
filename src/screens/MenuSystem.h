#pragma once
// The in-game menu: the return-to-title confirmation.
namespace avg {

class MenuSystem {
 public:
};

}  // namespace avg
