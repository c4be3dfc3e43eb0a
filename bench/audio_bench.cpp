// Mixing cost: 16 cue players looping at once, 10 seconds of audio pulled
// one 30 fps frame at a time, as headless runs do, with the cues at the
// mixer's rate in stereo (/48000/2) or in the sample's layout, 22,050 Hz
// mono (/22050/1). "x_realtime" is seconds of audio mixed per second of
// machine time. A run fails unless all 16 cues sound through it.
//
// Memory: the decoded bytes the sample's short cues (its voices, effects
// and loops) hold while they sound, all at once, read from the packed banks
// beside the build's player (or in AVG_PACKED_DIR). It fails when no bank
// is found or a cue does not sound.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Builds a 16-bit PCM WAV in memory: a 44-byte header, then a sine wave with the same sample in
// every channel. At 22,050 Hz mono and 1500 ms it makes 33,075 frames of 2 bytes, so 66,150 bytes
// of sound.
std::vector<std::uint8_t> ToneWav(int rate, int channels, int ms, double hz) {
  const auto block = static_cast<std::uint32_t>(2 * channels);
  // Widened to 64 bits before the multiplication, since rate * ms would overflow an int from about
  // 45 s at 48,000 Hz.
  const auto frames = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * ms / 1000);
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  // Writes the low bytes of v, lowest first, as WAV wants its numbers whatever the machine's byte
  // order.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  // The RIFF size leaves out its own 8 leading bytes, hence 36 and not 44 on top of the sample
  // data: 66,186 for the 1500 ms mono tone.
  put(36 + frames * block, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  // Format tag 1 is plain PCM; the fields after it are channels, frames per second, bytes per
  // second, bytes per frame and bits per sample, in this fixed order.
  put(1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * block, 4);
  put(block, 2);
  put(16, 2);
  text("data");
  put(frames * block, 4);
  for (std::uint32_t f = 0; f < frames; ++f) {
    // The product is already a double when it is divided by rate, so no fraction is lost. The peak
    // of 8000 is about a quarter of the 16-bit range.
    const auto s = static_cast<std::int16_t>(std::lround(std::sin(2 * M_PI * hz * f / rate) * 8000));
    for (int c = 0; c < channels; ++c) put(static_cast<std::uint16_t>(s), 2);
  }
  return out;
}

