/*
 * Wraps decoded samples in a named, shared clip; bytes that fail to decode give null, not an empty
 * clip.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
  auto pcm = DecodeAudio(bytes, name);
  if (!pcm) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::string(name);
  clip->pcm_ = std::move(pcm);
  return clip;
}

}  // namespace engine
