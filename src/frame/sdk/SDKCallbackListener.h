#pragma once
// Receives the publisher SDK's answers on the registry's object: JSON texts
// delivered to Z3DCallback, of which the login answers (callback type 1003)
// go to the SDK manager.
#include <string>

#include "engine/core/Component.h"

namespace avg {

class SDKCallbackListener : public engine::Component {
 public:
  static constexpr int kLoginCallbackType = 1003;
  static constexpr int kLoginSucceeded = 10010;
  static constexpr int kLoginAgain = 500;
  static constexpr int kLoginFailed = 300;
  // An answer that only acknowledges the request: the login goes on waiting
  // for its real answer.
  static constexpr int kLoginAcknowledged = 200;

  // Names this object's root as the receiver of the SDK's answers.
  void Awake() override;

  void Z3DCallback(const std::string& jsonstr);
  void LoginCallback(int result, const std::string& jsonstr);
};

}  // namespace avg
