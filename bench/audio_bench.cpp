// Mixing cost: 16 cue players looping at once, 10 seconds of audio pulled
// one 30 fps frame at a time, as headless runs do. "x_realtime" is seconds of
// audio mixed per second of machine time. A run fails unless all 16 cues
// sound through it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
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

std::vector<std::uint8_t> ToneWav(int rate, int ms, double hz) {
  const auto frames = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000);
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  put(36 + frames * 4, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * 4, 4);
  put(4, 2);
  put(16, 2);
  text("data");
  put(frames * 4, 4);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const auto s = static_cast<std::int16_t>(std::lround(std::sin(2 * M_PI * hz * f / rate) * 8000));
    put(static_cast<std::uint16_t>(s), 2);
    put(static_cast<std::uint16_t>(s), 2);
  }
  return out;
}

void BM_Mix16CuesFor10Seconds(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  audio.SetBusAnalyzer(true);
  std::vector<engine::BankCue> cues;
  const char* categories[] = {"BGM", "SE", "LOOPSE", "VOICE"};
  for (int i = 0; i < 16; ++i)
    cues.push_back({"cue" + std::to_string(i), ToneWav(48000, 1500 + 100 * i, 220.0 + 55 * i), true, categories[i % 4]});
  auto bank = engine::AudioBank::Load("bench", engine::AudioBank::Write(cues));
  if (!bank) {
    benchsupport::Fail(state, "the bank did not load");
    return;
  }
  std::vector<std::unique_ptr<engine::CuePlayer>> players;
  for (int i = 0; i < 16; ++i) {
    auto p = std::make_unique<engine::CuePlayer>(&audio);
    p->AttachFader();
    p->SetFadeInTime(200);
    p->SetVolume(0.5f);
    p->SetCue(bank, "cue" + std::to_string(i));
    p->Start();
    players.push_back(std::move(p));
  }
  constexpr std::size_t kFrame = engine::kAudioSampleRate / 30;
  constexpr int kFrames = 10 * 30;
  std::vector<float> out(kFrame * engine::kAudioChannels);
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      audio.Render(out.data(), kFrame);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(10.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["voices"] = audio.Mixer().ActiveVoices();
  benchsupport::Check(state, audio.Mixer().ActiveVoices() == 16,
                      std::to_string(audio.Mixer().ActiveVoices()) + " of the 16 cues sound");
}
BENCHMARK(BM_Mix16CuesFor10Seconds)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
