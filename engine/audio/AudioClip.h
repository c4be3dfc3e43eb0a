#pragma once
// Plain engine audio: a sound decoded once from WAV or OGG bytes (a bundle's
// audio asset), played by AudioSource components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioFormat.h"

namespace engine {

class AudioClip {
 public:
  // Null (logged) when the bytes do not decode.
  static std::shared_ptr<AudioClip> FromBytes(std::string_view name, std::span<const std::uint8_t> bytes);

  const std::string& Name() const { return name_; }
  // Length in seconds.
  float Length() const { return static_cast<float>(pcm_->Seconds()); }
  // Length in sample frames at Frequency().
  std::size_t Samples() const { return pcm_->frames; }
  int Frequency() const { return kAudioSampleRate; }
  int Channels() const { return kAudioChannels; }
  const std::shared_ptr<const PcmBuffer>& Pcm() const { return pcm_; }

 private:
  std::string name_;
  std::shared_ptr<const PcmBuffer> pcm_;
};

}  // namespace engine