// Bank and players are set up once, outside the timed loop, so only Render is measured. Playback
// carries on from one iteration to the next instead of starting over.
void BM_Mix16CuesFor10Seconds(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  audio.SetBusAnalyzer(true);
  std::vector<engine::BankCue> cues;
  const char* categories[] = {"BGM", "SE", "LOOPSE", "VOICE"};
  // Lengths run from 1.5 s to 3.0 s in steps of 0.1 s, so the loops wrap at different moments and
  // even the longest wraps within the 10 s. Pitches run from 220 to 1045 Hz, and each category
  // gets four cues.
  for (int i = 0; i < 16; ++i)
    cues.push_back({"cue" + std::to_string(i),
                    ToneWav(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1500 + 100 * i,
                            220.0 + 55 * i),
                    true, categories[i % 4]});
  auto bank = engine::AudioBank::Load("bench", engine::AudioBank::Write(cues));
  if (!bank) {
    benchsupport::Fail(state, "the bank did not load");
    return;
  }
  // Declared after the audio system the players point to, so they are destroyed before it.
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
  // At 48,000 Hz this is 1600 sample frames per call, and 300 calls make the 10 s. The buffer
  // holds one float per channel for each frame.
  constexpr std::size_t kFrame = engine::kAudioSampleRate / 30;
  constexpr int kFrames = 10 * 30;
  std::vector<float> out(kFrame * engine::kAudioChannels);
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      audio.Render(out.data(), kFrame);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // The 10 s are multiplied by the iterations and divided by the measured time: an iteration of 5
  // ms reads 2000.
  state.counters["x_realtime"] = benchmark::Counter(10.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["voices"] = audio.Mixer().ActiveVoices();
  // Looping cues have no end of their own, so a count below 16 after the last Render means that a
  // cue never started or dropped out.
  benchsupport::Check(state, audio.Mixer().ActiveVoices() == 16,
                      std::to_string(audio.Mixer().ActiveVoices()) + " of the 16 cues sound");
}
BENCHMARK(BM_Mix16CuesFor10Seconds)
    ->ArgNames({"rate", "channels"})
    ->Args({48000, 2})
    ->Args({22050, 1})
    ->Unit(benchmark::kMillisecond);

// The packed data folder: AVG_PACKED_DIR, or the one the build packs beside
// the player (bench programs live in <build>/bench).
std::filesystem::path PackedDir() {
  // The environment variable wins. Otherwise the program's own path is resolved through Linux's
  // /proc and two levels are taken off: <build>/bench/audio_bench leads to <build>/app/data. If
  // the link can't be read, the path is relative to the working directory.
  if (const char* dir = std::getenv("AVG_PACKED_DIR")) return dir;
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("app/data") : exe.parent_path().parent_path() / "app" / "data";
}

void BM_SampleShortCueBytes(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code passed in, a folder that is missing gives an empty walk instead of an
  // exception, and the check below reports it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PackedDir(), error))
    if (entry.path().extension() == ".acb") files.push_back(entry.path());
  if (files.empty()) {
    benchsupport::Fail(state, "no packed banks (.acb) in " + PackedDir().string() + "; build packed_data");
    return;
  }
  // Kept outside the loop because the counters are set after it, and zeroed in each pass so that a
  // second pass would not add to the first.
  std::size_t held = 0, encoded = 0, cues = 0, streamed = 0, sounding = 0;
  double seconds = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
    std::vector<std::shared_ptr<engine::AudioBank>> banks;
    std::vector<std::unique_ptr<engine::CuePlayer>> players;
    held = encoded = cues = streamed = sounding = 0;
    seconds = 0;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The index has to be read before Load, which takes the bytes over by move.
      auto index = engine::AudioBank::ReadIndex(bytes, file.string());
      auto bank = engine::AudioBank::Load(file.filename().string(), std::move(bytes));
      if (!bank || !index) continue;
      for (const engine::BankEntry& e : *index) {
        // Streamed cues are only counted: they are not played and add nothing to the seconds or
        // the encoded bytes.
        if (bank->Streams(e.name)) {
          ++streamed;
          continue;
        }
        ++cues;
        encoded += e.length;
        seconds += bank->CueLengthMs(e.name) / 1000.0;
        auto p = std::make_unique<engine::CuePlayer>(&audio);
        p->SetCue(bank, e.name);
        p->Start();
        // Render is never called in this benchmark, so a cue that started is still expected in
        // Prep here; any other status counts as not sounding.
        if (p->Status() == engine::CuePlayerStatus::Prep) ++sounding;
        players.push_back(std::move(p));
      }
      banks.push_back(std::move(bank));
    }
    // Summed only after every player has started and while all of them are still alive, so this is
    // what the cues hold together.
    for (const auto& bank : banks) held += bank->DecodedBytes();
  }
  state.counters["short_cues"] = static_cast<double>(cues);
  state.counters["streamed_cues"] = static_cast<double>(streamed);
  state.counters["seconds"] = seconds;
  state.counters["decoded_bytes"] = static_cast<double>(held);
  state.counters["encoded_bytes"] = static_cast<double>(encoded);
  // Bytes held per second of sound; cues kept as 16-bit mono at 22,050 Hz would read 44,100.
  state.counters["decoded_per_second"] = seconds > 0 ? static_cast<double>(held) / seconds : 0;
  // The test for cues > 0 matters, as 0 of 0 cues sounding would otherwise pass.
  benchsupport::Check(state, cues > 0 && sounding == cues && held > 0,
                      std::to_string(sounding) + " of " + std::to_string(cues) + " short cues sound");
}
// One pass is enough: the result is the byte counters, not the time.
BENCHMARK(BM_SampleShortCueBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

AVG_BENCH_MAIN();
