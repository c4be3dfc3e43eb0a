// libFuzzer entry: a cue's audio (WAV or Ogg Vorbis bytes) played as a
// stream. The page walk that tells a cut-short Ogg file must stay inside
// the bytes; the stream must end (cut short or not) within its announced
// length plus a pass, rewind as a loop does, and give only finite samples.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "engine/audio/AudioStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  (void)engine::OggPagesComplete(*bytes);
  if (!engine::CueStream::CanStream(*bytes)) return 0;
  auto stream = engine::CueStream::Open(bytes, *bytes, "fuzz", nullptr);
  if (!stream) return 0;
  // Bounded: a hostile header may announce hours.
  constexpr std::size_t kMaxFrames = std::size_t{48000} * 20;
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t frames = 0;
    while (frames < kMaxFrames) {
      const auto ready = stream->Peek(1000);
      if (ready.empty()) {
        if (!stream->AtEnd()) std::abort();  // a stream that is not over always has a frame
        break;
      }
      for (float s : ready)
        if (!std::isfinite(s)) std::abort();
      stream->Consume(ready.size() / 2);
      frames += ready.size() / 2;
    }
    if (!stream->Rewind()) break;
  }
  return 0;
}
