#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
#include "tests/support/ToneWav.h"

namespace audiotest {

using testsupport::ToneWav;

// How far a short cue's mix may be from its float decode's mix when the
// file is 16-bit: the same taps over the same exact values, summed four at
// a time rather than one by one, so only the float rounding of the sums
// differs (a few units in the last place of samples below 1).
inline constexpr float kSumOrder = 1.0f / (1 << 20);

// A WAV of interleaved samples (-1..1): 16- or 24-bit integers, or 32-bit
// float when `bits` is 32.
inline std::vector<std::uint8_t> WavOf(const std::vector<float>& samples, int rate, int channels, int bits = 16) {
  const auto bytesPer = static_cast<std::uint32_t>(bits / 8);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size()) * bytesPer;
  const auto block = static_cast<std::uint32_t>(channels) * bytesPer;
  std::vector<std::uint8_t> out;
  auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  auto put = [&](std::uint32_t v, std::uint32_t bytes) {
    for (std::uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  text("RIFF");
  put(36 + dataBytes, 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  put(bits == 32 ? 3 : 1, 2);
  put(static_cast<std::uint32_t>(channels), 2);
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * block, 4);
  put(block, 2);
  put(static_cast<std::uint32_t>(bits), 2);
  text("data");
  put(dataBytes, 4);
  for (float x : samples) {
    if (bits == 32) {
      std::uint32_t u = 0;
      std::memcpy(&u, &x, 4);
      put(u, 4);
    } else {
      const double full = bits == 24 ? 8388607.0 : 32767.0;
      put(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * full))),
          bytesPer);
    }
  }
  return out;
}

// The largest magnitude per channel of interleaved stereo samples.
struct Peak {
  float left = 0, right = 0;
};
// Left samples have even indices and right ones odd. The bound asks for both, so an incomplete
// last frame is skipped, and a fromFrame past the end gives zero peaks.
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
  // At 48000 samples a second this is 1600.
  static constexpr int kFrameSamples = engine::kAudioSampleRate / 30;  // one fixed step

  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  std::unique_ptr<engine::AudioSystem> audio =
      std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);

  // The audio system goes before the runtime it was built on. Both are reset by hand because
  // members are otherwise destroyed only after this body, when the files would already be gone.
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
    // These checks do not stop the test, so a failed load returns an empty pointer that the caller
    // has to test.
    EXPECT_FALSE(sheet->IsLoading());
    EXPECT_TRUE(sheet->Bank()) << name << " did not load";
    return sheet->Bank();
  }

  // frames counts sample frames, not clock steps; the result holds kAudioChannels floats for each.
  std::vector<float> Render(std::size_t frames) {
    std::vector<float> out(frames * engine::kAudioChannels);
    audio->Render(out.data(), frames);
    return out;
  }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name are part of the file name, so different tests can use the same name
    // without overwriting each other.
    auto path = std::filesystem::temp_directory_path() /
                (std::string("audio_") + info->test_suite_name() + "_" + info->name() + "_" + name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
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
