// The story engine's task list: commands dispatched per second through the
// module frame (a headless runtime stepping fixed frames), with 10,000
// queued commands in batches of 10 (each member reporting its end in its
// Do, each batch closed by its closing command), and the same number queued
// straight into the list with no batches. "allocs/frame" counts the heap
// allocations while the list plays; the batched run's come from the batch
// system's warning line per report and per reset, not from the dispatch.
//
// The script command interface: a Lua story function that calls
// Helper.ExecAction 10,000 times (a pass-through command by class name into
// the pending batch) and Helper.Batch after every 10th, timed as Helper
// calls per second from Lua, queueing only (the list is not played). A run
// fails when the list does not hold what was queued or stops playing.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bench/BenchSupport.h"
#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/core/GameFrameBase.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/LuaModule.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/runner/Helper.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "src/story/runner/StoryActions.h"

namespace {

using benchsupport::g_allocations;

constexpr int kCommands = 10000;
constexpr int kBatchSize = 10;

class BenchCommand : public avg::ActionBase {
 public:
  explicit BenchCommand(bool member) : member_(member) {}
  void Do() override {
    state = avg::ActionState::Complete;
    if (member_) ReportEnd();
  }

 private:
  bool member_;
};

// One story function, "play", that queues the commands.
class BenchScripts : public avg::IStoryScriptHost {
 public:
  avg::AVGModule* module = nullptr;
  bool batched = true;

  bool RunScript(const std::string&) override { return true; }
  bool HasTable(std::string_view) override { return false; }
  bool CallFunction(std::string_view, std::string_view, std::span<const engine::LuaValue>) override {
    for (int i = 0; i < kCommands; ++i) {
      if (!batched) {
        module->AddActionByTrim(std::make_unique<BenchCommand>(false));
        continue;
      }
      module->AddAction(std::make_unique<BenchCommand>(true));
      if ((i + 1) % kBatchSize == 0) module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
    }
    module->ChangeLoadState();
    return true;
  }
};

// A runtime with the module frame on a scene object, the story module and a
// batch system; the console shows errors only, so the warning lines of the
// batch counter are formatted but not printed.
class Session {
 public:
  Session() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::GameObject::Create("GameFrame")->AddComponent<avg::GameFrameBase>();
    module = avg::GameFrameEntry::GetModule<avg::AVGModule>();
    module->SetBatchSystem(&batches);
    scripts.module = module;
    module->SetScriptHost(&scripts);
    rt.RunFrames(1);
  }
  ~Session() { engine::Log::SetConsoleLevel(level); }

  engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Runtime rt;
  avg::BatchSystem batches;
  BenchScripts scripts;
  avg::AVGModule* module = nullptr;
};

void Dispatch(benchmark::State& state, bool batched) {
  Session session;
  session.scripts.batched = batched;
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    session.module->CallLuaFunc("play", false);
    session.module->StartAction();
    avg::AVGActionManager* list = session.module->CurAM();
    const int size = static_cast<int>(list->WaitingTalkList().size());
    const int expected = batched ? kCommands + kCommands / kBatchSize : kCommands;
    if (size != expected) {
      state.ResumeTiming();
      benchsupport::Fail(state, "the list holds " + std::to_string(size) + " commands, not " + std::to_string(expected));
      break;
    }
    const long before = g_allocations.load();
    state.ResumeTiming();
    // A command takes a few frames; ten a command means the list stopped.
    for (long stepped = 0; list->Position() < size && stepped <= 10L * size; ++stepped) {
      session.rt.RunFrames(1);
      ++frames;
    }
    allocations += g_allocations.load() - before;
    if (list->Position() < size) {
      benchsupport::Fail(state, "the list stopped at command " + std::to_string(list->Position()));
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCommands);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / iterations);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
}

void BM_TaskList10000CommandsInBatchesOf10(benchmark::State& state) { Dispatch(state, true); }
void BM_TaskList10000StraightCommands(benchmark::State& state) { Dispatch(state, false); }
BENCHMARK(BM_TaskList10000CommandsInBatchesOf10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskList10000StraightCommands)->Unit(benchmark::kMillisecond);

// Helper called from a Lua story function: 10,000 ExecAction calls and a
// Batch after every 10th.
void BM_HelperCallsFromLua(benchmark::State& state) {
  Session session;
  avg::RegisterStoryActions(session.module->Actions());
  avg::LuaModule* lua = avg::LuaModule::Open();
  avg::Helper::Bind(lua->LuaEnv());
  lua->LuaEnv().Run(R"(
    function play(n)
      for i = 1, n do
        Helper.ExecAction('WaitAction', 't:1')
        if i % 10 == 0 then Helper.Batch() end
      end
    end
  )",
                    "bench");
  for (auto _ : state) {
    state.PauseTiming();
    session.module->CallLuaFunc("none", false);  // a fresh task list to queue into
    const std::size_t before = session.module->CurAM()->WaitingTalkList().size();
    state.ResumeTiming();
    const bool ran = lua->LuaEnv().Call("play", kCommands);
    const std::size_t queued = session.module->CurAM()->WaitingTalkList().size() - before;
    if (!ran || queued != static_cast<std::size_t>(kCommands + kCommands / kBatchSize)) {
      benchsupport::Fail(state, "the story function queued " + std::to_string(queued) + " commands");
      break;
    }
  }
  const long calls = kCommands + kCommands / kBatchSize;
  state.SetItemsProcessed(state.iterations() * calls);
  state.counters["Helper calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * calls), benchmark::Counter::kIsRate);
  session.module->Dispose();
  avg::LuaModule::Close();
}
BENCHMARK(BM_HelperCallsFromLua)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
