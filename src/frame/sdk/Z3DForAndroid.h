#pragma once
// The older bridge's holder of the SDK user (nothing in the game adds it).
#include <string>

#include "engine/core/Component.h"

namespace avg {

class Z3DForAndroid : public engine::Component {
 public:
  static Z3DForAndroid* instence() { return s_instence; }

  // The first one records itself and logs the previous user out.
  void Awake() override;
  void OnDestroy() override;

  void Login();
  void Logout();
  void SDKInit();

  bool isInit = false;
  std::string uid, username;

 private:
  static inline Z3DForAndroid* s_instence = nullptr;
};

}  // namespace avg
