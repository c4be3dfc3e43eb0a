#pragma once
// Sound made by code for the audio tests: a WAV file of a sine tone.
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {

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

}  // namespace testsupport
