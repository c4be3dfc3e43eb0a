/*
 * Forwards each SDK request to the shared SdkStandIn instance as a method name and a list of
 * string arguments. The public functions only fix the name and the order of the arguments. No
 * state is kept here, and the result of the call is not handed back, so a caller cannot tell from
 * here whether a request was accepted.
 */
#include "src/frame/sdk/BrivoSdk.h"

#include "engine/platform/SdkStandIn.h"

namespace avg {
namespace {

void Call(std::string_view method, const std::vector<std::string>& args = {}) {
  engine::SdkStandIn::Instance().Call(method, args);
}

}  // namespace

void BrivoSdk::login(const std::string& server_id, const std::string& server_name) {
  Call("login", {server_id, server_name});
}
void BrivoSdk::checkLogin() { Call("checkLogin"); }
void BrivoSdk::logout() { Call("logout"); }
void BrivoSdk::getUserInfo() { Call("getUserInfo"); }
void BrivoSdk::Register() { Call("register"); }
void BrivoSdk::notifyZone(const std::string& server_id, const std::string& server_name, const std::string& role_id,
                          const std::string& role_name) {
  Call("notifyZone", {server_id, server_name, role_id, role_name});
}
void BrivoSdk::createRole(const std::string& role_id, const std::string& role_name) {
  Call("createRole", {role_id, role_name});
}
void BrivoSdk::init(bool debug, const std::string& merchant_id, const std::string& app_id,
                    const std::string& server_id, const std::string& app_key) {
  // The argument list holds strings only, so the flag travels as the word "true" or "false".
  Call("init", {debug ? "true" : "false", merchant_id, app_id, server_id, app_key});
}
void BrivoSdk::showToast(const std::string& content) { Call("showToast", {content}); }

}  // namespace avg
