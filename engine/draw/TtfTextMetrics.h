#pragma once
// Text layout metrics from the real fonts (SDL_ttf through TextRenderer), so
// canvas text wraps where the drawn glyphs actually end.
#include "engine/canvas/TextMetrics.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class TtfTextMetrics : public TextMetrics {
 public:
  explicit TtfTextMetrics(TextRenderer& text = TextRenderer::Shared()) : text_(text) {}
  float Width(const Font* font, int size, unsigned style, std::string_view utf8) const override {
    return text_.Width(font, size, style, utf8);
  }
  float LineHeight(const Font* font, int size) const override { return text_.LineHeight(font, size); }

 private:
  TextRenderer& text_;
};

}  // namespace engine
