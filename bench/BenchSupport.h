#pragma once
// What every benchmark program shares. A benchmark that did not do the work
// it reports (a load that failed, a run that stopped early, a frame that was
// never composed) calls Fail: Google Benchmark prints "ERROR OCCURRED" with
// the reason instead of figures, and the program, started through
// AVG_BENCH_MAIN, exits with status 1 once every benchmark has run, so a
// script that runs the benchmarks sees the failure too.
//
// In a range-for benchmark loop, Fail does not end the loop: break after it.
// It stops the clock; PauseTiming and ResumeTiming must not follow it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/render/Painter.h"

namespace benchsupport {

inline std::atomic<int> g_failures{0};

inline void Fail(benchmark::State& state, const std::string& why) {
  g_failures.fetch_add(1, std::memory_order_relaxed);
  if (!state.error_occurred()) state.SkipWithError(why.c_str());
}

// Fails unless `ok`; returns `ok`, for `if (!Check(...)) break;`.
inline bool Check(benchmark::State& state, bool ok, const std::string& why) {
  if (!ok) Fail(state, why);
  return ok;
}

// Counts the frames a painter composes over a benchmark loop: a benchmark
// that reports the time of a composed frame fails when a pass composed none.
class ComposeWatch {
 public:
  explicit ComposeWatch(const engine::Painter& painter) : painter_(painter), before_(painter.ComposeCount()) {}
  std::uint64_t Composed() const { return painter_.ComposeCount() - before_; }
  // Every one of `frames` frames composed.
  bool Expect(benchmark::State& state, std::uint64_t frames) const {
    return Check(state, Composed() >= frames,
                 std::to_string(Composed()) + " frames composed of the " + std::to_string(frames) + " timed");
  }

 private:
  const engine::Painter& painter_;
  std::uint64_t before_;
};

inline int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const int failures = g_failures.load();
  if (failures > 0) {
    std::fprintf(stderr, "%s: %d benchmark%s failed (see ERROR OCCURRED above)\n", argv[0], failures,
                 failures == 1 ? "" : "s");
    return 1;
  }
  return 0;
}

}  // namespace benchsupport

#define AVG_BENCH_MAIN() \
  int main(int argc, char** argv) { return benchsupport::Main(argc, argv); }
