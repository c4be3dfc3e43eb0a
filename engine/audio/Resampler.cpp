#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numeric>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Zero crossings of the sinc on each side, and how far below the lower
// Nyquist frequency the pass band ends.
constexpr double kZeroCrossings = 10;
constexpr double kPassBand = 0.92;

std::shared_ptr<const Resampler::Table> MakeTable(std::uint64_t up, std::uint64_t down) {
  auto t = std::make_shared<Resampler::Table>();
  t->up = up;
  t->down = down;
  // The cut-off as a fraction of the input rate's Nyquist frequency: below
  // the output's when the rate goes down.
  const double w = kPassBand * std::min(1.0, static_cast<double>(up) / static_cast<double>(down));
  t->half = static_cast<int>(std::ceil(kZeroCrossings / w));
  t->rows = std::min(up, Resampler::Table::kMaxRows);
  const int width = 2 * t->half;
  t->taps.resize(static_cast<std::size_t>(t->rows) * static_cast<std::size_t>(width));
  std::vector<double> row(static_cast<std::size_t>(width));
  for (std::uint64_t r = 0; r < t->rows; ++r) {
    // The output frame lies `frac` of the way from input frame `center` to the next.
    const double frac = static_cast<double>(r) / static_cast<double>(t->rows);
    double sum = 0;
    for (int i = 0; i < width; ++i) {
      const double x = static_cast<double>(i - (t->half - 1)) - frac;  // input frame minus output time
      const double u = w * x;
      const double sinc = std::fabs(u) < 1e-12 ? 1.0 : std::sin(kPi * u) / (kPi * u);
      const double y = x / t->half;
      const double window = std::fabs(y) >= 1 ? 0.0 : 0.42 + 0.5 * std::cos(kPi * y) + 0.08 * std::cos(2 * kPi * y);
      row[static_cast<std::size_t>(i)] = w * sinc * window;
      sum += row[static_cast<std::size_t>(i)];
    }
    // Each row sums to one, so a steady level passes unchanged.
    for (int i = 0; i < width; ++i)
      t->taps[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)] =
          static_cast<float>(row[static_cast<std::size_t>(i)] / sum);
  }
  t->stride = (width + 3) / 4 * 4;
  const auto stride = static_cast<std::size_t>(t->stride);
  t->mono.assign(static_cast<std::size_t>(t->rows) * stride, 0.0f);
  t->pairs.assign(static_cast<std::size_t>(t->rows) * stride * 2, 0.0f);
  for (std::size_t r = 0; r < t->rows; ++r)
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
      const float tap = t->taps[r * static_cast<std::size_t>(width) + i];
      t->mono[r * stride + i] = tap;
      t->pairs[(r * stride + i) * 2] = t->pairs[(r * stride + i) * 2 + 1] = tap;
    }
  return t;
}

struct Ratio {
  std::uint64_t up = 1, down = 1;
};
Ratio RatioOf(int inRate) {
  const auto in = static_cast<std::uint64_t>(std::max(inRate, 1));
  const auto out = static_cast<std::uint64_t>(kAudioSampleRate);
  const std::uint64_t g = std::gcd(in, out);
  return {out / g, in / g};
}

}  // namespace

// Tables are shared by every resampler of a rate and kept for the run; a
// game uses a handful of rates.
std::shared_ptr<const Resampler::Table> Resampler::TableFor(int inRate) {
  const Ratio r = RatioOf(inRate);
  if (r.up == r.down) return nullptr;
  static std::mutex mutex;
  static std::map<int, std::shared_ptr<const Table>> tables;
  std::lock_guard lock(mutex);
  auto& t = tables[std::max(inRate, 1)];
  if (!t) t = MakeTable(r.up, r.down);
  return t;
}

Resampler::Resampler(int inRate) : inRate_(inRate) {
  const Ratio r = RatioOf(inRate);
  up_ = r.up;
  down_ = r.down;
  passThrough_ = up_ == down_;
  if (!passThrough_) table_ = TableFor(inRate);
  const std::size_t margin = table_ ? static_cast<std::size_t>(2 * table_->half) + 2 : 0;
  // The input of a whole push plus a filter's width of older frames; how
  // far the output may trail the input is bounded by the filter, so this
  // never grows.
  history_.reserve((kMaxPushFrames + margin + static_cast<std::size_t>(down_ / up_ + 1)) * kAudioChannels);
}

