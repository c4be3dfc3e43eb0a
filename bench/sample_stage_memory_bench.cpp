// The sample with its whole stage, headless with drawing and the mixer as
// avgplayer runs it: a new game played line by line to the jetty, where Zub
// and Garv stand either side of the stranger's hand (a cut-in) over the
// night, with the crossing's music, rain and wind on and a voice just
// spoken. Reported once the stage is up: the process's peak resident size
// (target: under 150 MB), its resident size then, and the time of one
// stepped and composed frame of that stage (blinking included), measured
// over the iterations. A run fails when the sample does not reach the jetty
// or a timed frame was not composed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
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
#include "src/state/IProcessTransfer.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"

namespace {

// The prologue up to the stranger's first line on the jetty.
const std::vector<std::string> kLines = {
    "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.",
    "Four bells. The tide tables say the last crossing left an hour ago.",
    "The tables are paper, Zub. The water has never read them.",
    "Then who rang the bell? Nobody is out on the marsh in this rain.",
    "Somebody is. Bring the lantern. We are making one more crossing.",
    "At the end of the jetty a figure stood in the rain, coat buttoned to the chin, with no lantern and no luggage.",
    "I heard a bell. Is there a crossing left tonight?",
};

int Process() {
  avg::ProcessComponent* process = avg::GameEntry::GEInstance() ? avg::GameEntry::Process() : nullptr;
  return process ? process->CurrentProcessType() : -1;
}
avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
bool Showing(const std::string& line) {
  return Process() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld) && Window() &&
         Window()->ShownContent() == line;
}

// Steps until `done`, at most `max` frames; false when it never came.
bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int max) {
  for (int i = 0; i < max && !done(); ++i) rt.RunFrames(1);
  return done();
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SampleStageFrameAndPeakMemory(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string dir = (std::filesystem::temp_directory_path() / "avg-stagemem-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  {
    engine::Runtime runtime;
    engine::PlatformOptions options;
    options.dataDir = dir;
    options.packedDir = AVG_PACKED_DIR;
    options.resourcesDir = AVG_RESOURCES_DIR;
    options.seed = 1;
    engine::SdkStandIn::Instance().Reset();
    engine::Platform::Init(options);
    runtime.SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
    engine::Input::Install(runtime);
    engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
    engine::DisplayOptions displayOptions;
    displayOptions.headless = true;
    engine::Display display(displayOptions);
    display.Install(runtime);
    engine::RenderSystem render(display.Frame());
    render.Install(runtime);
    // As avgplayer runs headless: a frame is drawn when it is read.
    render.SetRecordOnDemand(true);
    avg::RegisterGameScenes(runtime);
    bool ready = runtime.LoadScene(avg::kMainSceneName) != nullptr;
    if (ready) {
      // Straight to the preload and the title, without the logos and movie.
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
      ready = StepUntil(runtime, [&] { return closed; }, 3000);
    }
    if (ready) {
      avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
      runtime.RunFrames(30);
      avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
      for (std::size_t i = 0; ready && i < kLines.size(); ++i) {
        ready = StepUntil(runtime, [&] { return Showing(kLines[i]); }, 1200);
        if (!ready) break;
        runtime.RunFrames(2);
        if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
        ready = StepUntil(runtime, [] { return !Window()->IsTyping(); }, 90);
        if (ready && i + 1 < kLines.size()) engine::Input::InjectTap({640, 360});
      }
      runtime.RunFrames(90);  // the hand faded in, the voice spoken
    }
    if (!ready) {
      benchsupport::Fail(state, "the sample could not be played to the jetty");
    } else {
      const benchsupport::ComposeWatch composed(render.Frame());
      for (auto _ : state) {
        runtime.RunFrames(1);
        render.ComposeFrame();
      }
      composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
      state.counters["peak_MB"] = PeakMegabytes();
      state.counters["resident_MB"] = ResidentMegabytes();
    }
    engine::Platform::Shutdown();
  }
  avg::GameFrameEntry::OnDispose();
  engine::Input::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SampleStageFrameAndPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

AVG_BENCH_MAIN();
