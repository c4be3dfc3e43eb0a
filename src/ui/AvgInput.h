#pragma once
// The game's key filter: every keyboard, mouse-button and wheel query goes
// through it, and a story script can switch single keys off and on again.
// A switched-off key reads false whatever the device reports. Mouse2 (the
// middle button) stands for the wheel: all three queries of it mean that
// the wheel moved in this frame. Switched-off keys are not saved; each run
// starts with every key on.
#include <functional>
#include <map>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace avg {

class AvgInput {
 public:
  using KeyCheckDelegate = std::function<bool(engine::KeyCode)>;

  static void SetEnable(engine::KeyCode key, bool enable);
  // By names, as story scripts give them: `key` a key-code name ("Space"),
  // `enable` "true" or "false" in any letter case; anything else changes
  // nothing (logged).
  static void SetEnable(std::string_view key, std::string_view enable);
  // Every key on again.
  static void Reset();
  static bool IsEnable(engine::KeyCode key);
  static bool IsPressed(engine::KeyCode key, const KeyCheckDelegate& dele);
  static bool GetKey(engine::KeyCode key);
  static bool GetKeyDown(engine::KeyCode key);
  static bool GetKeyUp(engine::KeyCode key);

 private:
  static AvgInput& inst();
  std::map<engine::KeyCode, bool> disabled;
  KeyCheckDelegate held, down, up;
};

}  // namespace avg