Resampler::~Resampler() = default;

std::size_t Resampler::OutputFrames(std::size_t inFrames, int inRate) {
  if (inRate <= 0) return 0;
  const auto in = static_cast<std::uint64_t>(inRate);
  const std::uint64_t g = std::gcd(in, static_cast<std::uint64_t>(kAudioSampleRate));
  return static_cast<std::size_t>(static_cast<std::uint64_t>(inFrames) * (kAudioSampleRate / g) / (in / g));
}

void Resampler::Reset() {
  history_.clear();
  historyStart_ = fed_ = next_ = total_ = 0;
  finished_ = false;
}

std::size_t Resampler::Room() const {
  if (finished_) return 0;
  return (history_.capacity() - history_.size()) / kAudioChannels;
}

std::size_t Resampler::Push(const float* in, std::size_t frames) {
  frames = std::min(frames, Room());
  if (frames == 0) return 0;
  history_.insert(history_.end(), in, in + frames * kAudioChannels);
  fed_ += frames;
  return frames;
}

void Resampler::Finish() {
  if (finished_) return;
  finished_ = true;
  total_ = passThrough_ ? fed_ : fed_ * up_ / down_;
}

float Resampler::Input(std::uint64_t frame, int channel) const {
  if (frame < historyStart_ || frame >= fed_) return 0.0f;  // before the start is never dropped while needed
  return history_[static_cast<std::size_t>(frame - historyStart_) * kAudioChannels + static_cast<std::size_t>(channel)];
}

std::size_t Resampler::Pull(float* out, std::size_t maxFrames) {
  std::size_t made = 0;
  if (passThrough_) {
    const std::uint64_t ready = fed_ - next_;
    made = static_cast<std::size_t>(std::min<std::uint64_t>(ready, maxFrames));
    if (made)
      std::memcpy(out, history_.data() + static_cast<std::size_t>(next_ - historyStart_) * kAudioChannels,
                  made * kAudioChannels * sizeof(float));
    next_ += made;
  } else {
    const int half = table_->half;
    const int width = 2 * half;
    while (made < maxFrames && !(finished_ && next_ >= total_)) {
      const std::uint64_t pos = next_ * down_;
      const std::uint64_t center = pos / up_;
      const std::uint64_t phase = pos - center * up_;
      if (!finished_ && center + static_cast<std::uint64_t>(half) >= fed_) break;  // needs input not fed yet
      const float* row = table_->Row(phase);
      float left = 0, right = 0;
      const std::int64_t first = static_cast<std::int64_t>(center) - (half - 1);
      if (first >= static_cast<std::int64_t>(historyStart_) &&
          center + static_cast<std::uint64_t>(half) < fed_) {
        const float* in = history_.data() + static_cast<std::size_t>(static_cast<std::uint64_t>(first) - historyStart_) * kAudioChannels;
        for (int i = 0; i < width; ++i) {
          left += in[2 * i] * row[i];
          right += in[2 * i + 1] * row[i];
        }
      } else {
        // Near either end: the frames outside the sound are silence.
        for (int i = 0; i < width; ++i) {
          const std::int64_t j = first + i;
          const float l = j < 0 ? 0.0f : Input(static_cast<std::uint64_t>(j), 0);
          const float r = j < 0 ? 0.0f : Input(static_cast<std::uint64_t>(j), 1);
          left += l * row[i];
          right += r * row[i];
        }
      }
      out[2 * made] = left;
      out[2 * made + 1] = right;
      ++made;
      ++next_;
    }
  }
  // Drop the input no later output frame reads.
  std::uint64_t keepFrom = next_;
  if (!passThrough_) {
    const std::uint64_t center = next_ * down_ / up_;
    const auto back = static_cast<std::uint64_t>(table_->half - 1);
    keepFrom = center > back ? center - back : 0;
  }
  keepFrom = std::clamp(keepFrom, historyStart_, fed_);
  if (keepFrom > historyStart_) {
    history_.erase(history_.begin(),
                   history_.begin() + static_cast<std::ptrdiff_t>((keepFrom - historyStart_) * kAudioChannels));
    historyStart_ = keepFrom;
  }
  return made;
}

}  // namespace engine
