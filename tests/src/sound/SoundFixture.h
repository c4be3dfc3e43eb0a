#pragma once
// The main scene headless over a small packed folder made here: the audio
// configuration and the four banks the shipped configuration names, each
// with two-second tones, and a headless audio system on the fixed-step
// clock. The start-up preload runs (its table and bundle steps find nothing
// and are skipped), the sound table gets rows made here, and the second
// start-up phase runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/core/Runtime.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToneWav.h"

namespace soundtest {

namespace fs = std::filesystem;
using engine::CuePlayerStatus;
using testsupport::LogCapture;
using testsupport::WriteFile;

// A mono 16-bit WAV of a quiet sine tone.
inline std::vector<std::uint8_t> ToneWav(int ms, double hz = 440) {
  return testsupport::ToneWav(48000, {8000.0f / 32767}, ms, hz);
}

inline void WriteBank(const fs::path& path, const std::vector<std::string>& names, const std::string& category,
                      bool loop) {
  std::vector<engine::BankCue> cues;
  double hz = 330;
  for (const std::string& name : names) cues.push_back({name, ToneWav(2000, hz += 110), loop, category});
  const std::vector<std::uint8_t> bytes = engine::AudioBank::Write(cues);
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

constexpr const char* kConfig = R"({
  "categories": [
    {"name": "BGM", "volume": 1.0, "bus": "BUS0"}, {"name": "SE", "volume": 1.0, "bus": "BUS0"},
    {"name": "LOOPSE", "volume": 1.0, "bus": "BUS0"}, {"name": "VOICE", "volume": 1.0, "bus": "BUS1"}],
  "dspBusSettings": [{"name": "DspBusSetting_0", "buses": [{"name": "BUS0"}, {"name": "BUS1"}]}]
})";

struct Row {
  std::uint32_t id;
  const char* script;
  const char* file;
};

// The sound table of the tests: two rows share the script name "bgm_dup".
inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {1, "bgm_title", "bgm_title"}, {2, "bgm_day", "bgm_day"},   {5, "bgm_dup", "bgm_title"},
      {6, "bgm_dup", "bgm_day"},     {10, "se_click", "se_click"}, {11, "se_door", "se_door"},
      {20, "lse_rain", "lse_rain"},  {21, "lse_wind", "lse_wind"}};
  return rows;
}

class SoundTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFolders("sound"));
    fs::create_directories(packed + "/Scenes");
    fs::copy_file(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json", packed + "/Scenes/Main.scene.json");
    WriteFile(packed + "/Lua/Init.lua.bytes", "initRan = true\n");
    WriteFile(packed + "/avgsound.acf", kConfig);
    WriteBank(packed + "/bgm.acb", {"bgm_title", "bgm_day"}, "BGM", true);
    WriteBank(packed + "/se.acb", {"se_click", "se_door"}, "SE", false);
    WriteBank(packed + "/loopse.acb", {"lse_rain", "lse_wind"}, "LOOPSE", true);
    WriteBank(packed + "/voice_common.acb", {"cv_title"}, "VOICE", false);

    testsupport::GameSceneOptions options;
    options.audio = true;
    options.preloadManifest = false;
    options.startUpPreload = true;
    options.beforeInitData = [this] { FillTable(Rows()); };
    StartRuntime(packed, std::move(options));
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    sound = avg::GameEntry::SoundManager();
    ASSERT_NE(sound, nullptr);
    CaptureLog();
  }

  // Replaces the sound table and reads it into the name tables again.
  void FillTable(const std::vector<Row>& rows) {
    auto& table = avg::GameEntry::DBManager()->SoundResourceDB;
    table.Clear();
    for (const Row& r : rows) {
      avg::S_SoundResource_DB row;
      row.id = r.id;
      row.ScriptName = r.script;
      row.FileName = r.file;
      table.Insert(std::move(row));
    }
  }

  avg::BaseSoundManager* Channel(avg::ENUM_SOUNDTYPE type) const { return sound->Channel(type); }
  std::shared_ptr<engine::CuePlayer> Current(avg::ENUM_SOUNDTYPE type) const {
    return Channel(type)->GetCurrentPlayer();
  }
  const std::vector<std::uint32_t>& Unlocked() const {
    return avg::GameEntry::GameDataManager()->MainDataMgr()->UnlockBgmList();
  }
  // One frame: the mixer hears what was started or stopped.
  void Step(int frames = 1) { rt->RunFrames(frames); }

  avg::SoundManager* sound = nullptr;
};

}  // namespace soundtest
