#pragma once
// The logo: shows the logo form; the logo form's end moves on to PreLoad.
#include <functional>

#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessLogo : public ProcessBase {
 public:
  bool IsAutoDestroy() const override { return true; }
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
  // Force-unloads the logo form; hands on nothing.
  std::any OnDispose() override;
};

}  // namespace avg
