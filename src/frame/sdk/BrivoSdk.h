#pragma once
// The older bridge's calls into the SDK, by method name (nothing in the game
// uses this bridge; the live one is SDKCenter).
#include <string>

namespace avg {

class BrivoSdk {
 public:
  BrivoSdk() = delete;

  static void login(const std::string& server_id, const std::string& server_name);
  static void checkLogin();
  static void logout();
  static void getUserInfo();
  // "register".
  static void Register();
  static void notifyZone(const std::string& server_id, const std::string& server_name, const std::string& role_id,
                         const std::string& role_name);
  static void createRole(const std::string& role_id, const std::string& role_name);
  static void init(bool debug, const std::string& merchant_id, const std::string& app_id,
                   const std::string& server_id, const std::string& app_key);
  static void showToast(const std::string& content);
};

}  // namespace avg
