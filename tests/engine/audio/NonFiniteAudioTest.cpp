// NaN and infinities never reach the output: a WAV header whose format and
// sample width disagree is refused, non-finite float samples decode as
// silence, and the mixer's final clamp turns any NaN that still gets in into 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::LogLevel;

struct WavHeader {
  std::uint16_t tag = 1;  // 1 integer PCM, 3 float
  std::uint16_t channels = 2;
  std::uint32_t rate = 48000;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: channels * bits / 8
};

std::vector<std::uint8_t> Wav(const WavHeader& h, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  auto text = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  auto le = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const std::uint32_t align = h.blockAlign >= 0 ? static_cast<std::uint32_t>(h.blockAlign) : h.channels * h.bits / 8u;
  text("RIFF");
  le(static_cast<std::uint32_t>(36 + data.size()), 4);
  text("WAVE");
  text("fmt ");
  le(16, 4);
  le(h.tag, 2);
  le(h.channels, 2);
  le(h.rate, 4);
  le(h.rate * align, 4);
  le(align, 2);
  le(h.bits, 2);
  text("data");
  le(static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::uint8_t> FloatBytes(const std::vector<float>& values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool AllFinite(const std::vector<float>& v) {
  for (float x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

TEST(NonFiniteAudio, AHeaderWhoseFormatAndWidthDisagreeIsRefusedWithALoggedLine) {
  // 16-bit integer samples whose header claims float: read as float they
  // are garbage, NaN among them.
  std::vector<std::uint8_t> pcm16;
  for (int i = 0; i < 4800; ++i) {
    const std::int16_t v = static_cast<std::int16_t>(i % 2 ? -1 : 0x7fc0);  // 0x7fc0 0xffff: a NaN pair
    pcm16.push_back(static_cast<std::uint8_t>(v));
    pcm16.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  struct Case {
    const char* name;
    WavHeader header;
  };
  const Case cases[] = {
      {"float over 16-bit data", {3, 2, 48000, 16, -1}},
      {"float over 8-bit data", {3, 1, 22050, 8, -1}},
      {"float 32 with a 16-bit frame size", {3, 2, 48000, 32, 4}},
      {"integer of 12 bits", {1, 2, 48000, 12, 4}},
      {"integer 16 with a frame size of 3", {1, 1, 48000, 16, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int errors = Log::Count(LogLevel::Error);
    EXPECT_EQ(engine::DecodeAudio(Wav(c.header, pcm16), "bad.wav"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    EXPECT_NE(Log::LastLine(LogLevel::Error).find("Audio bad.wav: WAV header disagrees"), std::string::npos)
        << Log::LastLine(LogLevel::Error);
  }
}

TEST(NonFiniteAudio, GoodHeadersStillDecode) {
  const std::vector<float> ramp = {0.25f, -0.25f, 0.5f, -0.5f};
  const WavHeader headers[] = {{3, 2, 48000, 32, -1}, {3, 1, 44100, 32, -1}, {1, 2, 48000, 16, -1}};
  for (const WavHeader& h : headers) {
    SCOPED_TRACE(testing::Message() << "tag " << h.tag << ", " << h.channels << " channels at " << h.rate);
    const std::vector<std::uint8_t> data = h.tag == 3 ? FloatBytes(ramp) : std::vector<std::uint8_t>(8, 0x10);
    auto pcm = engine::DecodeAudio(Wav(h, data), "good.wav");
    ASSERT_NE(pcm, nullptr);
    EXPECT_GT(pcm->frames, 0u);
    EXPECT_TRUE(AllFinite(pcm->samples));
  }
}

TEST(NonFiniteAudio, NonFiniteFloatSamplesDecodeAsSilence) {
  const std::vector<float> values = {0.5f, kNaN, kInf, -kInf, -0.5f, 0.25f, -kNaN, 0.125f};
  struct Case {
    const char* name;
    WavHeader header;
  };
  // The internal layout is copied as it is; others go through the converter.
  const Case cases[] = {{"48 kHz stereo", {3, 2, 48000, 32, -1}},
                        {"44.1 kHz stereo", {3, 2, 44100, 32, -1}},
                        {"48 kHz mono", {3, 1, 48000, 32, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = engine::DecodeAudio(Wav(c.header, FloatBytes(values)), "nan.wav");
    ASSERT_NE(pcm, nullptr);
    EXPECT_TRUE(AllFinite(pcm->samples));
    EXPECT_NE(Log::LastLine(LogLevel::Warning).find("Audio nan.wav: "), std::string::npos)
        << Log::LastLine(LogLevel::Warning);
  }
  // Where nothing is resampled the finite samples are kept exactly.
  auto same = engine::DecodeAudio(Wav({3, 2, 48000, 32, -1}, FloatBytes(values)), "nan.wav");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->samples, (std::vector<float>{0.5f, 0, 0, 0, -0.5f, 0.25f, 0, 0.125f}));
}

TEST(NonFiniteAudio, TheMixerNeverOutputsNaN) {
  // A buffer handed to the mixer directly, past the decoder's check.
  auto pcm = std::make_shared<engine::PcmBuffer>();
  pcm->samples = {kNaN, 0.5f, kInf, -kInf, 2.0f, -2.0f, 0.25f, kNaN};
  pcm->frames = pcm->samples.size() / engine::kAudioChannels;
  engine::AudioMixer mixer;
  engine::VoiceOwner owner;
  mixer.Register(owner);
  engine::AudioMixer::VoiceStart start;
  start.pcm = pcm;
  ASSERT_TRUE(mixer.StartVoice(owner, start));
  // A second voice with the opposite infinity: the sum is NaN, not an infinity.
  auto opposite = std::make_shared<engine::PcmBuffer>(*pcm);
  for (float& v : opposite->samples) v = std::isinf(v) ? -v : 0.0f;
  start.pcm = opposite;
  ASSERT_TRUE(mixer.StartVoice(owner, start));
  std::vector<float> out(pcm->samples.size(), 99.0f);
  mixer.Render(out.data(), pcm->frames);
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::isfinite(out[i]));
    EXPECT_LE(std::fabs(out[i]), 1.0f);
  }
  EXPECT_EQ(out[0], 0.0f);   // NaN
  EXPECT_EQ(out[1], 0.5f);   // kept
  EXPECT_EQ(out[2], 0.0f);   // +inf - inf
  EXPECT_EQ(out[4], 1.0f);   // clamped
  EXPECT_EQ(out[5], -1.0f);
  mixer.Unregister(owner);
}

}  // namespace

// A few bytes must never turn into gigabytes: a chunk that claims more bytes
// than the file holds, and a sample rate no sound is recorded at (1 Hz
// resampled to the mixer's rate makes half an hour of audio out of 3 KB).
TEST(NonFiniteAudio, ClaimsBeyondTheFileAndUnrecordableRatesAreRefused) {
  const std::vector<std::uint8_t> pcm16(3000, 0x10);
  std::vector<std::uint8_t> huge = Wav({}, pcm16);
  const std::size_t dataSize = huge.size() - pcm16.size() - 4;
  for (int k = 0; k < 4; ++k) huge[dataSize + static_cast<std::size_t>(k)] = 0xFF;  // 4 GB of data claimed
  EXPECT_EQ(engine::DecodeAudio(huge, "huge.wav"), nullptr);
  for (std::uint32_t rate : {1u, 7999u, 192001u}) {
    SCOPED_TRACE(rate);
    EXPECT_EQ(engine::DecodeAudio(Wav({1, 2, rate, 16, -1}, pcm16), "rate.wav"), nullptr);
  }
  EXPECT_NE(engine::DecodeAudio(Wav({1, 2, 8000, 16, -1}, pcm16), "8k.wav"), nullptr);
}
