/*
 * Forwards SDK calls, each a method name with a list of strings, to the engine's SdkStandIn
 * singleton.
 */
#include "src/frame/SDKCenter.h"

#include "engine/platform/SdkStandIn.h"

namespace avg {

void SDKCenter::CallSdkApi(std::string_view apiName, const std::vector<std::string>& args) {
  engine::SdkStandIn::Instance().Call(apiName, args);
}

void SDKCenter::Init(bool debug, const std::string& merchant_id, const std::string& app_id,
                     const std::string& server_id, const std::string& app_key, const std::string& serverName) {
  // The arguments carry no names, so their order is their meaning; the flag travels as text.
  CallSdkApi("init", {debug ? "true" : "false", merchant_id, app_id, server_id, app_key, serverName});
}

}  // namespace avg
