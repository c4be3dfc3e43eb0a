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

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/SampleGame.h"
#include "engine/input/Input.h"
#include "src/state/IProcessTransfer.h"

namespace {

using namespace benchsample;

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

void BM_SampleStageFrameAndPeakMemory(benchmark::State& state) {
  SampleGame game("avg-stagemem", true);
  if (!game.Made()) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  bool ready = game.StartAtTitle();
  if (ready) {
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    for (std::size_t i = 0; ready && i < kLines.size(); ++i) {
      ready = game.TypedOut(kLines[i], 1200);
      if (ready && i + 1 < kLines.size()) engine::Input::InjectTap({640, 360});
    }
    game.runtime().RunFrames(90);  // the hand faded in, the voice spoken
  }
  if (!ready) {
    benchsupport::Fail(state, "the sample could not be played to the jetty");
    return;
  }
  const benchsupport::ComposeWatch composed(game.render().Frame());
  for (auto _ : state) {
    game.runtime().RunFrames(1);
    game.render().ComposeFrame();
  }
  composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_SampleStageFrameAndPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

AVG_BENCH_MAIN();
