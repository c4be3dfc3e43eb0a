#include "engine/tween/TextTween.h"

#include <cmath>

namespace engine::detail {

TextTween::TextTween(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string text,
                     float duration, bool richText, bool fromCurrent)
    : TweenCore(duration),
      get_(std::move(get)),
      set_(std::move(set)),
      end_(std::move(text), richText),
      richText_(richText),
      fromCurrent_(fromCurrent) {}

void TextTween::Startup() {
  if (fromCurrent_ && get_) start_.Reset(get_(), richText_);
  // Closing tags added to a partial text never outgrow the texts themselves.
  buffer_.reserve(2 * (end_.Text().size() + start_.Text().size()) + 16);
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
  if (count == shown_) return;
  shown_ = count;
  buffer_.clear();
  if (count == kAllShown) {
    buffer_ = end_.Text();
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
