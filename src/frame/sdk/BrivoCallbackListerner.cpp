/*
 * Turns one JSON answer into a call of the handler for its callback type. OnBrivoSdkCallback reads
 * the type, the status code and the data and passes the data on as text, except to the login
 * check, which gets the JSON value. Handlers that need single fields parse that text again, then
 * write the user to the Z3DForAndroid instance, if there is one, and to the SDKManager. A login
 * also moves the process flow on through the manager. Toasts go out through BrivoSdk.
 */
#include "src/frame/sdk/BrivoCallbackListerner.h"

#include "src/core/GameFrameEntry.h"
#include "src/frame/sdk/BrivoSdk.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/frame/sdk/Z3DForAndroid.h"

namespace avg {
namespace {

// Null becomes "", a string comes without its quotes and anything else as its JSON text. So data
// sent as an object and data sent as a string holding JSON reach the handlers in the same form.
std::string Text(const engine::Json& value) {
  if (value.is_null()) return "";
  if (value.is_string()) return value.get<std::string>();
  return engine::JsonText(value);
}

// A missing key, a null value and a value that is not an object all come out as "", so callers
// need to test for empty only.
std::string Field(const engine::Json& object, const char* key) {
  if (!object.is_object()) return "";
  auto it = object.find(key);
  return it == object.end() ? "" : Text(*it);
}

// Data that does not parse becomes a null JSON value, for which Field answers "" whatever the key,
// so the handlers need no branch for bad JSON.
engine::Json ParsedData(const std::string& data) {
  auto json = engine::ParseJson(data, "SDK answer data");
  return json ? *json : engine::Json();
}

void ErrorToast(std::string_view prefix, int code, const std::string& data) {
  BrivoSdk::showToast(std::string(prefix) + std::to_string(code) + " message: +" + data);
}

SDKManager* Manager() { return GameFrameEntry::GetModule<SDKManager>(); }

}  // namespace

void BrivoCallbackListerner::OnBrivoSdkCallback(const std::string& jsonstr) {
  auto json = engine::ParseJson(jsonstr, "SDK answer");
  if (!json || !json->is_object()) return;
  auto type = json->find("callbackType");
  if (type == json->end() || type->is_null()) return;
  const std::string callbackType = Text(*type);
  // A missing code, or one that is not a JSON integer, stays 0. That equals none of the status
  // codes, so the handlers take it for a failure: a Logout answer with the code written as "10010"
  // ends in the error toast with code 0.
  int code = 0;
  if (auto c = json->find("code"); c != json->end() && c->is_number_integer()) code = c->get<int>();
  const engine::Json data = json->contains("data") ? (*json)["data"] : engine::Json();

  if (callbackType == CallbackType_Login) OnLoginCallback(code, Text(data));
  else if (callbackType == CallbackType_IsLogin) OnIsLoginCallback(code, data);
  else if (callbackType == CallbackType_Logout) OnLogoutCallback(code, Text(data));
  else if (callbackType == CallbackType_GetUserInfo) OnGetUserInfoCallback(code, Text(data));
  else if (callbackType == CallbackType_Register) OnRegisterCallback(code, Text(data));
  else if (callbackType == CallbackType_AccountInvalid) OnAccountInvalidCallback(code, Text(data));
}

void BrivoCallbackListerner::OnLoginCallback(int code, const std::string& data) {
  if (code == StatusCode_Success) {
    const engine::Json user = ParsedData(data);
    const std::string username = Field(user, "username"), uid = Field(user, "uid");
    const std::string nickname = Field(user, "nickname"), accessKey = Field(user, "accessKey");
    // Checked before anything is stored, so a success without a key leaves the bridge and the
    // manager as they were and changes no process.
    if (accessKey.empty()) {
      // No access key, no login.
      ErrorToast("OnLoginCallbackError  code: ", code, data);
      return;
    }
    if (Z3DForAndroid* bridge = Z3DForAndroid::instence()) {
      bridge->uid = uid;
      bridge->username = username;
    }
    SDKManager* manager = Manager();
    manager->UID = uid;
    manager->UserName = username;
    manager->accessKey = accessKey;
    BrivoSdk::showToast("OnLoginCallbackSuccess  uid: " + uid + " username: " + username + " nickname " + nickname);
    // Comes last, so that the user and the key are already in the manager for whatever the change
    // starts.
    manager->ChangeProcess(ENUM_PROCESSTYPE::HomeWorld);
  } else if (code == StatusCode_LoginAgain) {
    Manager()->ChangeProcess(ENUM_PROCESSTYPE::TransferReturn);
  } else {
    ErrorToast("OnLoginCallbackError  code: ", code, data);
  }
}

void BrivoCallbackListerner::OnIsLoginCallback(int code, const engine::Json& data) {
  if (code == StatusCode_Success) {
    // Accepts a JSON boolean or exactly the text "true"; "True" or the number 1 count as not
    // logged in.
    const bool isLogin = data.is_boolean() ? data.get<bool>() : (data.is_string() && data.get<std::string>() == "true");
    BrivoSdk::showToast(std::string("OnIsLoginCallbackSuccess  isLogin: ") + (isLogin ? "true" : "false"));
  } else {
    ErrorToast("OnIsLoginCallbackError  code: ", code, Text(data));
  }
}

void BrivoCallbackListerner::OnLogoutCallback(int code, const std::string& data) {
  if (code == StatusCode_Success) BrivoSdk::showToast("OnLogoutCallbackSuccess  logout: " + data);
  else ErrorToast("OnLogoutCallbackError  code: ", code, data);
}

void BrivoCallbackListerner::OnGetUserInfoCallback(int code, const std::string& data) {
  if (code != StatusCode_Success) {
    ErrorToast("OnGetUserInfoCallbackError  code: ", code, data);
    return;
  }
  // Refreshes the user's id and name only; the access key and the current process stay as they
  // are. Fields missing from the data are stored as "".
  const engine::Json user = ParsedData(data);
  const std::string uid = Field(user, "uid"), username = Field(user, "username");
  if (Z3DForAndroid* bridge = Z3DForAndroid::instence()) {
    bridge->uid = uid;
    bridge->username = username;
  }
  SDKManager* manager = Manager();
  manager->UID = uid;
  manager->UserName = username;
  BrivoSdk::showToast("OnGetUserInfoCallbackSuccess  username: " + username + " lastLoginTime: " +
                      Field(user, "lastLoginTime") + " avatar: " + Field(user, "avatar") +
                      " s_avatar:" + Field(user, "s_avatar"));
}

void BrivoCallbackListerner::OnRegisterCallback(int code, const std::string& data) {
  if (code == StatusCode_Success) BrivoSdk::showToast("OnRegisterCallbackSuccess  result: " + data);
  else ErrorToast("OnRegisterCallbackError  code: ", code, data);
}

void BrivoCallbackListerner::OnAccountInvalidCallback(int code, const std::string& data) {
  if (code != StatusCode_Success) return;
  if (Z3DForAndroid* bridge = Z3DForAndroid::instence()) bridge->uid.clear();
  BrivoSdk::showToast("OnAccountInvalidCallbackSuccess " + data);
}

void BrivoCallbackListerner::OnInitCallback(int code, const std::string& data) {
  if (code != StatusCode_Success) {
    ErrorToast("OnInitCallbackError  code: ", code, data);
    return;
  }
  BrivoSdk::showToast("OnInitCallbackSuccess " + data);
  if (Z3DForAndroid* bridge = Z3DForAndroid::instence()) bridge->isInit = true;
  // Sent only after a successful init; a failed one has returned above with its toast.
  BrivoSdk::getUserInfo();
}

}  // namespace avg
