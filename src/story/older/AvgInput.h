#pragma once
// The key filter of the older driver: scripts switch single keys off and on
// again ("setkey"); a key switched off never reads as pressed through here.
#include <string_view>

#include "engine/input/KeyCode.h"

namespace avg {

class AvgInput {
 public:
  // `key` is a key-code name ("Space"), `enable` "true" or "false" in any
  // letter case; anything else changes nothing (logged).
  static void SetEnable(std::string_view key, std::string_view enable);
  static void SetEnable(engine::KeyCode key, bool enable);
  static bool IsEnable(engine::KeyCode key);
  static bool GetKeyDown(engine::KeyCode key);
  // Every key on again.
  static void Reset();
};

}  // namespace avg
