#pragma once
// Text through SDL_ttf: font metrics for layout and pictures of text runs.
// A run is rendered once per (text, font, size, style) in white with the
// glyph coverage in alpha, and cached; the painter tints it to any colour,
// so colour changes, outlines and shadows reuse the same picture. Pictures
// nobody asked for in a while are dropped by EndFrame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The one the drawing pass and the layout metrics share. What it holds
  // ends with the run: each runtime's end (Runtime::AtEndOfEveryRun,
  // registered in TextRenderer.cpp) calls Reset on it, so the next run opens
  // its own fonts, renders its own pictures and reports its own font
  // problems.
  static TextRenderer& Shared();

  // Back to a renderer that has drawn nothing: open fonts closed, pictures
  // dropped, the font set with SetDefaultFont forgotten, reports and counts
  // cleared. The system font found on the machine is kept (it is the
  // machine's, not a run's; only the search is saved).
  void Reset();

  // Used for texts without a font asset. Until set, the first of a few CJK
  // system fonts found on the machine (see docs/render.md) is used.
  void SetDefaultFont(std::shared_ptr<const Font> font);
  // Null when no font could be found at all (logged once).
  const Font* DefaultFont();

  // style: bit 1 bold, bit 2 italic. A null font means the default font.
  float Width(const Font* font, int size, unsigned style, std::string_view utf8);
  // Top of one line to the top of the next.
  float LineHeight(const Font* font, int size);
  // Height of a rendered run picture (ascent + descent).
  float Height(const Font* font, int size);
  float Ascent(const Font* font, int size);

  // The picture of one run of text (no line breaks), or null for empty text
  // or a font that cannot be opened (logged once per font).
  std::shared_ptr<Texture> Render(const Font* font, int size, unsigned style, std::string_view utf8);

  // Ages the picture cache; call once per frame.
  void EndFrame();
  std::size_t CachedPictures() const;
  std::uint64_t RenderCount() const;  // pictures made since creation or Reset

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
