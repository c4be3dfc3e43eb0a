// 10,000 tweens stepped for one frame: float tweens through a setter, and
// moves of scene objects. The "allocs/frame" counter should read 0. A run
// fails unless every tween started and stays alive through it.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using benchsupport::g_allocations;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 30;

void StepFrames(benchmark::State& state) {
  const std::size_t active = engine::TweenManager::ActiveCount();
  // The floor is 10000 / 4 = 2500, the number of sequences BM_StepSequences makes; the other two
  // benchmarks start 10,000 tweens and stand well above it.
  if (!benchsupport::Check(state, active >= static_cast<std::size_t>(kTweens) / 4, "the tweens did not start")) return;
  // Read after the tweens exist, so the allocations made in setting them up stay out of
  // "allocs/frame".
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    engine::TweenManager::Step(kFrame, kFrame);
    ++frames;
  }
  // The callers loop their tweens without end, so the count must be exactly what it was before the
  // first step; a smaller one would mean later frames were timed with less work.
  if (!benchsupport::Check(state, engine::TweenManager::ActiveCount() == active,
                           std::to_string(engine::TweenManager::ActiveCount()) + " tweens still active of " +
                               std::to_string(active)))
    return;
  // An item is one tween stepped once: 3 frames count as 30,000 items.
  state.SetItemsProcessed(frames * kTweens);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1));
}

void BM_StepFloatTweens(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    // The vector has its full size from the start and does not grow, so the pointers the lambdas
    // keep stay valid while the tweens run.
    float* v = &values[static_cast<std::size_t>(i)];
    engine::Tween::To(
        nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 100.0f + static_cast<float>(i), 2.0f)
        .SetEase(static_cast<engine::Ease>(i % engine::kEaseCount))
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  StepFrames(state);
  benchmark::DoNotOptimize(values.data());
  // Kills the tweens while `values` still exists, since their setters write into it.
  engine::TweenManager::KillAll();
}
BENCHMARK(BM_StepFloatTweens);

void BM_StepObjectMoves(benchmark::State& state) {
  engine::Runtime runtime;
  std::vector<engine::GameObject*> objects;
  objects.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(engine::GameObject::Create("Moving"));
    engine::Tween::MoveLocal(objects.back(), {static_cast<float>(i), 10, 0}, 2.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  StepFrames(state);
  // The tweens go before the runtime, which is destroyed when the function returns.
  engine::TweenManager::KillAll();
}
BENCHMARK(BM_StepObjectMoves);

void BM_StepSequences(benchmark::State& state) {
  // 10,000 tweens in 2,500 sequences of four.
  std::vector<float> values(kTweens, 0.0f);
  for (int s = 0; s < kTweens / 4; ++s) {
    engine::Sequence seq = engine::Tween::NewSequence();
    for (int k = 0; k < 4; ++k) {
      // Each tween gets a float of its own: sequence 2, tween 3 writes element 2 * 4 + 3 = 11.
      float* v = &values[static_cast<std::size_t>(s * 4 + k)];
      seq.Append(engine::Tween::To(
          nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f));
    }
    seq.SetLoops(-1, engine::LoopType::Restart);
  }
  StepFrames(state);
  benchmark::DoNotOptimize(values.data());
  engine::TweenManager::KillAll();
}
BENCHMARK(BM_StepSequences);

}  // namespace

AVG_BENCH_MAIN();
