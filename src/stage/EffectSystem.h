#pragma once
// The effect table; plays and removes effects.
namespace avg {

class EffectSystem {
 public:
  // Reads the effect table (nothing while no table is loaded).
  void InitData() {}
};

}  // namespace avg
