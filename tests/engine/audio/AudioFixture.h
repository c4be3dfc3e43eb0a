#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace audiotest {

// A 16-bit PCM WAV of a sine tone, one amplitude per channel (0: silence).
inline std::vector<std::uint8_t> ToneWav(int rate, std::vector<float> amplitudes, int ms, double hz = 440) {
  const auto channels = static_cast<std::uint32_t>(amplitudes.size());
  const auto frames = static_cast<std::uint32_t>(static_cast<std::uint64_t>(rate) * ms / 1000);
  const std::uint32_t dataBytes = frames * channels * 2;
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(s[i]));
  };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(channels);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * channels * 2);
  u16(channels * 2);
  u16(16);
  text("data");
  u32(dataBytes);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const double s = std::sin(2 * M_PI * hz * f / rate);
    for (float a : amplitudes) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * a * 32767))));
  }
  return out;
}

// The largest magnitude per channel of interleaved stereo samples.
struct Peak {
  float left = 0, right = 0;
};
inline Peak PeakOf(const std::vector<float>& samples, std::size_t fromFrame = 0) {
  Peak p;
  for (std::size_t f = fromFrame; f * 2 + 1 < samples.size(); ++f) {
    p.left = std::max(p.left, std::fabs(samples[f * 2]));
    p.right = std::max(p.right, std::fabs(samples[f * 2 + 1]));
  }
  return p;
}

// A runtime on the fixed-step clock with a headless audio system on it.
class AudioTest : public ::testing::Test {
 protected:
  static constexpr int kFrameSamples = engine::kAudioSampleRate / 30;  // one fixed step

  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  std::unique_ptr<engine::AudioSystem> audio =
      std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);

  ~AudioTest() override {
    audio.reset();
    rt.reset();
    for (auto& p : files_) std::filesystem::remove(p);
  }

  void Frame(int n = 1) { rt->RunFrames(n); }

  // Adds a bank written from `cues` and waits the frame it takes to load.
  std::shared_ptr<engine::AudioBank> LoadBank(const std::string& name, const std::vector<engine::BankCue>& cues) {
    auto sheet = audio->AddCueSheet(name, engine::AudioBank::Write(cues));
    Frame();
    EXPECT_FALSE(sheet->IsLoading());
    EXPECT_TRUE(sheet->Bank()) << name << " did not load";
    return sheet->Bank();
  }

  std::vector<float> Render(std::size_t frames) {
    std::vector<float> out(frames * engine::kAudioChannels);
    audio->Render(out.data(), frames);
    return out;
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto path = std::filesystem::temp_directory_path() /
                (std::string("audio_") + info->test_suite_name() + "_" + info->name() + "_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path.string();
  }
  std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::vector<std::filesystem::path> files_;
};

inline engine::BankCue Cue(std::string name, std::vector<std::uint8_t> data, bool loop = false,
                           std::string category = "") {
  return engine::BankCue{std::move(name), std::move(data), loop, std::move(category)};
}

}  // namespace audiotest
