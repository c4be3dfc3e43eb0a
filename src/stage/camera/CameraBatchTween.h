#pragma once
// The camera parameter command. It does all its work when the script makes
// it: one value into one bank ("proc" 2 to 13, into "camgroup",
// "camitemindex" and "bank"), or, for the count ("proc" 14, "msec" a frame
// count at 60 per second), the bank turned into a camera tween queued into
// the pending batch (or, when the group holds shake settings, the shake's
// length). The batch leaves the command itself out when it closes.
//
// A bank outside 0 to 4, a group without a camera, an unknown curve or a
// count of 0 or less is logged; the story goes on.
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class CameraBatchTween : public ActionBase {
 public:
  explicit CameraBatchTween(std::string_view text = {});
  bool IsBatchMember() const override { return false; }

  ArgDict sd;
  int _procType = 0;
  int _camGroup = 0;
  int _camItemIndex = 0;
  int bank = 0;
  std::string strParam;

 private:
  void Run();
};

}  // namespace avg
