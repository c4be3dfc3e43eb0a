#pragma once
// Names, numbers and lists shared by several subsystems. Fixed values are
// compile-time constants; the values taken from the application
// configuration (screen size, sound bank names) are read on the first use of
// any of them in a run, which needs the configuration loaded by then; the
// run's end forgets them, so the next run reads its own configuration.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Screen.h"
#include "src/assets/preload/PreLoadAssetBundleInfo.h"

namespace avg {

class GameSystemDefine {
 public:
  static constexpr std::string_view UI_SCRIPTMANAGER_NODE = "_ScriptMgr";
  static constexpr std::string_view RESOURCE_UI_FOLDER = "ui";
  static constexpr std::string_view SCENARIO_PATH = "AVG/Story/";
  static constexpr std::string_view START_SCENARIO = "testStory";
  static constexpr std::string_view MAINDATANAME = "maindata";
  static constexpr std::string_view HOMEWORLDNAME = "Main";
  static constexpr std::string_view GAMEWORLDNAME = "Game";
  static constexpr std::string_view TRANSFERWORLDNAME = "Transfer";
  static constexpr int HOMEWORLDINDEX = 1;
  static constexpr int GAMEWORLDINDEX = 3;
  static constexpr int TRANSFERWORLDINDEX = 2;
  static constexpr std::string_view UNKNOWNTEXTHOR = "???";
  static constexpr std::string_view UNKNOWNTEXTVER = "?\n?\n?\n";
  static constexpr int HISTORY_COUNT = 800;
  static constexpr int SAVEDATA_COUNT = 100;
  // The target frame rate of the game, frames per second.
  static constexpr int FRAME_RATE = 30;
  static constexpr std::string_view FLAG_FEELING = "好感度";
  static constexpr std::string_view FLAG_CLOTH = "服装";
  static constexpr std::string_view FLAG_ROLE = "行軍録キャラ";

  // Affection (save-data) flags of route characters 1 to 12.
  static constexpr std::string_view FLAG_FEELING_GARV = "好感度GARV";
  static constexpr std::string_view FLAG_FEELING_ZUB = "好感度ZUB";
  static constexpr std::string_view FLAG_FEELING_VYX = "好感度VYX";
  static constexpr std::string_view FLAG_FEELING_LUSK = "好感度LUSK";
  static constexpr std::string_view FLAG_FEELING_FENK = "好感度FENK";
  static constexpr std::string_view FLAG_FEELING_CUVE = "好感度CUVE";
  static constexpr std::string_view FLAG_FEELING_JOM = "好感度JOM";
  static constexpr std::string_view FLAG_FEELING_TOLV = "好感度TOLV";
  static constexpr std::string_view FLAG_FEELING_WOV = "好感度WOV";
  static constexpr std::string_view FLAG_FEELING_QOX = "好感度QOX";
  static constexpr std::string_view FLAG_FEELING_WESP = "好感度WESP";
  static constexpr std::string_view FLAG_FEELING_QIRN = "好感度QIRN";

  // Roster (main-data) flags that unlock route characters 1 to 12 on the affection screens.
  static constexpr std::string_view FLAG_FEELING_GARV_UNLOCK = "隊士録_GARV";
  static constexpr std::string_view FLAG_FEELING_ZUB_UNLOCK = "隊士録_ZUB";
  static constexpr std::string_view FLAG_FEELING_VYX_UNLOCK = "隊士録_VYX";
  static constexpr std::string_view FLAG_FEELING_LUSK_UNLOCK = "隊士録_LUSK";
  static constexpr std::string_view FLAG_FEELING_FENK_UNLOCK = "隊士録_FENK";
  static constexpr std::string_view FLAG_FEELING_CUVE_UNLOCK = "隊士録_CUVE";
  static constexpr std::string_view FLAG_FEELING_JOM_UNLOCK = "隊士録_JOM";
  static constexpr std::string_view FLAG_FEELING_TOLV_UNLOCK = "隊士録_TOLV";
  static constexpr std::string_view FLAG_FEELING_WOV_UNLOCK = "隊士録_WOV";
  static constexpr std::string_view FLAG_FEELING_QOX_UNLOCK = "隊士録_QOX";
  static constexpr std::string_view FLAG_FEELING_WESP_UNLOCK = "隊士録_WESP";
  static constexpr std::string_view FLAG_FEELING_QIRN_UNLOCK = "隊士録_QIRN";

