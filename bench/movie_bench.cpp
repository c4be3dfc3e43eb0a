// Decoding the sample movie, as a ratio to real time: a movie like the one the
// packer makes (generated pictures with a moving gradient and a tone), played
// headless through the MoviePlayer with the mixer taking its sound, and its
// pictures decoded alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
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

void BM_PlaySampleMovie(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto movie = SampleMovie(width, height);
  if (!movie) {
    state.SkipWithError("the movie did not encode");
    return;
  }
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  auto* player = engine::GameObject::Create("Movie")->AddComponent<engine::MoviePlayer>();
  for (auto _ : state) {
    player->SetData(*movie);
    player->Play();
    while (player->Status() == engine::MovieStatus::Playing) rt.RunFrames(1);
    if (player->Status() != engine::MovieStatus::PlayEnd) {
      state.SkipWithError("the movie did not play to its end");
      return;
    }
  }
  state.counters["x_real_time"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["file_kB"] = static_cast<double>(movie->size()) / 1024;
}
BENCHMARK(BM_PlaySampleMovie)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeSamplePictures(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto movie = SampleMovie(width, height);
  if (!movie) {
    state.SkipWithError("the movie did not encode");
    return;
  }
  engine::Texture target;
  std::string error;
  for (auto _ : state) {
    engine::MovieDecoder decoder;
    if (!decoder.Open(movie, false, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int f = 0; f < kSeconds * kFps; ++f)
      if (!decoder.ShowAt(static_cast<double>(f) / kFps, target, error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    benchmark::DoNotOptimize(target.Pixels().data());
  }
  state.counters["x_real_time"] =
      benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DecodeSamplePictures)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
