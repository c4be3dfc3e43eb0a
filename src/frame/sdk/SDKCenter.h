#pragma once
// Makes the calls into the publisher SDK's bridge, by method name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace avg {

class SDKCenter : public engine::Component {
 public:
  static SDKCenter* Instance() { return s_instance; }

  void Awake() override { s_instance = this; }
  void OnDestroy() override {
    if (s_instance == this) s_instance = nullptr;
  }

  // False when the bridge refused the call (it logs why).
  bool CallSdkApi(std::string_view apiName, const std::vector<std::string>& args);
  void Init(bool debug, const std::string& merchant_id, const std::string& app_id, const std::string& server_id,
            const std::string& app_key, const std::string& serverName);
  // The SDK takes no arguments for a login; the server is known from "init".
  void Login(const std::string& server_id, const std::string& server_name);
  void CreateRole(const std::string& roleName, const std::string& roleID);
  void NotifyZone(const std::string& server_id, const std::string& server_Name, const std::string& roleID,
                  const std::string& roleName);
  void ShowToast(const std::string& content);

 private:
  static inline SDKCenter* s_instance = nullptr;
};

}  // namespace avg
