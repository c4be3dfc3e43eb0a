#pragma once
// Receives the iOS SDK's login answer: the access key itself.
#include <string>

#include "engine/core/Component.h"

namespace avg {

class IosBrivoSdk : public engine::Component {
 public:
  // An empty key is a failed login, not a login.
  void LoginCallback(const std::string& accessKey);
  void InitCallback() {}
};

}  // namespace avg
