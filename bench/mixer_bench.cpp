// The mixer's cost per headless 30 fps frame with a story's usual sound:
// music, a loop, two effects and a voice on the analysed voice bus, pulled
// through AudioSystem::Advance as the frame hook pulls it. Each run measures
// an idle mixer (nothing sounds, analyser on), the story's sound, and the
// story's sound during a music cross-fade (one more voice), side by side, so
// the figures read as ratios: "vs_idle" and "pct_of_frame" (of 33.3 ms at
// 30 fps; "pct_of_60fps" of 16.7 ms). A run fails unless the story's five
// cues sound, and the cross-fade adds the sixth.
//
// The music streams (8 s of 48 kHz stereo); the loop, the effects and the
// voice are short cues, at the mixer's rate with a stereo loop (/48000/2),
// or in the sample's own layout, 22,050 Hz mono (/22050/1), which the mixer
// resamples as it mixes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

constexpr int kRate = 48000;
constexpr double kFrameSeconds = 1.0 / 30;

std::vector<std::uint8_t> ToneWav(int ms, double hz, int channels, int rate = kRate) {
  const auto frames = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000);
  const std::uint32_t block = 2u * static_cast<std::uint32_t>(channels);
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  put(36 + frames * block, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * block, 4);
  put(block, 2);
  put(16, 2);
  text("data");
  put(frames * block, 4);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const auto s = static_cast<std::int16_t>(std::lround(std::sin(2 * M_PI * hz * f / rate) * 6000));
    for (int c = 0; c < channels; ++c) put(static_cast<std::uint16_t>(s), 2);
  }
  return out;
}

constexpr const char* kConfig = R"({
  "categories": [
    {"name": "BGM", "bus": "BUS0", "maxCues": 1, "crossFade": 1.5}, {"name": "SE", "bus": "BUS0"},
    {"name": "LOOPSE", "bus": "BUS0"}, {"name": "VOICE", "bus": "BUS1"}],
  "dspBusSettings": [{"name": "DspBusSetting_0", "buses": [{"name": "BUS0"}, {"name": "BUS1"}]}]
})";

struct Scene {
  engine::Runtime rt;
  engine::AudioSystem audio{engine::AudioOutputMode::HeadlessPull};
  std::shared_ptr<engine::AudioBank> bank;
  std::vector<std::unique_ptr<engine::CuePlayer>> players;

  // Short cues at `cueRate`, the loop with `loopChannels`.
  Scene(int cueRate, int loopChannels) {
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "avg_mixer_bench.acf";
    std::ofstream(config) << kConfig;
    audio.RegisterConfig(config.string());
    std::filesystem::remove(config);
    audio.AttachDspBusSetting("DspBusSetting_0");
    audio.SetBusAnalyzer(true);
    // Music streamed; the loop, the effects and the voice short, the effects and the voice mono.
    bank = engine::AudioBank::Load(
        "bench", engine::AudioBank::Write({{"music_a", ToneWav(8000, 220, 2), true, "BGM"},
                                           {"music_b", ToneWav(8000, 247, 2), true, "BGM"},
                                           {"rain", ToneWav(4000, 90, loopChannels, cueRate), true, "LOOPSE"},
                                           {"door", ToneWav(3000, 660, 1, cueRate), true, "SE"},
                                           {"bell", ToneWav(2500, 880, 1, cueRate), true, "SE"},
                                           {"voice", ToneWav(3000, 180, 1, cueRate), true, "VOICE"}}));
  }

  engine::CuePlayer& Start(const char* cue, int fadeInMs = 0) {
    auto player = std::make_unique<engine::CuePlayer>(&audio);
    player->AttachFader();
    player->SetFadeInTime(fadeInMs);
    player->SetCue(bank, cue);
    player->Start();
    players.push_back(std::move(player));
    return *players.back();
  }

  // Seconds of machine time for `frames` headless frames.
  double Pull(int frames) {
    const auto begin = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) audio.Advance(kFrameSeconds);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
};

void BM_MixerPerHeadlessFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  constexpr int kFrames = 300;  // ten seconds of audio per measurement
  double idle = 0, story = 0, crossFade = 0;
  int storyVoices = 0, crossFadeVoices = 0;
  for (auto _ : state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    idle += scene.Pull(kFrames);
    // Effects and the voice loop here so that the whole measurement hears
    // them; in a story they come and go.
    scene.Start("music_a", 600);
    scene.Start("rain");
    scene.Start("door");
    scene.Start("bell");
    scene.Start("voice");
    story += scene.Pull(kFrames);
    storyVoices = scene.audio.Mixer().ActiveVoices();
    // New music over the old: the old piece fades out while the new fades in.
    scene.Start("music_b", 1500);
    constexpr int kCrossFrames = 45;  // the 1.5 s cross-fade
    double seconds = scene.Pull(kCrossFrames / 2);
    crossFadeVoices = scene.audio.Mixer().ActiveVoices();  // half-way: both pieces sound
    seconds += scene.Pull(kCrossFrames - kCrossFrames / 2);
    crossFade += seconds / kCrossFrames * kFrames;
    if (!scene.bank || storyVoices != 5 || crossFadeVoices != 6) {
      benchsupport::Fail(state, std::to_string(storyVoices) + " voices in the story's sound (5) and " +
                                    std::to_string(crossFadeVoices) + " in the cross-fade (6)");
      break;
    }
  }
  const double n = static_cast<double>(state.iterations()) * kFrames;
  const double idleFrame = idle / n, storyFrame = story / n, crossFrame = crossFade / n;
  state.counters["idle_us"] = idleFrame * 1e6;
  state.counters["story_us"] = storyFrame * 1e6;
  state.counters["xfade_us"] = crossFrame * 1e6;
  state.counters["story_vs_idle"] = idleFrame > 0 ? storyFrame / idleFrame : 0;
  state.counters["xfade_vs_story"] = storyFrame > 0 ? crossFrame / storyFrame : 0;
  state.counters["pct_of_frame"] = storyFrame / kFrameSeconds * 100;
  state.counters["pct_of_60fps"] = storyFrame / (1.0 / 60) * 100;
  state.counters["voices"] = storyVoices;
  state.counters["xfade_voices"] = crossFadeVoices;
}
BENCHMARK(BM_MixerPerHeadlessFrame)
    ->ArgNames({"cue_rate", "loop_channels"})
    ->Args({48000, 2})
    ->Args({22050, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

AVG_BENCH_MAIN();
