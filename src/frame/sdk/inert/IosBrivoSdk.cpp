/*
 * Hands a login answer to the SDKManager: an empty key becomes a login error, another is stored
 * before the change to HomeWorld.
 */
#include "src/frame/sdk/inert/IosBrivoSdk.h"

#include "src/core/GameFrameEntry.h"
#include "src/frame/sdk/SDKManager.h"

namespace avg {

void IosBrivoSdk::LoginCallback(const std::string& accessKey) {
  SDKManager* manager = GameFrameEntry::GetModule<SDKManager>();
  if (accessKey.empty()) {
    manager->OnLoginError("the login answer carries no access key");
    return;
  }
  manager->accessKey = accessKey;
  manager->ChangeProcess(ENUM_PROCESSTYPE::HomeWorld);
}

}  // namespace avg
