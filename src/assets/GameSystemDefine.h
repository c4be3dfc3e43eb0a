#pragma once
// Names, numbers and lists shared by several subsystems. The values taken
// from the application configuration are read once, on first use.
#include <optional>
#include <string>
#include <vector>

#include "src/assets/PreLoadAssetBundleInfo.h"

namespace avg {

class GameSystemDefine {
 public:
  static constexpr float FrontCanvasCameraSize = 360;

  // "GameDefineConfig" ScreenWidth / ScreenHeight as decimal integers; 0 when missing or bad.
  static int SCREEN_WIDTH() { return Values().screenWidth; }
  static int SCREEN_HEIGHT() { return Values().screenHeight; }
  // "SelkConfig" names of the audio configuration and the cue-sheet banks, as configured.
  static const std::optional<std::string>& SOUNDACF_NAME() { return Values().soundAcf; }
  static const std::optional<std::string>& SOUNDBGM_NAME() { return Values().soundBgm; }
  static const std::optional<std::string>& SOUNDEFFECT_NAME() { return Values().soundEffect; }
  static const std::optional<std::string>& SOUNDLOOPEFFECT_NAME() { return Values().soundLoopEffect; }
  static const std::optional<std::string>& SOUNDVOICECOMMON_NAME() { return Values().soundVoiceCommon; }
  // The bundles of the start-up preload, in order.
  static const std::vector<PreLoadAssetBundleInfo>& PreLoadInfoAssetBundle() { return Values().preLoadInfoAssetBundle; }

 private:
  struct StaticValues {
    std::vector<PreLoadAssetBundleInfo> preLoadInfoAssetBundle;
    int screenWidth = 0;
    int screenHeight = 0;
    std::optional<std::string> soundAcf, soundBgm, soundEffect, soundLoopEffect, soundVoiceCommon;
  };
  static const StaticValues& Values();
};

}  // namespace avg
