#pragma once
// The one internal sample format: everything is decoded once to interleaved
// stereo float at the mixer's rate, so the mixer never converts or resamples.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

struct PcmBuffer {
  std::vector<float> samples;  // frames * kAudioChannels, interleaved
  std::size_t frames = 0;

  double Seconds() const { return static_cast<double>(frames) / kAudioSampleRate; }
  // Rounded to the nearest whole millisecond.
  int Milliseconds() const {
    return static_cast<int>((static_cast<std::uint64_t>(frames) * 1000 + kAudioSampleRate / 2) / kAudioSampleRate);
  }
};

// Decodes WAV or OGG bytes to the internal format; other formats SDL2_mixer
// knows decode only while the AudioSystem's device is open. On failure logs
// an error naming `what` and returns null.
std::shared_ptr<const PcmBuffer> DecodeAudio(std::span<const std::uint8_t> bytes, std::string_view what);

}  // namespace engine
