#pragma once
// The set-shake commands: one axis of a shake ("type", "power", "gear",
// "range" in thousandths, "sec" in milliseconds) for camera group "target",
// item "camitemindex", bank "bank" and, for a character, "admin". The
// setting goes into the shake system when the script makes the command, so
// the order of the script's calls is the order they apply in; when the
// command runs it only reports its end.
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class SetShakeAxisAction : public ActionBase {
 public:
  void Do() override;

  ArgDict sd;
  int _type = 0, _power = 0, _gear = 0, _range = 0, _sec = 0, _target = 0, _bank = 0;
  std::string _admin;
  int _camindex = 0;

 protected:
  void Read(std::string_view str);
};

class SetShakeXAction : public SetShakeAxisAction {
 public:
  explicit SetShakeXAction(std::string_view text = {});
};

class SetShakeYAction : public SetShakeAxisAction {
 public:
  explicit SetShakeYAction(std::string_view text = {});
};

}  // namespace avg
