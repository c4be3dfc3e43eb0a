// Start to title: the player's whole start-up road on the packed sample data,
// headless with drawing and the mixer as avgplayer runs them: the logo form,
// the start-up preload behind a loading form, the opening movie, the login
// answered by the desktop stand-in, up to the first frame with the title
// process current. Reported: wall time per start, frames stepped, and the
// process's peak resident memory (ru_maxrss) once the starts are done.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "engine/render/draw/RenderSystem.h"
#include "src/frame/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameFrameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/ProcessComponent.h"

namespace {

constexpr int kMaxFrames = 30 * 120;  // two minutes of game time

bool AtTitle() {
  avg::GameEntry* entry = avg::GameEntry::GEInstance();
  avg::ProcessComponent* process = entry ? avg::GameEntry::Process() : nullptr;
  return process && process->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld);
}

// One start in a fresh persistent folder; the frames it took, or -1.
int StartToTitle() {
  std::string dir = (std::filesystem::temp_directory_path() / "avg-startup-XXXXXX").string();
  if (!mkdtemp(dir.data())) return -1;
  int frames = -1;
  {
    engine::Runtime runtime;
    engine::PlatformOptions options;
    options.dataDir = dir;
    options.packedDir = AVG_PACKED_DIR;
    options.resourcesDir = AVG_RESOURCES_DIR;
    options.seed = 1;
    engine::SdkStandIn::Instance().Reset();
    engine::Platform::Init(options);
    runtime.SetTargetFrameRate(30);
    engine::Input::Install(runtime);
    {
      engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
      engine::DisplayOptions displayOptions;
      displayOptions.headless = true;
      engine::Display display(displayOptions);
      display.Install(runtime);
      engine::RenderSystem render(display.Frame());
      render.Install(runtime);
      avg::RegisterGameScenes(runtime);
      if (runtime.LoadScene("Main")) {
        for (int i = 0; i < kMaxFrames && !AtTitle(); ++i) runtime.RunFrames(1);
        if (AtTitle()) frames = static_cast<int>(runtime.FrameCount());
      }
    }
    engine::Platform::Shutdown();
  }
  avg::GameFrameEntry::OnDispose();
  engine::Input::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return frames;
}

void BM_StartToTitle(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  int frames = 0;
  for (auto _ : state) {
    frames = StartToTitle();
    if (frames < 0) {
      state.SkipWithError("the title was not reached");
      break;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["frames"] = frames;
  state.counters["game_seconds"] = frames / 30.0;
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
