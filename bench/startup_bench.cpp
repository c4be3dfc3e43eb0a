// Start to title: the player's whole start-up road on the packed sample data,
// headless with drawing and the mixer as avgplayer runs them: the logo form,
// the start-up preload behind a loading form, the opening movie, the login
// answered by the desktop stand-in, up to the first frame with the title
// process current. Reported: wall time per start, its CPU time (user and
// system, of the child that ran it), frames stepped, and the peak resident
// memory of a start (ru_maxrss of that child). BM_TitleFrame then stays at
// the title and measures one composed title frame, and BM_TitleStep one
// whole headless frame step there (logic, tweens and mixing; headless, a
// frame nobody reads is not drawn). A start fails when its child does not
// reach the title or exits with an error.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "bench/BenchSupport.h"
#include "bench/SampleGame.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"

namespace {

constexpr int kMaxFrames = 30 * 120;  // two minutes of game time

int CurrentProcess() { return benchsample::Process(); }

// Frame at which each process was entered, by process type.
std::map<int, int> g_entered;

// One start in a fresh persistent folder; the frames it took, or -1. With
// `atTitle`, it is called at the title with the runtime and the drawing pass.
template <typename OnTitle>
int StartToTitle(OnTitle&& atTitle) {
  benchsample::SampleGameOptions options;
  options.withAudio = true;
  benchsample::SampleGame game("avg-startup", options);
  if (!game.Made()) return -1;
  g_entered.clear();
  const int frames = game.StartToTitle(kMaxFrames, [&game] {
    g_entered.emplace(CurrentProcess(), static_cast<int>(game.runtime().FrameCount()));
  });
  if (frames >= 0) atTitle(game.runtime(), game.render());
  return frames;
}

// Each start runs in a child process, so every start is cold (no loader,
// bundle or table left from the one before) and the peak memory is that one
// start's.
struct ChildResult {
  int frames = -1;
  int entered[3] = {-1, -1, -1};  // PreLoad, PlayOPMovie, SDKLogin
};

void BM_StartToTitle(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  ChildResult last;
  long peakKiB = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      benchsupport::Fail(state, "no pipe");
      break;
    }
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      ChildResult r;
      r.frames = StartToTitle([](engine::Runtime&, engine::RenderSystem&) {});
      using P = avg::ENUM_PROCESSTYPE;
      const P road[3] = {P::PreLoad, P::PlayOPMovie, P::SDKLogin};
      for (int i = 0; i < 3; ++i)
        if (auto it = g_entered.find(static_cast<int>(road[i])); it != g_entered.end()) r.entered[i] = it->second;
      ssize_t written = write(fds[1], &r, sizeof r);
      _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    ChildResult r;
    const bool got = child > 0 && read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (child > 0) wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    if (!got || r.frames < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      benchsupport::Fail(state, "the title was not reached");
      break;
    }
    last = r;
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                  static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  state.counters["frames"] = last.frames;
  state.counters["game_seconds"] = last.frames / 30.0;
  state.counters["preload_at"] = last.entered[0];
  state.counters["movie_at"] = last.entered[1];
  state.counters["login_at"] = last.entered[2];
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
  state.counters["cpu_s_per_start"] = state.iterations() ? cpuSeconds / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_StartToTitle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// At the title: one composed frame, and one whole frame step.
void AtTheTitle(benchmark::State& state, bool step) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  bool reached = false;
  StartToTitle([&](engine::Runtime& runtime, engine::RenderSystem& render) {
    reached = true;
    runtime.RunFrames(30);  // let the title's entrance settle
    const benchsupport::ComposeWatch composed(render.Frame());
    for (auto _ : state) {
      if (step) runtime.RunFrames(1);
      else render.ComposeFrame();
    }
    if (!step) composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
  });
  if (!reached) benchsupport::Fail(state, "the title was not reached");
}
void BM_TitleFrame(benchmark::State& state) { AtTheTitle(state, false); }
void BM_TitleStep(benchmark::State& state) { AtTheTitle(state, true); }
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_TitleStep)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

AVG_BENCH_MAIN();
