#pragma once
// The publisher SDK's settings and login results (frame module, priority
// 150, so it stands first in every frame; nothing per frame).
#include <string>

#include "src/frame/GameModule.h"

namespace avg {

class SDKManager : public GameModule {
 public:
  static constexpr const char* ROLEID = "100000";
  static constexpr const char* ROLENAMW = "200000";

  int Priority() const override { return 150; }
  void OnDispose() override {}
  void Update(float, float) override {}

  // Reads the SDK settings from the configuration and sends "init".
  void SDKInit();

  std::string UID, UserName;
  // Of the last successful login; kept in memory only.
  std::string accessKey;

 private:
  // The publisher's secret key is not part of the client: it is never read
  // or kept, as nothing on the client may hold it.
  std::string merchantID, appID, serverID, appKey, serverName;
};

}  // namespace avg
