/*
 * Packs each SDK request into a method name and a list of string arguments and sends it through
 * CallSdkApi, the single way from here to the SdkStandIn instance. The arguments carry no names,
 * so their order in each list is part of the call and must not change.
 */
#include "src/frame/sdk/SDKCenter.h"

#include "engine/platform/SdkStandIn.h"

namespace avg {

bool SDKCenter::CallSdkApi(std::string_view apiName, const std::vector<std::string>& args) {
  return engine::SdkStandIn::Instance().Call(apiName, args);
}

void SDKCenter::Init(bool debug, const std::string& merchant_id, const std::string& app_id,
                     const std::string& server_id, const std::string& app_key, const std::string& serverName) {
  CallSdkApi("init", {debug ? "true" : "false", merchant_id, app_id, server_id, app_key, serverName});
}

void SDKCenter::Login(const std::string&, const std::string&) { CallSdkApi("login", {}); }

void SDKCenter::CreateRole(const std::string& roleName, const std::string& roleID) {
  // The name goes before the id here, while NotifyZone has its id parameter before the name.
  CallSdkApi("createRole", {roleName, roleID});
}

void SDKCenter::NotifyZone(const std::string& server_id, const std::string& server_Name, const std::string& roleID,
                           const std::string& roleName) {
  CallSdkApi("notifyZone", {server_id, server_Name, roleID, roleName});
}

void SDKCenter::ShowToast(const std::string& content) { CallSdkApi("showToast", {content}); }

}  // namespace avg
