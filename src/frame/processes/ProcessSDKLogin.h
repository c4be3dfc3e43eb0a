#pragma once
// The publisher login: asks the SDK to log in and stays current until the
// login answer changes the process.
#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessSDKLogin : public ProcessBase {
 public:
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
};

}  // namespace avg
