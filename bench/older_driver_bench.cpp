// One step of the older scene-based driver's queue (ActionManager::Update:
// the head command's Do, or its end: read mark, save record, trace check,
// removal from the front and preparing the next command ten places ahead)
// against one step of the story module's task list (AVGActionManager::Update)
// over the same 10,000 lines, each a command that completes in its Do. Both
// take two steps per line. "ns/step" is the time of one step; the older
// queue keeps ten commands prepared ahead all the way. A run fails unless
// every line ran once, was ended once and, on the older queue, was prepared
// once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/state/Setting.h"
#include "src/story/older/ActionManager.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/ActionBase.h"

namespace {

constexpr int kLines = 10000;

struct Counts {
  long prepared = 0, done = 0, ended = 0;
};

class Line : public avg::ActionBase {
 public:
  explicit Line(Counts* counts) : counts_(counts) {}
  void Prepare() override { ++counts_->prepared; }
  void Do() override {
    ++counts_->done;
    state = avg::ActionState::Complete;
  }
  void End() override { ++counts_->ended; }

 private:
  Counts* counts_;
};

bool Ran(benchmark::State& state, const Counts& c, bool prepared) {
  return benchsupport::Check(state, c.done == kLines && c.ended == kLines && (!prepared || c.prepared == kLines),
                             "of " + std::to_string(kLines) + " lines " + std::to_string(c.done) + " ran, " +
                                 std::to_string(c.ended) + " ended, " + std::to_string(c.prepared) + " were prepared");
}

void BM_OlderDriverStepWithTenPrepared(benchmark::State& state) {
  const engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    avg::Setting::Reset();
    avg::LoadAndSave::Uninit();
    Counts counts;
    avg::ActionManager am(avg::ExecutionTrace(avg::CallScriptType::CallFile, "bench", "", -1));
    for (int i = 0; i < kLines; ++i) am.AddAction(std::make_unique<Line>(&counts));
    state.ResumeTiming();
    long stepped = 0;
    while (!am.GetAllActoins().empty() && stepped <= 4L * kLines) {
      am.Update();
      ++stepped;
    }
    state.PauseTiming();
    steps += stepped;
    const bool ok = Ran(state, counts, true);
    state.ResumeTiming();
    if (!ok) break;
  }
  state.SetItemsProcessed(steps);
  state.counters["ns/step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
  engine::Log::SetConsoleLevel(level);
}

void BM_StoryModuleStepOnTheSameLines(benchmark::State& state) {
  const engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Counts counts;
    avg::AVGActionManager list;
    avg::AVGActionManager::TaskList lines;
    for (int i = 0; i < kLines; ++i) lines.push_back(std::make_unique<Line>(&counts));
    list.SetWaitingTalkList(std::move(lines));
    state.ResumeTiming();
    long stepped = 0;
    while (list.Position() < kLines && stepped <= 4L * kLines) {
      list.Update(1.0f / 30);
      ++stepped;
    }
    state.PauseTiming();
    steps += stepped;
    const bool ok = Ran(state, counts, false);
    state.ResumeTiming();
    if (!ok) break;
  }
  state.SetItemsProcessed(steps);
  state.counters["ns/step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
  engine::Log::SetConsoleLevel(level);
}

BENCHMARK(BM_OlderDriverStepWithTenPrepared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoryModuleStepOnTheSameLines)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