  // Route characters 1 to 12, then the heroine.
  static constexpr std::array<std::string_view, 13> FLAG_MARCHINGMURV_UNLOCK = {
      "行軍録GARV終章", "行軍録ZUB終章", "行軍録VYX終章",  "行軍録LUSK終章", "行軍録FENK終章",
      "行軍録CUVE終章", "行軍録JOM終章", "行軍録TOLV終章", "行軍録WOV終章",  "行軍録QOX終章",
      "行軍録WESP終章", "行軍録QIRN終章", "行軍録VOSH終章"};
  // Entry i unlocks the chapter screen of route character i + 1.
  static constexpr std::array<std::string_view, 12> FLAG_MARCHINGSELK_UNLOCK = {
      "行軍録5-garv", "行軍録5-zub", "行軍録5-vyx", "行軍録5-lusk", "行軍録5-fenk", "行軍録5-cuve",
      "行軍録5-jom",  "行軍録5-tolv", "行軍録5-wov", "行軍録5-qox",  "行軍録5-wesp", "行軍録5-qirn"};

  // Tint colours, components 0 to 255.
  static constexpr int COLOR_NOON_R = 255, COLOR_NOON_G = 255, COLOR_NOON_B = 255;
  static constexpr int COLOR_NIGHT_R = 200, COLOR_NIGHT_G = 200, COLOR_NIGHT_B = 220;
  static constexpr int COLOR_ROOM_R = 220, COLOR_ROOM_G = 205, COLOR_ROOM_B = 225;
  static constexpr int COLOR_EV_R = 250, COLOR_EV_G = 235, COLOR_EV_B = 215;
  static constexpr int COLOR_EV2_R = 250, COLOR_EV2_G = 215, COLOR_EV2_B = 180;
  static constexpr int COLOR_BLACK_R = 0, COLOR_BLACK_G = 0, COLOR_BLACK_B = 0;

  // Orthographic camera sizes.
  static constexpr float BackCanvasCameraSize = 360;
  static constexpr float FrontCanvasCameraSize = 360;
  static constexpr float ParticalCameraSize = 5;
  static constexpr float AniCameraSize = 5;
  static constexpr float MovieCameraSize = 4.5f;

  // The bundles the story bundle unload keeps (compared by name only).
  static constexpr std::array<std::string_view, 30> PreLoadAssetBundle = {
      "atlas/common",
      "image/bg/common",
      "image/item",
      "image/ui/appreciate/music/icon",
      "image/ui/appreciate/cg/icon",
      "image/ui/appreciate/movie/icon",
      "image/ui/appreciate/cg/typepic",
      "image/ui/dic/icon",
      "image/ui/marching/murv/chaptericon",
      "effect/common",
      "ui/uiloading",
      "ui/uimain",
      "bytefile/xjlchapterdata",
      "bytefile/xjlchapterdetaildata",
      "bytefile/roledata",
      "bytefile/effectresourcesdata",
      "bytefile/roleemotiondata",
      "bytefile/imagedata",
      "bytefile/sounddata",
      "bytefile/voicedata",
      "bytefile/selectrole",
      "bytefile/rolestartscriptdata",
      "bytefile/cidian",
      "bytefile/dictionarytypedata",
      "bytefile/marchingmurvchapterdata",
      "bytefile/marchingmurvchapterdetaildata",
      "bytefile/appreciatemusicdata",
      "bytefile/appreciatemoviedata",
      "bytefile/appreciatecgtypedata",
      "bytefile/appreciatecgdata",
  };

  // The design size: "GameDefineConfig" ScreenWidth / ScreenHeight, which
  // the configuration's read hands to engine::Screen (AppEngine::PreloadConfigs).
  static int SCREEN_WIDTH() { return static_cast<int>(engine::Screen::DesignSize().x); }
  static int SCREEN_HEIGHT() { return static_cast<int>(engine::Screen::DesignSize().y); }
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
    std::optional<std::string> soundAcf, soundBgm, soundEffect, soundLoopEffect, soundVoiceCommon;
  };
  static const StaticValues& Values();
  static std::optional<StaticValues>& ValuesOfThisRun();
  static const bool s_valuesEndWithTheRun;
};

}  // namespace avg
