#pragma once
// Page data of the mask form: fade in (isShow) or out, then run ExecHandle.
#include <functional>

namespace avg {

struct UIMaskViewModel {
  bool isShow = false;
  std::function<void()> ExecHandle;
};

}  // namespace avg
