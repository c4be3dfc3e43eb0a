/*
 * A pass-through process: entering it runs the base's enter step first and then asks for the
 * change to SDKLogin.
 */
#include "src/frame/processes/ProcessTransferToPlayOpMovie.h"

#include "src/core/ENUM_PROCESSTYPE.h"

namespace avg {

int ProcessTransferToPlayOpMovie::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::TransferReturn); }

void ProcessTransferToPlayOpMovie::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::SDKLogin));
}

}  // namespace avg
