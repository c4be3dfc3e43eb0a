#pragma once
// The packed sample in the benchmark's own process, headless with drawing as
// avgplayer runs it: a temporary data folder, the platform, the runtime with
// input, the headless mixer when asked, a headless display drawn on demand
// and the game's scenes. StartAtTitle goes straight to the preload and the
// title, without the logos and the opening movie, so what a benchmark times
// after it is its own work. The game is torn down in the order the program
// tears it down, and the data folder removed.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"

namespace benchsample {

// Steps until `done`, at most `max` frames: the frames stepped, or -1.
inline int StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int max) {
  for (int i = 0; i < max; ++i) {
    if (done()) return i;
    rt.RunFrames(1);
  }
  return done() ? max : -1;
}

inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

inline int Process() {
  avg::ProcessComponent* process = avg::GameEntry::GEInstance() ? avg::GameEntry::Process() : nullptr;
  return process ? process->CurrentProcessType() : -1;
}
inline bool Is(avg::ENUM_PROCESSTYPE type) { return Process() == static_cast<int>(type); }
inline avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
// The story shows `line` in its talk window.
inline bool Showing(const std::string& line) {
  return Is(avg::ENUM_PROCESSTYPE::DramaWorld) && Window() && Window()->ShownContent() == line;
}

class SampleGame {
 public:
  // `tempName` names the data folder; `withAudio` adds the headless mixer.
  SampleGame(const char* tempName, bool withAudio) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string dir = (std::filesystem::temp_directory_path() / (std::string(tempName) + "-XXXXXX")).string();
    if (!mkdtemp(dir.data())) return;
    dir_ = dir;
    stage_ = std::make_unique<Stage>(dir_, withAudio);
  }
  ~SampleGame() {
    if (!stage_) return;
    engine::Platform::Shutdown();
    stage_.reset();
    avg::GameFrameEntry::OnDispose();
    engine::Input::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  SampleGame(const SampleGame&) = delete;
  SampleGame& operator=(const SampleGame&) = delete;

  // The data folder was made and the game set up.
  bool Made() const { return stage_ != nullptr; }

  // The main scene, the preload and the title, with 30 frames of the title.
  [[nodiscard]] bool StartAtTitle() {
    if (!stage_ || !runtime().LoadScene(avg::kMainSceneName)) return false;
    avg::ProcessComponent* road = avg::GameEntry::Process();
    if (auto* logo = dynamic_cast<avg::ProcessBase*>(road->GetProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::Logo))))
      engine::GameObject::DestroyImmediate(logo);
    avg::AssetBundleLoader::PreLoadManifest(true);
    bool closed = false;
    avg::GamePreloadSystem* queue = avg::GameEntry::GameSystem()->GamePreloadSystem();
    queue->SetCloseViewEvent([&closed] {
      avg::GameEntry::GEInstance()->InitData();
      closed = true;
    });
    queue->StartPreload();
    if (StepUntil(runtime(), [&] { return closed; }, 3000) < 0) return false;
    avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
    runtime().RunFrames(30);
    return true;
  }

  // Waits for `line` (at most `frames` frames), then has it typed out whole:
  // a tap ends its typing, as a reader's does.
  [[nodiscard]] bool TypedOut(const std::string& line, int frames) {
    if (StepUntil(runtime(), [&] { return Showing(line); }, frames) < 0) return false;
    runtime().RunFrames(2);
    if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
    return StepUntil(runtime(), [] { return !Window()->IsTyping(); }, 90) >= 0;
  }

  engine::Runtime& runtime() { return stage_->runtime; }
  engine::RenderSystem& render() { return *stage_->render; }

 private:
  struct Stage {
    Stage(const std::string& dir, bool withAudio) {
      engine::PlatformOptions options;
      options.dataDir = dir;
      options.packedDir = AVG_PACKED_DIR;
      options.resourcesDir = AVG_RESOURCES_DIR;
      options.seed = 1;
      engine::SdkStandIn::Instance().Reset();
      engine::Platform::Init(options);
      runtime.SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
      engine::Input::Install(runtime);
      if (withAudio) audio.emplace(engine::AudioOutputMode::HeadlessPull);
      engine::DisplayOptions displayOptions;
      displayOptions.headless = true;
      display.emplace(displayOptions);
      display->Install(runtime);
      render.emplace(display->Frame());
      render->Install(runtime);
      // As avgplayer runs headless: a frame is drawn when it is read.
      render->SetRecordOnDemand(true);
      avg::RegisterGameScenes(runtime);
    }
    // Made in the program's order once the platform is up; gone in reverse.
    engine::Runtime runtime;
    std::optional<engine::AudioSystem> audio;
    std::optional<engine::Display> display;
    std::optional<engine::RenderSystem> render;
  };

  std::string dir_;
  std::unique_ptr<Stage> stage_;
};

}  // namespace benchsample
