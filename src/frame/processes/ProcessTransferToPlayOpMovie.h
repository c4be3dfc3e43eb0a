#pragma once
// TransferReturn: changes back to SDKLogin at once, so that the login is
// entered anew and asked again (a change from SDKLogin to itself does nothing).
#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessTransferToPlayOpMovie : public ProcessBase {
 public:
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
};

}  // namespace avg
