/*
 * Copies the settings of one configuration section into members and passes them on to SDKCenter;
 * without a center they are kept but no init call goes out.
 */
#include "src/frame/SDKManager.h"

#include "src/frame/AppEngine.h"
#include "src/frame/SDKCenter.h"

namespace avg {
namespace {

constexpr std::string_view kSection = "SDKInfo_Selk_Android_TW";

// A setting that is not found reads as an empty string.
std::string Read(std::string_view key) { return AppEngine::GetConfig(kSection, key, true).value_or(""); }

}  // namespace

void SDKManager::SDKInit() {
  merchantID = Read("MerchantID");
  appID = Read("AppID");
  serverID = Read("ServerID");
  appKey = Read("AppKey");
  serverName = Read("ServerName");
  if (SDKCenter* center = SDKCenter::Instance()) center->Init(true, merchantID, appID, serverID, appKey, serverName);
}

}  // namespace avg
