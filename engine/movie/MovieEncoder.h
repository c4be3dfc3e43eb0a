#pragma once
// Writes a movie file the MoviePlayer reads: the engine's own small container
// (MovieFile.h) holding VP8 pictures (libvpx) and Vorbis sound
// (libvorbisenc), built in memory.
//
//   MovieEncoder enc;
//   enc.Open(settings);
//   for (...) { enc.AddFrame(rgba); enc.AddAudio(samples); }
//   std::optional<std::vector<std::uint8_t>> file = enc.Finish();
//
// Frames and audio may come in any order and in any share; the file holds
// them interleaved by time. The output is bit-exact for the same input (one
// encoder thread, fixed settings), so a packed data folder does not change
// when its sources did not.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct MovieEncoderSettings {
  int width = 640;  // even, 16..4096
  int height = 360;  // even, 16..4096
  int framesPerSecond = 30;  // 1..120
  // 1 (best) .. 31, a fixed quantiser (0..63, in steps that grow towards
  // 31). 3 is clean at 1280x720 (gradients without visible blocking); 1 and
  // 2 keep flat generated colours within a level or two.
  int videoQuality = 3;
  // Sample rate of the audio track (32000, 44100 or 48000); 0: no audio track.
  // The bit rate is the one the sound encoder aims at (variable rate).
  int audioRate = 48000;
  int audioChannels = 2;  // 1 or 2
  int audioBitRate = 192000;
};

class MovieEncoder {
 public:
  MovieEncoder();
  ~MovieEncoder();
  MovieEncoder(const MovieEncoder&) = delete;
  MovieEncoder& operator=(const MovieEncoder&) = delete;

  // Starts a movie (dropping one in progress). False (logged) when the
  // settings are out of range or the codecs are missing.
  bool Open(const MovieEncoderSettings& settings);
  bool IsOpen() const;

  // One picture: width * height * 4 bytes of RGBA, rows top to bottom
  // (Texture::Pixels() has this layout). Alpha is ignored.
  bool AddFrame(std::span<const std::uint8_t> rgba);
  // Interleaved float samples in -1..1 at the settings' rate, `audioChannels`
  // per sample frame. A partial sample frame is an error. The track keeps
  // exactly the sample frames added.
  bool AddAudio(std::span<const float> samples);

  // Flushes the encoders and returns the file's bytes; null (logged) on a
  // failure or when no frame was added. The encoder is closed afterwards.
  std::optional<std::vector<std::uint8_t>> Finish();

  // Frames added so far.
  int FrameCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
