/*
 * Keeps one program-wide set of the keys switched off and asks it before the engine's input, so a
 * key nobody has touched counts as enabled. Calls do not add up: one enable undoes any number of
 * disables.
 */
#include "src/story/older/AvgInput.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/input/Input.h"
#include "src/core/Log.h"

namespace avg {

namespace {

std::set<engine::KeyCode>& Disabled() {
  static std::set<engine::KeyCode> keys;
  return keys;
}

}  // namespace

void AvgInput::SetEnable(std::string_view key, std::string_view enable) {
  const auto code = engine::KeyCodeFromName(key);
  std::string on(enable);
  // The cast to unsigned char matters, since tolower is undefined for negative char values.
  std::transform(on.begin(), on.end(), on.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!code || (on != "true" && on != "false")) {
    Log::Error("setkey: \"{0}\" is no key name or \"{1}\" is neither true nor false; nothing changes", key, enable);
    return;
  }
  SetEnable(*code, on == "true");
}

void AvgInput::SetEnable(engine::KeyCode key, bool enable) {
  if (enable)
    Disabled().erase(key);
  else
    Disabled().insert(key);
}

bool AvgInput::IsEnable(engine::KeyCode key) { return !Disabled().contains(key); }

bool AvgInput::GetKeyDown(engine::KeyCode key) { return IsEnable(key) && engine::Input::GetKeyDown(key); }

void AvgInput::Reset() { Disabled().clear(); }

}  // namespace avg
