// Decoding the sample movie, as a ratio to real time: a movie like the one the
// packer makes (generated pictures with a moving gradient and a tone), played
// headless through the MoviePlayer with the mixer taking its sound; the same
// with every frame drawn (the movie's texture on a full-screen raw image,
// composed at 1280 x 720 each frame, as the opening movie shows in a
// window); and its pictures decoded alone. A run fails unless it showed
// every one of the movie's pictures (and, drawn, composed every frame).
// Besides the wall-clock ratio, cpu_ms_per_movie_s counts the CPU time of
// every thread of the process (the decoding thread and the conversion
// helpers too) per second of movie.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/movie/MovieDecoder.h"
#include "engine/movie/MovieEncoder.h"
#include "engine/movie/MoviePlayer.h"

namespace {

constexpr int kSeconds = 5;
constexpr int kFps = 30;

std::shared_ptr<const std::vector<std::uint8_t>> SampleMovie(int width, int height) {
  engine::MovieEncoderSettings s;
  s.width = width;
  s.height = height;
  s.framesPerSecond = kFps;
  engine::MovieEncoder enc;
  if (!enc.Open(s)) return nullptr;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  const int perFrame = engine::kAudioSampleRate / kFps;
  std::vector<float> tone(static_cast<std::size_t>(perFrame) * 2);
  for (int f = 0; f < kSeconds * kFps; ++f) {
    const int bar = (f * 8) % width;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
        const bool inBar = x >= bar && x < bar + 40;
        p[0] = static_cast<std::uint8_t>(inBar ? 255 : x * 255 / width);
        p[1] = static_cast<std::uint8_t>(y * 255 / height);
        p[2] = static_cast<std::uint8_t>((f * 4) & 255);
        p[3] = 255;
      }
    if (!enc.AddFrame(px)) return nullptr;
    for (int i = 0; i < perFrame; ++i)
      tone[2 * i] = tone[2 * i + 1] =
          0.4f * static_cast<float>(std::sin(2 * M_PI * 440 * (f * perFrame + i) / engine::kAudioSampleRate));
    if (!enc.AddAudio(tone)) return nullptr;
  }
  auto bytes = enc.Finish();
  return bytes ? std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)) : nullptr;
}

constexpr int kPictures = kSeconds * kFps;

// CPU seconds of all the process's threads.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU milliseconds of the process per second of movie, over the iterations run.
void ReportCpu(benchmark::State& state, double cpuSeconds) {
  state.counters["cpu_ms_per_movie_s"] = cpuSeconds * 1000 / (static_cast<double>(state.iterations()) * kSeconds);
}

// Plays the movie to its end through a MoviePlayer, headless; with `draw`
// the frame is composed after every step.
void PlayMovie(benchmark::State& state, bool draw) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto movie = SampleMovie(width, height);
  if (!movie) {
    benchsupport::Fail(state, "the movie did not encode");
    return;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Screen::SetDesignSize({1280, 720});
  engine::Screen::SetSize(1280, 720);
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  engine::Painter frame(1280, 720);
  engine::RenderSystem render(frame);
  if (draw) {
    // The frame is recorded by the compose after each step, once.
    render.Install(rt);
    render.SetRecordOnDemand(true);
  }
  auto* player = engine::GameObject::Create("Movie")->AddComponent<engine::MoviePlayer>();
  if (draw) {
    engine::GameObject* canvas = engine::GameObject::Create("MovieCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* screen = engine::GameObject::Create("Screen", canvas);
    screen->MakeRect();
    screen->SetSizeDelta({1280, 720});
    screen->AddComponent<engine::RawImage>()->SetTexture(player->Target());
  }
  const benchsupport::ComposeWatch composed(frame);
  long frames = 0, pictures = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    player->SetData(*movie);
    player->Play();
    std::uint64_t version = player->Target()->Version();
    long shown = 1;  // the first picture is there when Play returns
    long stepped = 0;
    while (player->Status() == engine::MovieStatus::Playing) {
      rt.RunFrames(1);
      if (draw) render.ComposeFrame();
      ++stepped;
      if (player->Target()->Version() != version) {
        version = player->Target()->Version();
        ++shown;
      }
    }
    frames += stepped;
    pictures += shown;
    if (player->Status() != engine::MovieStatus::PlayEnd) {
      benchsupport::Fail(state, "the movie did not play to its end");
      break;
    }
    // The whole movie's time played, every picture shown on its own frame.
    if (stepped < kPictures - 1 || shown != kPictures) {
      benchsupport::Fail(state, "the movie ended after " + std::to_string(stepped) + " frames with " +
                                    std::to_string(shown) + " pictures shown");
      break;
    }
  }
  ReportCpu(state, ProcessCpuSeconds() - cpuBefore);
  if (draw) composed.Expect(state, static_cast<std::uint64_t>(frames));
  state.counters["x_real_time"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kAvgIterations);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["file_kB"] = static_cast<double>(movie->size()) / 1024;
}

void BM_PlaySampleMovie(benchmark::State& state) { PlayMovie(state, false); }
void BM_PlaySampleMovieDrawn(benchmark::State& state) { PlayMovie(state, true); }
BENCHMARK(BM_PlaySampleMovie)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaySampleMovieDrawn)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeSamplePictures(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto movie = SampleMovie(width, height);
  if (!movie) {
    benchsupport::Fail(state, "the movie did not encode");
    return;
  }
  engine::Texture target;
  std::string error;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    engine::MovieDecoder decoder;
    if (!decoder.Open(movie, false, error)) {
      benchsupport::Fail(state, error);
      break;
    }
    std::uint64_t version = target.Version();
    int shown = 0;
    for (int f = 0; f < kPictures && error.empty(); ++f) {
      // At each picture's own time, as the player asks at 30 fps.
      if (!decoder.ShowAt(static_cast<double>(f) / kFps, target, error)) break;
      if (target.Version() != version) {
        version = target.Version();
        ++shown;
      }
    }
    if (!error.empty() || shown != kPictures) {
      benchsupport::Fail(state, error.empty() ? std::to_string(shown) + " of " + std::to_string(kPictures) +
                                                    " pictures decoded"
                                              : error);
      break;
    }
    benchmark::DoNotOptimize(target.Pixels().data());
  }
  ReportCpu(state, ProcessCpuSeconds() - cpuBefore);
  state.counters["x_real_time"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeSamplePictures)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

AVG_BENCH_MAIN();
