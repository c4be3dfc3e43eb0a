#pragma once
// The shake command (Helper.ShakeTween, made without arguments). When it is
// made it takes the described shake out of the shake system, so the
// settings are used up even if it never runs. When it runs it starts the
// shake, which reports the end to its batch; in a skip mode it reports at
// once and nothing moves.
#include <string_view>

#include "src/stage/camera/ShakeSystem.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class ShakeTween : public ActionBase {
 public:
  explicit ShakeTween(std::string_view text = {});

  void Do() override;

  std::vector<ShakeArgsGroup> _ShakeArgsList;
  int _ShakeTransfType = 0;
  int _CameraType = 0;
  std::string _CharaGroupName;
};

}  // namespace avg
