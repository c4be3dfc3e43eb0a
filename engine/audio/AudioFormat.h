#pragma once
// The mixer's format is interleaved stereo float at 48 kHz. Long sounds are
// decoded to it as they play (AudioStream.h), plain clips and movie sound
// once (PcmBuffer). Short cues, the sound effects and voices, are held
// smaller: 16-bit at their file's own rate and channel count (CueSamples),
// and the mixer resamples and spreads them to stereo as it mixes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

// Whole mixer-rate frames in whole milliseconds, rounded to the nearest.
inline int FramesToMilliseconds(std::size_t frames) {
  return static_cast<int>((static_cast<std::uint64_t>(frames) * 1000 + kAudioSampleRate / 2) / kAudioSampleRate);
}

struct PcmBuffer {
  std::vector<float> samples;  // frames * kAudioChannels, interleaved
  std::size_t frames = 0;

  double Seconds() const { return static_cast<double>(frames) / kAudioSampleRate; }
  // Rounded to the nearest whole millisecond.
  int Milliseconds() const { return FramesToMilliseconds(frames); }
};

// A short cue as its file holds it: 16-bit samples at the file's rate, one
// or two channels (more are mixed down to two when decoded).
struct CueSamples {
  std::vector<std::int16_t> samples;  // frames * channels, interleaved
  std::size_t frames = 0;             // at `rate`
  int rate = kAudioSampleRate;
  int channels = 1;
  // Mixer-rate frames of one pass: as many as the float decode of the same
  // file has, so lengths read the same whichever way a sound is held.
  std::size_t outFrames = 0;

  std::size_t Bytes() const { return samples.size() * sizeof(std::int16_t); }
  int Milliseconds() const { return FramesToMilliseconds(outFrames); }
};

// Decodes WAV or OGG bytes to the mixer's format; other formats SDL2_mixer
// knows decode only while the AudioSystem's device is open. On failure logs
// an error naming `what` and returns null.
std::shared_ptr<const PcmBuffer> DecodeAudio(std::span<const std::uint8_t> bytes, std::string_view what);

// Decodes the same bytes to 16-bit at their own rate, keeping a mono sound
// mono. Samples beyond full scale are clipped to it; a 16-bit file's samples
// come out exactly as the file has them. Null (logged) as DecodeAudio.
std::shared_ptr<const CueSamples> DecodeCue(std::span<const std::uint8_t> bytes, std::string_view what);

}  // namespace engine
