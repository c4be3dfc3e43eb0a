#include "engine/tween/TextTween.h"

#include <cmath>
#include <string_view>

namespace engine::detail {

namespace {

// Whole UTF-8 sequences: a lead byte and its continuation bytes.
std::vector<std::string> SplitCharacters(std::string_view set) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < set.size();) {
    std::size_t n = 1;
    while (i + n < set.size() && (static_cast<unsigned char>(set[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(set.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

TextTween::TextTween(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string text,
                     float duration, const TextOptions& options)
    : TweenCore(duration),
      get_(std::move(get)),
      set_(std::move(set)),
      end_(std::move(text), options.richText),
      richText_(options.richText),
      fromCurrent_(options.fromCurrent),
      scramble_(SplitCharacters(ScrambleCharacters(options.scramble, options.scrambleChars))),
      random_(options.scrambleSeed) {}

void TextTween::Startup() {
  if (fromCurrent_ && get_) start_.Reset(get_(), richText_);
  // Closing tags added to a partial text never outgrow the texts themselves.
  buffer_.reserve(2 * (end_.Text().size() + start_.Text().size()) + 4 * end_.VisibleCount() + 16);
}

void TextTween::Render(std::int64_t, double fraction, bool) {
  std::size_t count;
  if (fraction >= 1) {
    count = kAllShown;
  } else {
    float e = EvaluateEase(ease, static_cast<float>(fraction));
    e = e < 0 ? 0 : (e > 1 ? 1 : e);
    // The small bias keeps an exact quarter of 4 characters at 1, not 0.999.
    count = static_cast<std::size_t>(std::floor(e * static_cast<double>(end_.VisibleCount()) + 1e-6));
  }
  // Scrambled characters change every frame; plain typing only when one
  // more character shows.
  const bool scrambling = !scramble_.empty() && count != kAllShown && count < end_.VisibleCount();
  if (count == shown_ && !scrambling) return;
  shown_ = count;
  buffer_.clear();
  if (count == kAllShown) {
    buffer_ = end_.Text();
  } else if (scrambling) {
    end_.AppendPrefix(count, buffer_);
    for (std::size_t i = count, n = end_.VisibleCount(); i < n; ++i)
      buffer_ += scramble_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(scramble_.size())))];
  } else {
    end_.AppendPrefix(count, buffer_);
    start_.AppendSuffix(count, buffer_);
  }
  set_(buffer_);
}

void TextTween::Rewind() {
  shown_ = kNothingShown;
  TweenCore::Rewind();
}

}  // namespace engine::detail
