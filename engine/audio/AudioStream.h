#pragma once
// A long sound played while it decodes: its encoded bytes stay in the bank,
// and the decoder fills a small ring of mixer-format frames a chunk at a
// time as the mixer reads it. What a stream plays equals, frame by frame,
// what DecodeAudio gives for the same bytes: both run one pipeline (decoder,
// format conversion at the source rate, the chunk-invariant Resampler).
//
// A stream is opened on the game thread and, once handed to the mixer, is
// only touched under the mixer's lock.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Resampler.h"

namespace engine {

class BlockSource;

// Decoder, format conversion and resampler: mixer-format frames of one
// sound, a call at a time. Produce gives the same frames however the calls
// are sized.
class FramePipeline {
 public:
  // Null (logged, naming `what`) when the bytes do not open.
  static std::unique_ptr<FramePipeline> Open(std::span<const std::uint8_t> bytes, std::string_view what);
  explicit FramePipeline(std::unique_ptr<BlockSource> source);
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // Source frames as the file says, at Rate().
  std::size_t SourceFrames() const;
  int Rate() const;
  // Writes up to `maxFrames` frames, decoding one source block at most;
  // 0 at the end.
  std::size_t Produce(float* out, std::size_t maxFrames);
  // The source stopped decoding before its end.
  bool Failed() const;
  // Non-finite source samples turned into silence so far.
  std::size_t NonFinite() const;
  bool Rewind();

 private:
  std::unique_ptr<BlockSource> source_;
  Resampler resampler_;
  std::span<const float> pending_;
  bool sourceEnded_ = false;
};

class CueStream {
 public:
  // Frames the ring holds: about 170 ms, so a mix call that finds it short
  // decodes one or two chunks, never the whole sound.
  static constexpr std::size_t kRingFrames = 8192;

  // Opens WAV or Ogg Vorbis `bytes` (which `owner` keeps alive) for playing
  // as a stream; null (logged, naming `what`) when they do not open. No
  // sample is decoded yet. `reported` is shared by every stream of one cue,
  // so a damaged cue is logged once however often it plays.
  static std::unique_ptr<CueStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> owner,
                                         std::span<const std::uint8_t> bytes, std::string what,
                                         std::shared_ptr<std::atomic<bool>> reported);
  // Whether the bytes are of a kind that streams (WAV, Ogg Vorbis).
  static bool CanStream(std::span<const std::uint8_t> bytes);
  ~CueStream();
  CueStream(const CueStream&) = delete;
  CueStream& operator=(const CueStream&) = delete;

  // Output frames in one pass, as the file says.
  std::size_t LengthFrames() const { return lengthFrames_; }
  const std::string& What() const { return what_; }

  // Up to `frames` ready frames (interleaved stereo), decoding a chunk or
  // two when the ring runs low; fewer at the end of a pass or at a wrap of
  // the ring. Empty once the pass is over.
  std::span<const float> Peek(std::size_t frames);
  void Consume(std::size_t frames);
  // The pass is over: everything decoded and consumed.
  bool AtEnd();
  // The pass ended before its data did: the file is cut short or does not
  // decode past some point. Such a stream does not loop.
  bool CutShort() const { return cutShort_; }
  // Starts the next pass from the first frame (a loop).
  bool Rewind();
  // Logs, once per cue, that the stream stopped early. Game thread.
  void ReportCutShort() const;

 private:
  CueStream() = default;
  void Fill(std::size_t want);

  std::string what_;
  std::shared_ptr<const std::vector<std::uint8_t>> owner_;
  std::shared_ptr<std::atomic<bool>> reported_;
  std::unique_ptr<FramePipeline> pipeline_;
  std::size_t lengthFrames_ = 0;
  bool truncated_ = false;
  bool done_ = false;  // the pipeline gave its last frame of this pass  // the container ends before its last page
  bool cutShort_ = false;
  std::size_t passFrames_ = 0;  // produced in this pass
  std::vector<float> ring_;
  std::size_t read_ = 0, count_ = 0;  // in frames
};

// Whether Ogg pages fill `bytes` exactly and the last one closes the stream.
// False for data cut inside a page or at a page boundary before the end.
bool OggPagesComplete(std::span<const std::uint8_t> bytes);

}  // namespace engine
