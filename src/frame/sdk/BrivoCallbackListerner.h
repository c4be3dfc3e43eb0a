#pragma once
// The older bridge's receiver of SDK answers: {"callbackType": name, "code":
// status, "data": ...}, dispatched to a handler per type that reports by
// toast (nothing in the game adds it; the live receiver is SDKCallbackListener).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/platform/Json.h"

namespace avg {

class BrivoCallbackListerner : public engine::Component {
 public:
  static constexpr int StatusCode_Success = 10010;
  static constexpr int StatusCode_Failed = 200;
  static constexpr int StatusCode_Error = 300;
  // The login answer that asks for another attempt.
  static constexpr int StatusCode_LoginAgain = 6002;

  static constexpr std::string_view CallbackType_Login = "Login";
  static constexpr std::string_view CallbackType_IsLogin = "IsLogin";
  static constexpr std::string_view CallbackType_Logout = "Logout";
  static constexpr std::string_view CallbackType_GetUserInfo = "GetUserInfo";
  static constexpr std::string_view CallbackType_Register = "Register";
  static constexpr std::string_view CallbackType_Init = "Init";
  static constexpr std::string_view CallbackType_AccountInvalid = "AccountInvalid";
  static constexpr std::string_view CallbackType_UserCenter = "UserCenter";

  void OnBrivoSdkCallback(const std::string& jsonstr);

  void OnLoginCallback(int code, const std::string& data);
  void OnIsLoginCallback(int code, const engine::Json& data);
  void OnLogoutCallback(int code, const std::string& data);
  void OnGetUserInfoCallback(int code, const std::string& data);
  void OnRegisterCallback(int code, const std::string& data);
  void OnAccountInvalidCallback(int code, const std::string& data);
  void OnInitCallback(int code, const std::string& data);

  void log(const std::string&) {}
};

}  // namespace avg
