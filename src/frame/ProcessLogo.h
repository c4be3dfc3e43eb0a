#pragma once
// The logo: shows the logo form; the logo form's end moves on to PreLoad.
#include <functional>

#include "src/frame/ProcessBase.h"

namespace avg {

class ProcessLogo : public ProcessBase {
 public:
  bool IsAutoDestroy() const override { return true; }
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
  // Force-unloads the logo form; hands on nothing.
  std::any OnDispose() override;

  // Opens the logo form "uilogo" with no page data. The form is not part of
  // the game yet, so whoever provides it connects it here.
  std::function<void()> showLogoForm;
};

}  // namespace avg
