#pragma once
// The publisher SDK's settings and login results, and what the game does
// with a login answer (frame module, priority 150, so it stands first in
// every frame; nothing per frame).
#include <functional>
#include <string>

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameModule.h"

namespace avg {

class SDKManager : public GameModule {
 public:
  // The role registered with the SDK.
  static constexpr const char* ROLEID = "100000";
  static constexpr const char* ROLENAMW = "200000";
  static constexpr const char* IOSROLEID = "1000000";
  static constexpr const char* IOSROLENAME = "2000000";

  // Connects loginFailed to the confirm dialog.
  SDKManager();

  int Priority() const override { return 150; }
  void OnDispose() override {}
  void Update(float, float) override {}

  // Reads the SDK settings from the configuration and sends "init".
  void SDKInit();
  void Login();
  // Stores the role in the preferences, then registers it and its zone.
  void CreateRole();
  void NotifyZone();
  void UpdateAccessKey(const std::string& key) { accessKey = key; }

  // A login answer: success moves on to the title and registers the role,
  // the retry code asks again through TransferReturn, anything else is a
  // login error.
  void OnLoginSucceeded(const std::string& key);
  void OnLoginRetry();
  // Logs the error and, when the flow has connected loginFailed, lets it ask
  // the player; the player's confirmation logs in again through TransferReturn.
  void OnLoginError(const std::string& errorMsg);

  // How the SDK side moves the process flow on; the process component
  // connects it. Unconnected, a change is logged and dropped.
  std::function<void(ENUM_PROCESSTYPE)> changeProcess;
  // Shows the player the login error (the SDK's message text) with a
  // confirmation; `retry` is to be called once, when the player confirms.
  // By default the confirm dialog asks with the common text LoginFailed and
  // either answer tries again; emptied, the error is only logged.
  std::function<void(const std::string& errorMsg, std::function<void()> retry)> loginFailed;

  std::string UID, UserName;
  // Of the last successful login; kept in memory only.
  std::string accessKey;

  const std::string& ServerID() const { return serverID; }
  const std::string& ServerName() const { return serverName; }

  // Through changeProcess.
  void ChangeProcess(ENUM_PROCESSTYPE type);

 private:

  // The publisher's secret key is not part of the client: it is never read
  // or kept, as nothing on the client may hold it.
  std::string merchantID, appID, serverID, appKey, serverName;
};

}  // namespace avg
