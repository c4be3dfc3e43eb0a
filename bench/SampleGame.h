#pragma once
// The packed sample in the benchmark's own process, headless with drawing as
// avgplayer runs it: a temporary data folder, the platform, the runtime with
// input, the headless mixer when asked, a headless display drawn on demand
// (or every frame recorded, as a window does) and the game's scenes. The
// packed data is the sample's own folder, or a copy of it with the
// benchmark's own files added (a generated story beside the sample's
// scripts). StartToTitle runs the player's whole start road; StartAtTitle
// goes straight to the preload and the title, without the logos and the
// opening movie, so what a benchmark times after it is its own work. The
// game is torn down in the order the program tears it down, and the
// temporary folder removed.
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
#include <utility>
#include <vector>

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

struct SampleGameOptions {
  // Adds the headless mixer, pulled a frame's worth each frame.
  bool withAudio = false;
  // As avgplayer runs headless, a frame is drawn only when it is read; false
  // records every frame, as a window does.
  bool drawOnDemand = true;
  // Files (path in the packed folder, contents) written into a copy of the
  // packed sample data; with none, the packed folder is used as it is.
  std::vector<std::pair<std::string, std::string>> packedFiles;
};

class SampleGame {
 public:
  // `tempName` names the temporary folder; `withAudio` adds the headless mixer.
  SampleGame(const char* tempName, bool withAudio) : SampleGame(tempName, WithAudio(withAudio)) {}
  SampleGame(const char* tempName, const SampleGameOptions& options) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string root = (std::filesystem::temp_directory_path() / (std::string(tempName) + "-XXXXXX")).string();
    if (!mkdtemp(root.data())) return;
    root_ = root;
    const std::string data = root_ + "/data";
    std::error_code ec;
    if (!std::filesystem::create_directories(data, ec)) return;
    std::string packed = AVG_PACKED_DIR;
    if (!options.packedFiles.empty()) {
      packed = root_ + "/packed";
      std::filesystem::copy(AVG_PACKED_DIR, packed, std::filesystem::copy_options::recursive, ec);
      if (ec) return;
      for (const auto& [path, contents] : options.packedFiles) {
        const std::filesystem::path file = std::filesystem::path(packed) / path;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary);
        out << contents;
        if (!out) return;
      }
    }
    stage_ = std::make_unique<Stage>(data, packed, options);
  }
  ~SampleGame() {
    if (stage_) {
      engine::Platform::Shutdown();
      stage_.reset();
      avg::GameFrameEntry::OnDispose();
      engine::Input::Reset();
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  SampleGame(const SampleGame&) = delete;
  SampleGame& operator=(const SampleGame&) = delete;

  // The data folder was made and the game set up.
  bool Made() const { return stage_ != nullptr; }

  // The main scene and the player's whole start road (the logos, the
  // preload, the opening movie, the login) up to the first frame with the
  // title process current; `eachFrame` is called after every frame. The
  // frames stepped, or -1 when the title was not reached in `maxFrames`.
  [[nodiscard]] int StartToTitle(int maxFrames, const std::function<void()>& eachFrame = {}) {
    if (!stage_ || !runtime().LoadScene(avg::kMainSceneName)) return -1;
    const auto title = avg::ENUM_PROCESSTYPE::HomeWorld;
    for (int i = 0; i < maxFrames && !Is(title); ++i) {
      runtime().RunFrames(1);
      if (eachFrame) eachFrame();
    }
    return Is(title) ? static_cast<int>(runtime().FrameCount()) : -1;
  }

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
  engine::Display& display() { return *stage_->display; }

 private:
  struct Stage {
    Stage(const std::string& data, const std::string& packed, const SampleGameOptions& options) {
      engine::PlatformOptions platform;
      platform.dataDir = data;
      platform.packedDir = packed;
      platform.resourcesDir = AVG_RESOURCES_DIR;
      platform.seed = 1;
      engine::SdkStandIn::Instance().Reset();
      engine::Platform::Init(platform);
      runtime.SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
      engine::Input::Install(runtime);
      if (options.withAudio) audio.emplace(engine::AudioOutputMode::HeadlessPull);
      engine::DisplayOptions displayOptions;
      displayOptions.headless = true;
      display.emplace(displayOptions);
      display->Install(runtime);
      render.emplace(display->Frame());
      render->Install(runtime);
      render->SetRecordOnDemand(options.drawOnDemand);
      avg::RegisterGameScenes(runtime);
    }
    // Made in the program's order once the platform is up; gone in reverse.
    engine::Runtime runtime;
    std::optional<engine::AudioSystem> audio;
    std::optional<engine::Display> display;
    std::optional<engine::RenderSystem> render;
  };

  static SampleGameOptions WithAudio(bool withAudio) {
    SampleGameOptions options;
    options.withAudio = withAudio;
    return options;
  }

  std::string root_;
  std::unique_ptr<Stage> stage_;
};

}  // namespace benchsample
