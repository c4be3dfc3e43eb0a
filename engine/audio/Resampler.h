#pragma once
// Converts interleaved stereo float from a source rate to the mixer's rate
// with a windowed-sinc filter. Each output frame is a function of its own
// index and the input around it only, so feeding the input whole or in
// chunks of any size gives the same samples, bit for bit: a tune streamed
// while it plays sounds exactly as it does decoded whole.
//
// The input before the first frame and after the last is silence. A sound
// of n input frames gives floor(n * 48000 / rate) output frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Resampler {
 public:
  // The most input frames one Push may take.
  static constexpr std::size_t kMaxPushFrames = 4096;

  explicit Resampler(int inRate);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  static std::size_t OutputFrames(std::size_t inFrames, int inRate);

  int InRate() const { return inRate_; }
  // Back to the first frame, as if nothing had been fed.
  void Reset();
  // Frames Push takes right now (0 until Pull has made room).
  std::size_t Room() const;
  // Feeds up to Room() frames; returns how many were taken.
  std::size_t Push(const float* in, std::size_t frames);
  // No more input follows: the filter reads silence past the end.
  void Finish();
  // Writes up to `maxFrames` frames that the input fed so far allows.
  std::size_t Pull(float* out, std::size_t maxFrames);
  // True once finished and every output frame has been pulled.
  bool Done() const { return finished_ && next_ >= total_; }

  // The filter taps of one input rate, shared by its resamplers and by the
  // mixer, which resamples short cues held at their own rate with the same
  // filter. Rates with more phases than kMaxRows (an odd rate such as
  // 44,101 Hz) share rows: the timing error is under a 4096th of an input
  // frame.
  struct Table {
    static constexpr std::uint64_t kMaxRows = 4096;
    std::uint64_t up = 1, down = 1;  // output frame n sits at input frame n * down / up
    std::uint64_t rows = 1;
    int half = 0;  // taps on each side: row r covers input frames center-half+1 .. center+half
    std::vector<float> taps;  // rows * 2 * half
    // The same rows for the mixer's cue voices, each padded with zero taps
    // to `stride` (a multiple of four) so that four taps are summed at a
    // time: `mono` rows of stride taps, `pairs` rows of stride tap pairs
    // (each tap twice, for interleaved stereo).
    int stride = 0;
    std::vector<float> mono;
    std::vector<float> pairs;

    // Every phase has a row of its own.
    bool Exact() const { return rows == up; }
    std::uint64_t RowOf(std::uint64_t phase) const { return phase * rows / up; }
    const float* Row(std::uint64_t phase) const {
      return taps.data() + RowOf(phase) * static_cast<std::size_t>(2 * half);
    }
  };
  // The table of `inRate`; null for the mixer's own rate, which passes through.
  static std::shared_ptr<const Table> TableFor(int inRate);

 private:
  float Input(std::uint64_t frame, int channel) const;

  int inRate_ = 0;
  bool passThrough_ = false;
  std::uint64_t up_ = 1, down_ = 1;  // as the table's
  std::shared_ptr<const Table> table_;
  std::vector<float> history_;  // input frames [historyStart_, fed_)
  std::uint64_t historyStart_ = 0;
  std::uint64_t fed_ = 0;
  std::uint64_t next_ = 0;  // next output frame
  std::uint64_t total_ = 0;  // output frames in all, once finished
  bool finished_ = false;
};

}  // namespace engine
