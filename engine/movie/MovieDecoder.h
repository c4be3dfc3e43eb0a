#pragma once
// Decodes one movie file held in memory: checks it whole when opened, gives
// its audio as one PCM buffer in the mixer's format, and its pictures one
// time at a time onto a Texture. The MoviePlayer drives it; it keeps the
// codec libraries out of this header so code outside engine/movie never sees
// them. Large pictures decode one ahead on a thread of their own and
// convert on several; the pictures shown, and the frames they are shown at,
// are the same as on one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/render/Texture.h"

namespace engine {

class MovieDecoder {
 public:
  // The longest audio track decoded; beyond it the audio is cut (logged).
  static constexpr double kMaxAudioSeconds = 10 * 60;
  // The largest picture accepted, so a damaged header cannot ask for gigabytes.
  static constexpr int kMaxSide = 4096;

  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Checks the whole file's structure once: every record must be there, as
  // many as the header states. With `decodeAudio` the first
  // audio track is decoded to Audio(). False with `error` set on any fault;
  // the decoder is closed then.
  bool Open(std::shared_ptr<const std::vector<std::uint8_t>> data, bool decodeAudio, std::string& error);
  void Close();
  bool IsOpen() const;

  int Width() const;
  int Height() const;
  // From the first picture to the end of the last one, in seconds.
  double Length() const;
  // Null when there is no audio track or it was not asked for.
  std::shared_ptr<const PcmBuffer> Audio() const;

  // Shows on `target` (Width x Height) the last picture due at `seconds`
  // from the first one, decoding forward as needed; the target is written
  // only when that picture changed. A picture counts as due when its stored
  // time is within the file's rounding of times (half its time unit) of
  // `seconds`, so a picture due exactly at a frame is shown at that frame.
  // Time only moves forward. False with `error` set when the video does not
  // decode (a damaged picture is found by its checksum and by the decoder). Once the target has been
  // drawn at another size (Texture::ShownWidth/Height), each new picture is
  // also scaled to that size into the target's scaled copy, which the
  // painter shows instead of scaling the picture itself every frame.
  bool ShowAt(double seconds, Texture& target, std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
