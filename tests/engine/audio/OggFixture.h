#pragma once
// An Ogg Vorbis tone made in memory by the packer's own writer, the one that
// stores the sample's long tones.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/packer/OggWriter.h"

namespace audiotest {

inline std::vector<std::uint8_t> ToneOgg(int rate, int channels, int ms, float amplitude, double hz = 440) {
  const auto frames = static_cast<std::size_t>(static_cast<long long>(rate) * ms / 1000);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const float s = static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(f) / rate)) * amplitude;
    for (int c = 0; c < channels; ++c) samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = s;
  }
  return avgpack::WriteOgg(samples, channels, rate, 0.5f, "test tone").value_or(std::vector<std::uint8_t>{});
}

}  // namespace audiotest
