// libFuzzer entry: a movie file (the engine's container of VP8 pictures and
// Vorbis sound) as the movie player reads it: the whole-file check with the
// sound decoded, then every picture shown in
// time order onto a texture, and scaled to another size as a full-screen
// movie is. A damaged file must be refused with a reason, at the open or at
// the picture that does not decode; what opens has a usable size and
// length, and the sound is whole sample frames. Nothing may read past the
// bytes, throw or leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioFormat.h"
#include "engine/movie/MovieDecoder.h"
#include "engine/render/Texture.h"

namespace {

// The size a full-screen movie is drawn at here: small, so the scaling
// costs little, and unlike every picture size a seed has.
constexpr int kShownWidth = 48;
constexpr int kShownHeight = 26;
// Times asked for across the movie: more than a seed has pictures, so every
// picture is shown, while a damaged length cannot make the walk long.
constexpr int kSteps = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  engine::MovieDecoder decoder;
  std::string error;
  if (!decoder.Open(bytes, true, error)) {
    if (error.empty() || decoder.IsOpen()) std::abort();  // a refusal says why and leaves it closed
    return 0;
  }
  const int width = decoder.Width(), height = decoder.Height();
  if (width < 1 || height < 1 || width > engine::MovieDecoder::kMaxSide || height > engine::MovieDecoder::kMaxSide)
    std::abort();
  const double length = decoder.Length();
  if (!(length > 0) || !std::isfinite(length)) std::abort();
  if (auto audio = decoder.Audio()) {
    if (audio->frames == 0 || audio->samples.size() != audio->frames * engine::kAudioChannels) std::abort();
  }

  engine::Texture target;
  bool shown = false;
  for (int step = 0; step <= kSteps + 1; ++step) {
    const double at = step <= kSteps ? length * step / kSteps : length + 1;
    if (!decoder.ShowAt(at, target, error)) {
      if (error.empty()) std::abort();
      return 0;
    }
    if (target.Width() != 0) {
      if (target.Width() != width || target.Height() != height) std::abort();
      if (!shown) target.NoteShownSize(kShownWidth, kShownHeight);  // drawn full screen from now on
      shown = true;
      target.FillScaledCopy();
    }
  }
  if (!shown) std::abort();  // an open movie has a first picture
  return 0;
}
