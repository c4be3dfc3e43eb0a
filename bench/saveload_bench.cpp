// Loading a save slot on the packed sample, headless with drawing as
// avgplayer runs it: the sample is played once to its second line and saved
// into slot 7, then each iteration, at the title, loads slot 7 (the title's
// load transfer: the slot read and checked, the stage torn down, the story
// function queued, the recorded stage replayed) and steps frames until the
// first frame that shows the resumed line, which is composed. Reported:
// wall time per load and the frames it took. Going back to the title
// between iterations is not timed. A run fails when the title or the
// saved line is not reached.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "bench/BenchSupport.h"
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
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"

namespace {

constexpr const char* kLine1 =
    "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.";
constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";

int Process() {
  avg::ProcessComponent* process = avg::GameEntry::GEInstance() ? avg::GameEntry::Process() : nullptr;
  return process ? process->CurrentProcessType() : -1;
}
bool Is(avg::ENUM_PROCESSTYPE type) { return Process() == static_cast<int>(type); }
avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
bool Showing(const char* line) {
  return Is(avg::ENUM_PROCESSTYPE::DramaWorld) && Window() && Window()->ShownContent() == line;
}

// Steps until `done`, at most `max` frames; the frames stepped, or -1.
int StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int max) {
  for (int i = 0; i < max; ++i) {
    if (done()) return i;
    rt.RunFrames(1);
  }
  return done() ? max : -1;
}

void BM_LoadSlotToFirstReplayedFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string dir = (std::filesystem::temp_directory_path() / "avg-saveload-XXXXXX").string();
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
      ready = StepUntil(runtime, [&] { return closed; }, 3000) >= 0;
    }
    auto typedOut = [&](const char* line) {
      if (StepUntil(runtime, [&] { return Showing(line); }, 900) < 0) return false;
      runtime.RunFrames(2);
      if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
      return StepUntil(runtime, [] { return !Window()->IsTyping(); }, 60) >= 0;
    };
    if (ready) {
      avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
      runtime.RunFrames(30);
      avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
      ready = typedOut(kLine1);
      engine::Input::InjectTap({640, 360});
      ready = ready && typedOut(kLine2) && avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7);
    }
    if (!ready) {
      benchsupport::Fail(state, "the sample could not be played to its second line and saved");
    } else {
      long frames = 0;
      for (auto _ : state) {
        state.PauseTiming();
        avg::IProcessTransfer::Current()->DungeonTransferToHome();
        if (StepUntil(runtime, [] { return Is(avg::ENUM_PROCESSTYPE::HomeWorld); }, 300) < 0) {
          benchsupport::Fail(state, "the title was not reached again");
          break;
        }
        runtime.RunFrames(30);
        state.ResumeTiming();
        avg::IProcessTransfer::Current()->HomeTransferToDungeonByLoad(7);
        const int stepped = StepUntil(runtime, [] { return Showing(kLine2); }, 900);
        render.ComposeFrame();
        if (stepped < 0) {
          benchsupport::Fail(state, "the load never showed the saved line");
          break;
        }
        frames += stepped;
      }
      state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    }
    engine::Platform::Shutdown();
  }
  avg::GameFrameEntry::OnDispose();
  engine::Input::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadSlotToFirstReplayedFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

AVG_BENCH_MAIN();
