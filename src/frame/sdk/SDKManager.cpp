/*
 * Keeps the settings and results of the SDK login and decides what follows an answer. SDKInit
 * reads the settings that Login and the role calls send later, so it has to run before them.
 * Requests leave through the SDKCenter on the scene. Answers come in as OnLoginSucceeded,
 * OnLoginRetry or OnLoginError, which move the game on through changeProcess or ask the player
 * through loginFailed.
 */
#include "src/frame/sdk/SDKManager.h"

#include <any>
#include <memory>

#include "engine/core/Format.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/AppEngine.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/Log.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/ui/GameCommonTextSystem.h"

namespace avg {
namespace {

constexpr std::string_view kSection = "SDKInfo_Selk_Android_TW";

// A setting without a value reads as "", so SDKInit still sends its call, with that argument
// empty.
std::string Read(std::string_view key) { return AppEngine::GetConfig(kSection, key, true).value_or(""); }

SDKCenter* Center() {
  // Looked up for each call and not kept, because the center clears its instance when it is
  // destroyed. Callers test for null and then send nothing.
  SDKCenter* center = SDKCenter::Instance();
  if (!center) Log::Plain::Error("SDKCenter is not on the scene; the SDK call is dropped");
  return center;
}

// The login error on the confirm dialog. Both answers try again: before the
// title a player who cannot log in has nothing else to do, and a back key
// (which answers no) must not leave the game in the login with no question.
void AskAfterLoginError(const std::string& errorMsg, std::function<void()> retry) {
  GameSystemManager* systems = GameEntry::GameSystem();
  GameCommonTextSystem* texts = systems ? systems->GameCommonTextSystem() : nullptr;
  if (!texts) {
    Log::Plain::Warning("SDKManager: no confirm dialog to show the login error; the game stays in the login");
    return;
  }
  texts->ShowCommonUI(
      ENUM_COMMON_TEXTTYPE::LoginFailed, errorMsg,
      [](const std::string& text, const std::any& data) {
        // The pointer form of any_cast gives null on another type where the reference form would
        // throw; the text is then filled with an empty message.
        const std::string* message = std::any_cast<std::string>(&data);
        return engine::Format(text, message ? *message : std::string());
      },
      [retry = std::move(retry)](bool, const std::any&) {
        if (retry) retry();
      });
}

}  // namespace

SDKManager::SDKManager() : loginFailed(AskAfterLoginError) {}

void SDKManager::SDKInit() {
  merchantID = Read("MerchantID");
  appID = Read("AppID");
  serverID = Read("ServerID");
  appKey = Read("AppKey");
  serverName = Read("ServerName");
  if (SDKCenter* center = Center()) center->Init(true, merchantID, appID, serverID, appKey, serverName);
}

void SDKManager::Login() {
  if (SDKCenter* center = Center()) center->Login(serverID, serverName);
}

void SDKManager::CreateRole() {
  // These two entries are what OnLoginSucceeded looks at: once either is set, a later login sends
  // only the zone.
  engine::PlayerPrefs::SetString("roleID", ROLEID);
  engine::PlayerPrefs::SetString("roleName", ROLENAMW);
  if (SDKCenter* center = Center()) {
    center->CreateRole(ROLENAMW, ROLEID);
    center->NotifyZone(serverID, serverName, ROLENAMW, ROLEID);
  }
}

void SDKManager::NotifyZone() {
  if (SDKCenter* center = Center()) center->NotifyZone(serverID, serverName, ROLENAMW, ROLEID);
}

void SDKManager::OnLoginSucceeded(const std::string& key) {
  // Stored before the process change, so that whatever the change starts can already read the key.
  accessKey = key;
  ChangeProcess(ENUM_PROCESSTYPE::HomeWorld);
  // A role is created only when both entries are empty, as on the first login with these
  // preferences.
  if (engine::PlayerPrefs::GetString("roleName").empty() && engine::PlayerPrefs::GetString("roleID").empty())
    CreateRole();
  else
    NotifyZone();
}

void SDKManager::OnLoginRetry() { ChangeProcess(ENUM_PROCESSTYPE::TransferReturn); }

void SDKManager::OnLoginError(const std::string& errorMsg) {
  Log::Plain::Error(engine::Format("SDKError|ErrorFunc:Login|ErrorMsg:{0}", errorMsg));
  if (!loginFailed) return;
  // The dialog may outlive this module (the frame ends while it is open).
  ModuleRef<SDKManager> self(this);
  // Shared, because a std::function can be copied and each copy must see that the retry has been
  // used; a second call then does nothing.
  auto retried = std::make_shared<bool>(false);
  loginFailed(errorMsg, [self, retried] {
    if (*retried) return;
    *retried = true;
    if (SDKManager* manager = self.Get()) manager->OnLoginRetry();
  });
}

void SDKManager::ChangeProcess(ENUM_PROCESSTYPE type) {
  if (!changeProcess) {
    Log::Plain::Warning(
        engine::Format("SDKManager: no process flow connected; the change to process {0} is dropped", static_cast<int>(type)));
    return;
  }
  changeProcess(type);
}

}  // namespace avg
