#pragma once
// The main scene headless over a small packed folder made here: the audio
// configuration (VOICE on BUS1), the channel banks, the common voice bank and
// one script voice bank "voice_pair" of steady tones; a headless audio system
// on the fixed-step clock. The start-up preload runs, the voice and role
// tables get rows made here, the second start-up phase runs, and the script
// bank is loaded. Mouths are fakes found through the mouth lookup, and story
// functions run through the scene's Lua host and story module.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/core/Runtime.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/sound/MouthAnim.h"
#include "src/sound/SoundManager.h"
#include "src/sound/VoiceManager.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScopedHook.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToneWav.h"

namespace voicetest {

namespace fs = std::filesystem;
using avg::ENUM_VOICESETTING_ITEM;
using engine::CuePlayerStatus;
using testsupport::WriteFile;

// The tones' amplitude: a steady sine, so every analyser window has this peak
// on both channels (times the voice's volume).
inline constexpr float kToneAmplitude = 0.5f;
inline constexpr int kPairMs = 1000;
inline constexpr int kSoloMs = 600;

inline std::vector<std::uint8_t> Tone(int ms, float amplitude = kToneAmplitude) {
  return testsupport::ToneWav(48000, {amplitude}, ms, 440);
}

inline void WriteBank(const fs::path& path, const std::vector<engine::BankCue>& cues) {
  const std::vector<std::uint8_t> bytes = engine::AudioBank::Write(cues);
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

constexpr const char* kConfig = R"({
  "categories": [
    {"name": "BGM", "volume": 1.0, "bus": "BUS0"}, {"name": "SE", "volume": 1.0, "bus": "BUS0"},
    {"name": "LOOPSE", "volume": 1.0, "bus": "BUS0"}, {"name": "VOICE", "volume": 1.0, "bus": "BUS1"}],
  "dspBusSettings": [{"name": "DspBusSetting_0", "buses": [{"name": "BUS0"}, {"name": "BUS1"}]}]
})";

// A mouth animator that counts its restarts.
struct FakeMouth : avg::IMouthAnim {
  int calls = 0;
  float delay = -1;
  int fps = -1;
  void activeMouth(float d, int f) override {
    ++calls;
    delay = d;
    fps = f;
  }
};

struct VoiceRow {
  std::uint32_t id;
  const char* script;
  const char* file;
  const char* acb;
  std::uint32_t role;
};

// The voice table of the tests.
inline const std::vector<VoiceRow>& VoiceRows() {
  static const std::vector<VoiceRow> rows = {
      {1, "v_solo", "v_solo", "voice_pair", 1},     // one speaker: garv
      {2, "v_pair", "v_pair", "voice_pair", 1},     // two speakers: garv, then zub
      {3, "v_pair", "v_other", "voice_other", 2},   // a later row adds its speaker only
      {4, "v_narr", "v_solo", "voice_pair", 0},     // nobody speaks it
      {5, "v_nocue", "v_absent", "voice_pair", 2},  // the bank lacks the cue
      {6, "v_nobank", "v_solo", "voice_gone", 1},   // a bank file that is not there
      {7, "v_far", "v_solo", "voice_pair", 29},     // a speaker without an own volume item
      {8, "v_ghost", "v_solo", "voice_pair", 3},    // a speaker never on the stage
  };
  return rows;
}

class VoiceTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFolders("voice"));
    fs::create_directories(packed + "/Scenes");
    fs::copy_file(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json", packed + "/Scenes/Main.scene.json");
    WriteFile(packed + "/Lua/Init.lua.bytes", "initRan = true\n");
    WriteFile(packed + "/avgsound.acf", kConfig);
    WriteBank(packed + "/bgm.acb", {{"bgm_title", Tone(2000), true, "BGM"}});
    WriteBank(packed + "/se.acb", {{"se_click", Tone(200), false, "SE"}});
    WriteBank(packed + "/loopse.acb", {{"lse_rain", Tone(2000), true, "LOOPSE"}});
    WriteBank(packed + "/voice_common.acb", {{"cv_title", Tone(300), false, "VOICE"}});
    WriteBank(packed + "/voice_pair.acb",
              {{"v_pair", Tone(kPairMs), false, "VOICE"}, {"v_solo", Tone(kSoloMs), false, "VOICE"}});

    testsupport::GameSceneOptions options;
    options.audio = true;
    options.preloadManifest = false;
    options.startUpPreload = true;
    options.beforeInitData = [this] { FillTables(); };
    StartRuntime(packed, std::move(options));
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    sound = avg::GameEntry::SoundManager();
    ASSERT_NE(sound, nullptr);

    settings = avg::GameEntry::GameDataManager()->GetgameMenuSetting();
    ASSERT_NE(settings, nullptr);
    settings->TextSpeed = 30;
    settings->AutoModeSpeed = 5;
    settings->VolDic[ENUM_VOICESETTING_ITEM::VoiceState] = 1;
    settings->VolDic[ENUM_VOICESETTING_ITEM::VoiceVol] = 0.5f;
    settings->VolDic[ENUM_VOICESETTING_ITEM::GarvVol] = 0.8f;
    settings->VolDic[ENUM_VOICESETTING_ITEM::ZubVol] = 0.6f;
    settings->VolDic[ENUM_VOICESETTING_ITEM::OtherVol] = 0.4f;

    // The fakes stand in for the stage's animators.
    mouthLookup.emplace(avg::MouthAnimRegistry(), [this](std::string_view key) -> avg::IMouthAnim* {
      auto it = mouths.find(std::string(key));
      return it == mouths.end() ? nullptr : it->second.get();
    });
    AddMouth("garv");
    AddMouth("zub");

    sound->LoadScriptVoice("voice_pair");
    ASSERT_TRUE(RunUntil([&] { return sound->HasVoiceACB("voice_pair"); })) << "the script voice bank did not load";

    // A fresh stage-state record, as entering a story makes one.
    avg::GameEntry::GameCommandDataMgr()->InitData();
    module = avg::GameEntry::AVGModule();
    ASSERT_NE(module, nullptr);
    talk = avg::GameEntry::GameSystem()->TalkSystem();
    modes = avg::GameEntry::GameSystem()->AVGSpeedModeSystem();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(modes, nullptr);
    talk->AttachWindow(&window);
    CaptureLog();
  }

  void TearDown() override {
    if (talk) talk->AttachWindow(nullptr);
    mouthLookup.reset();
    testsupport::GameSceneTest::TearDown();
  }

  void FillTables() {
    avg::DB_Manager* db = avg::GameEntry::DBManager();
    db->VoiceResourceDB.Clear();
    for (const VoiceRow& r : VoiceRows()) {
      avg::S_VoiceResource_DB row;
      row.id = r.id;
      row.ScriptName = r.script;
      row.FileName = r.file;
      row.AcbName = r.acb;
      row.RoleID = r.role;
      db->VoiceResourceDB.Insert(std::move(row));
    }
    struct Role {
      std::uint32_t id;
      const char* name;
      const char* args;
    };
    db->RoleDataDB.Clear();
    for (const Role& r : {Role{1, "garv", "bank:voice_garv delay:0.05 fps:12"}, Role{2, "zub", "threshold:0.2"},
                          Role{3, "ghost", ""}, Role{29, "vesk", "fps:x"}}) {
      avg::S_RoleData_DB row;
      row.ID = r.id;
      row.RoleName = r.name;
      row.VoiceArgs = r.args;
      db->RoleDataDB.Insert(std::move(row));
    }
  }

  FakeMouth& AddMouth(const std::string& role) {
    auto& slot = mouths[role + "_mouth"];
    slot = std::make_unique<FakeMouth>();
    return *slot;
  }
  FakeMouth& Mouth(const std::string& role) { return *mouths.at(role + "_mouth"); }

  // Runs `body` as the story function branch.f of a fresh script "t" and
  // leaves its task list current (paused).
  void Call(const std::string& body) {
    WriteFile(packed + "/Lua/AVG/Story/t.lua.bytes", "branch = branch or {}\nfunction branch.f()\n" + body + "\nend\n");
    module->CallLuaFuncInFile("t.lua", "branch.f", false);
  }
  // Whether the task list has run every command.
  bool AtTheEnd() const {
    const avg::AVGActionManager* list = module->CurAM();
    return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }

  bool Logged(const std::string& part) const { return log->Count(part) > 0; }
  std::string LogText() const {
    std::string text;
    for (const auto& line : log->lines) text += line.text + "\n";
    return text;
  }

  avg::VoiceManager& Voices() const { return *sound->VoiceMgr(); }
  CuePlayerStatus Status() const { return static_cast<CuePlayerStatus>(sound->GetVoiceStatus()); }
  // The peak of the voice bus over the analyser's last window, both channels.
  float VoiceBusPeak() const {
    std::optional<engine::BusLevels> levels = audio->GetBusLevels("BUS1");
    return levels ? levels->peak[0] + levels->peak[1] : -1;
  }

  avg::SoundManager* sound = nullptr;
  avg::GameMenuSetting* settings = nullptr;
  avg::AVGModule* module = nullptr;
  avg::TalkSystem* talk = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::UITalk window;
  std::map<std::string, std::unique_ptr<FakeMouth>> mouths;
  std::optional<testsupport::ScopedHook<avg::MouthAnimLookup>> mouthLookup;
};

}  // namespace voicetest
