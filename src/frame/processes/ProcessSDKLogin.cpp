/*
 * Starts the SDK login on entry; the answer comes back through the changeProcess handler that
 * ProcessComponent sets on SDKManager.
 */
#include "src/frame/processes/ProcessSDKLogin.h"

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/sdk/SDKManager.h"

namespace avg {

int ProcessSDKLogin::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::SDKLogin); }

void ProcessSDKLogin::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  GameFrameEntry::GetModule<SDKManager>()->Login();
}

}  // namespace avg
