/*
 * Answers key queries from the engine's input after checking a per-run set of switched-off keys.
 * The static calls share one lazily made instance, which holds that set and the three engine
 * queries. Each query passes its delegate to IsPressed, which does the filtering.
 */
#include "src/ui/AvgInput.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "src/core/Log.h"

namespace avg {

namespace {

std::unique_ptr<AvgInput>& Instance() {
  static std::unique_ptr<AvgInput> instance;
  return instance;
}

// A run's switched-off keys end with it.
const bool kResetRegistered = [] {
  // Dropping the whole instance is enough, since the next call to inst() builds a fresh one. A
  // reference from inst() must therefore not be kept across runs.
  engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Instance().reset(); });
  return true;
}();

}  // namespace

AvgInput& AvgInput::inst() {
  auto& i = Instance();
  if (!i) {
    i = std::make_unique<AvgInput>();
    i->held = [](engine::KeyCode k) { return engine::Input::GetKey(k); };
    i->down = [](engine::KeyCode k) { return engine::Input::GetKeyDown(k); };
    i->up = [](engine::KeyCode k) { return engine::Input::GetKeyUp(k); };
  }
  return *i;
}

// Only switched-off keys have an entry; switching on erases it, so a missing key counts as
// enabled.
void AvgInput::SetEnable(engine::KeyCode key, bool enable) {
  if (!enable) {
    inst().disabled[key] = true;
  } else {
    inst().disabled.erase(key);
  }
}

void AvgInput::SetEnable(std::string_view key, std::string_view enable) {
  const auto code = engine::KeyCodeFromName(key);
  std::string on(enable);
  // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
  // can hold.
  std::transform(on.begin(), on.end(), on.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!code || (on != "true" && on != "false")) {
    Log::Error("setkey: \"{0}\" is no key name or \"{1}\" is neither true nor false; nothing changes", key, enable);
    return;
  }
  SetEnable(*code, on == "true");
}

void AvgInput::Reset() { inst().disabled.clear(); }

bool AvgInput::IsEnable(engine::KeyCode key) {
  const auto& d = inst().disabled;
  auto it = d.find(key);
  return it == d.end() || !it->second;
}

bool AvgInput::IsPressed(engine::KeyCode key, const KeyCheckDelegate& dele) {
  if (!IsEnable(key)) return false;
  // The wheel has no pressed state, so the delegate is ignored and movement in either direction
  // beyond 0.0001 counts. The enable check above comes first, so switching off Mouse2 silences the
  // wheel too.
  if (key == engine::KeyCode::Mouse2) {
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    return wheel > 0.0001f || wheel < -0.0001f;
  }
  return dele ? dele(key) : false;
}

bool AvgInput::GetKey(engine::KeyCode key) { return IsPressed(key, inst().held); }
bool AvgInput::GetKeyDown(engine::KeyCode key) { return IsPressed(key, inst().down); }
bool AvgInput::GetKeyUp(engine::KeyCode key) { return IsPressed(key, inst().up); }

}  // namespace avg
