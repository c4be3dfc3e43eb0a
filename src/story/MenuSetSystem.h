#pragma once
// The choice menu of the story.
namespace avg {

class MenuSetSystem {
 public:
  // Clears the choice click lock (no choice menu exists yet).
  void ResetMenuSetSystem() {}
};

}  // namespace avg
