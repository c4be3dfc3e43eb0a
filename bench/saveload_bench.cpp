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

#include <chrono>
#include <thread>

#include "bench/BenchSupport.h"
#include "bench/SampleGame.h"
#include "engine/input/Input.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"

namespace {

using namespace benchsample;

constexpr const char* kLine1 =
    "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.";
constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";

void BM_LoadSlotToFirstReplayedFrame(benchmark::State& state) {
  SampleGame game("avg-saveload", false);
  if (!game.Made()) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  engine::Runtime& runtime = game.runtime();
  bool ready = game.StartAtTitle();
  if (ready) {
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    ready = game.TypedOut(kLine1, 900);
    engine::Input::InjectTap({640, 360});
    ready = ready && game.TypedOut(kLine2, 900) && avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7);
    // The slot is listed once its file is on the disk, which the writer
    // thread takes wall time for, however fast the frames run.
    for (int i = 0; ready && i < 5000 && !avg::GameEntry::GameDataManager()->GetSaveInfo(7); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      runtime.RunFrames(1);
    }
    ready = ready && avg::GameEntry::GameDataManager()->GetSaveInfo(7).has_value();
  }
  if (!ready) {
    benchsupport::Fail(state, "the sample could not be played to its second line and saved to the disk");
    return;
  }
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
    game.render().ComposeFrame();
    if (stepped < 0) {
      benchsupport::Fail(state, "the load never showed the saved line");
      break;
    }
    frames += stepped;
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadSlotToFirstReplayedFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

AVG_BENCH_MAIN();
