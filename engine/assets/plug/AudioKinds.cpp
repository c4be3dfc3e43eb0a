// Audio clips in bundles: WAV and OGG entries decoded by engine/audio.
#include "engine/assets/AssetKinds.h"
#include "engine/audio/AudioClip.h"

namespace engine::detail {

void RegisterAudioKinds() {
  AssetKind audio{"audio clip",
                  {std::type_index(typeid(AudioClip))},
                  [](const AssetSource& src, AssetParts& parts) {
                    auto bytes = src.ReadBytes();
                    if (!bytes) return false;
                    auto clip = AudioClip::FromBytes(src.Name(), *bytes);  // logs bad data
                    if (!clip) return false;
                    parts.Add(std::move(clip));
                    return true;
                  }};
  for (const char* s : {".wav", ".ogg"}) AssetKinds::Register(s, audio);
}

}  // namespace engine::detail
