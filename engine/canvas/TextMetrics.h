#pragma once
// Measuring text for layout. The renderer installs one that asks the real
// font; until then (and in headless tests) a fixed-advance estimate serves:
// half the font size for narrow characters, the full size for wide ones
// (CJK, kana, full-width forms), and a line height of 1.2 times the size.
//
// The installed metrics end with the run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in TextMetrics.cpp) puts the estimate
// back and bumps the version, so the next run measures with the estimate
// until its own renderer installs metrics.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Advance width of a UTF-8 string drawn in one piece; `font` may be null
  // (the built-in font), `style` is FontStyleBits.
  virtual float Width(const Font* font, int size, unsigned style, std::string_view utf8) const = 0;
  // Distance from one line's top to the next line's top.
  virtual float LineHeight(const Font* font, int size) const = 0;
};

class EstimatedTextMetrics : public TextMetrics {
 public:
  float Width(const Font* font, int size, unsigned style, std::string_view utf8) const override;
  float LineHeight(const Font* font, int size) const override;
  static bool IsWide(char32_t c);
};

// The metrics text layout uses now. Installing new metrics bumps the
// version, so cached layouts are made again.
const TextMetrics& CurrentTextMetrics();
void SetTextMetrics(std::shared_ptr<const TextMetrics> metrics);  // null: the estimate again
std::uint64_t TextMetricsVersion();

}  // namespace engine
