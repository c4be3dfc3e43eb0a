#pragma once
// A game run in this process, headless: the folders, preferences and
// configuration it reads, its runtime with input, a headless audio system
// and display when asked, and the game's scenes. The game's scene fixture
// (GameSceneFixture.h) starts one per test; InProcessGame is one run of its
// own over a data folder, for the tests that play and save in one game and
// then load in a fresh one over the same folder, as a player's program would.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderRegistration.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Display.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/core/AppEngine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameStartUp.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Where a run reads and writes.
struct GameRunFolders {
  std::string packed;      // the packed data folder
  std::string persistent;  // the persistent data folder, with the preferences in "prefs.json"
  std::string cache;       // the temporary cache folder
  std::string resources;   // the built-in resources, with the configuration
};

class GameRun {
 public:
  // The folders, the preferences, the configuration read afresh, the render
  // components, the runtime with input (and audio, and a headless display
  // drawn by the render system, when asked) and the game's scenes.
  void StartGameRun(const GameRunFolders& folders, bool withAudio, bool withDisplay) {
    engine::Paths::SetPackedDataPath(folders.packed);
    engine::Paths::SetPersistentDataPath(folders.persistent);
    engine::Paths::SetTemporaryCachePath(folders.cache);
    engine::Paths::SetResourcesPath(folders.resources);
    engine::PlayerPrefs::Open(folders.persistent + "/prefs.json");
    avg::AppEngine::PreloadConfigs(true);
    engine::RegisterRenderComponents();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    if (withAudio) audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
    if (withDisplay) {
      engine::DisplayOptions displayOptions;
      displayOptions.headless = true;
      display = std::make_unique<engine::Display>(displayOptions);
      render = std::make_unique<engine::RenderSystem>(display->Frame());
      render->Install(*rt);
    }
    avg::RegisterGameScenes(*rt);
  }
  // The runtime goes, and with it the main scene (which writes the main
  // data) and the run's state; then the preferences and the folders.
  void EndGameRun() {
    render.reset();
    rt.reset();
    display.reset();
    audio.reset();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
  }

  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> render;
};

// A run with a display over `packedDir` and the data folder `dataDir` (made
// when missing), for as long as the object lives.
class InProcessGame : public GameRun {
 public:
  InProcessGame(const std::string& packedDir, const std::filesystem::path& dataDir, const std::string& resourcesDir,
                bool withAudio = false) {
    std::filesystem::create_directories(dataDir);
    StartGameRun({packedDir, dataDir.string(), (dataDir / "cache").string(), resourcesDir}, withAudio, true);
  }
  ~InProcessGame() { EndGameRun(); }
  InProcessGame(const InProcessGame&) = delete;
  InProcessGame& operator=(const InProcessGame&) = delete;

  // The main scene without the start-up road, its manifest read, its
  // preload run and the second start-up phase done.
  [[nodiscard]] bool Start() {
    if (!rt->LoadScene(avg::kMainSceneName) || !LeaveOutTheStartUpRoad()) return false;
    avg::AssetBundleLoader::PreLoadManifest(true);
    return RunStartUpPreload(*rt);
  }
  // Start(), then on to the title: the home world entered, its form open.
  [[nodiscard]] bool StartAtTitle() {
    if (!Start()) return false;
    avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
    return Until([] { return avg::GameEntry::UI()->FsmManager()->GetUIForm("uimain") != nullptr; }, 300);
  }
  [[nodiscard]] bool Until(const std::function<bool()>& done, int frames) { return StepUntil(*rt, done, frames); }
};

}  // namespace testsupport
