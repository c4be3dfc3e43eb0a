#pragma once
// The effect table; plays and removes effects.
namespace avg {

class EffectSystem {
 public:
  // Reads the effect table (nothing while no table is loaded).
  void InitData() {}
  // Removes every playing effect (none play before the effect commands exist).
  void RemoveAllEffect() {}
};

}  // namespace avg
