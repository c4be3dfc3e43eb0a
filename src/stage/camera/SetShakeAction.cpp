/*
 * Hands one axis of a shake to the shake system while the command is being constructed. Read fills
 * the fields from the text, the derived constructor passes them on as raw script numbers, and Do
 * has nothing left but to report and complete.
 */
#include "src/stage/camera/SetShakeAction.h"

#include "src/core/GameRegistry.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

void SetShakeAxisAction::Read(std::string_view str) {
  if (std::optional<ArgDict> dict = SetArgs(str, SaveCond::TillRemove)) sd = std::move(*dict);
  auto read = [&](const char* key, int& out) {
    // A value that cannot be read leaves its field at the default of 0.
    if (std::optional<int> v = AVGUtils::IntValue(sd, key)) out = *v;
  };
  read("type", _type);
  read("power", _power);
  read("gear", _gear);
  read("range", _range);
  read("sec", _sec);
  read("target", _target);
  read("bank", _bank);
  read("camitemindex", _camindex);
  if (auto it = sd.find("admin"); it != sd.end()) {
    _admin = it->second;
    // Each hyphen becomes an underscore, so "a-b" is passed on as "a_b".
    for (char& c : _admin)
      if (c == '-') c = '_';
  }
}

void SetShakeAxisAction::Do() {
  ReportEnd();
  state = ActionState::Complete;
}

SetShakeXAction::SetShakeXAction(std::string_view text) {
  // Read has to come first, as the call below passes the fields it fills.
  Read(text);
  if (ShakeSystem* shakes = GameRegistry::Get<ShakeSystem>())
    shakes->SetShakeParamX(_type, _power, _gear, _range, _sec, _target, _camindex, _bank, _admin);
}

SetShakeYAction::SetShakeYAction(std::string_view text) {
  Read(text);
  if (ShakeSystem* shakes = GameRegistry::Get<ShakeSystem>())
    shakes->SetShakeParamY(_type, _power, _gear, _range, _sec, _target, _camindex, _bank, _admin);
}

}  // namespace avg
