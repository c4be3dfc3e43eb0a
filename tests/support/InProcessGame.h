#pragma once
// The game in this process, headless with a display (and, when asked, a
// headless audio system), over a packed data folder and a data folder of its
// own; it ends, writing the main data, when destroyed. For the tests that
// play and save in one game and then load in a fresh one over the same data
// folder, as a player's program would.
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
#include "src/frame/MainScene.h"
#include "tests/support/GameStartUp.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class InProcessGame {
 public:
  InProcessGame(const std::string& packedDir, const std::filesystem::path& dataDir, const std::string& resourcesDir,
                bool withAudio = false) {
    std::filesystem::create_directories(dataDir);
    engine::Paths::SetPackedDataPath(packedDir);
    engine::Paths::SetPersistentDataPath(dataDir.string());
    engine::Paths::SetTemporaryCachePath((dataDir / "cache").string());
    engine::Paths::SetResourcesPath(resourcesDir);
    engine::PlayerPrefs::Open((dataDir / "prefs.json").string());
    avg::AppEngine::PreloadConfigs(true);
    engine::RegisterRenderComponents();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    if (withAudio) audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
    engine::DisplayOptions options;
    options.headless = true;
    display = std::make_unique<engine::Display>(options);
    render = std::make_unique<engine::RenderSystem>(display->Frame());
    render->Install(*rt);
    avg::RegisterGameScenes(*rt);
  }
  ~InProcessGame() {
    render.reset();
    rt.reset();
    display.reset();
    audio.reset();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
  }
  InProcessGame(const InProcessGame&) = delete;
  InProcessGame& operator=(const InProcessGame&) = delete;

  // The main scene without the start-up road, its manifest read, its
  // preload run and the second start-up phase done.
  [[nodiscard]] bool Start() {
    if (!rt->LoadScene(avg::kMainSceneName) || !LeaveOutTheStartUpRoad()) return false;
    avg::AssetBundleLoader::PreLoadManifest(true);
    return RunStartUpPreload(*rt);
  }
  [[nodiscard]] bool Until(const std::function<bool()>& done, int frames) { return StepUntil(*rt, done, frames); }

  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> render;
};

}  // namespace testsupport
