#pragma once
// Typing: the characters of a text appear one by one over the duration.
// Library-internal; see Tween::Text.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TypingText.h"

namespace engine::detail {

class TextTween final : public TweenCore {
 public:
  TextTween(std::function<std::string()> get, std::function<void(const std::string&)> set, std::string text,
            float duration, const TextOptions& options);

 protected:
  void Startup() override;
  void Render(std::int64_t loop, double fraction, bool fire) override;
  void Rewind() override;

 private:
  std::function<std::string()> get_;
  std::function<void(const std::string&)> set_;
  TypingText end_;
  TypingText start_;  // the text shown before, overwritten as typing goes on
  bool richText_;
  bool fromCurrent_;
  std::vector<std::string> scramble_;  // the set's characters, each whole UTF-8
  Random random_;
  std::string buffer_;  // reused, so typing allocates nothing per frame
  std::size_t shown_ = kNothingShown;
  static constexpr std::size_t kNothingShown = static_cast<std::size_t>(-1);
  static constexpr std::size_t kAllShown = static_cast<std::size_t>(-2);
};

}  // namespace engine::detail
