#include "src/frame/sdk/Z3DForAndroid.h"

#include "src/frame/sdk/BrivoSdk.h"

namespace avg {

void Z3DForAndroid::Awake() {
  if (s_instence) return;
  s_instence = this;
  BrivoSdk::logout();
}

void Z3DForAndroid::OnDestroy() {
  if (s_instence == this) s_instence = nullptr;
}

void Z3DForAndroid::Login() { BrivoSdk::login("", ""); }
void Z3DForAndroid::Logout() { BrivoSdk::logout(); }
// The desktop build's settings; the live bridge reads its own from the configuration.
void Z3DForAndroid::SDKInit() { BrivoSdk::init(true, "1000", "2000", "1", "desktop-app-key"); }

}  // namespace avg
