#pragma once
// A UTF-8 text drawn in the object's rect: font, size, alignment, colour,
// line breaks ("\n" and "\r\n"), wrapping at the rect's width and rich-text
// colour tags. Layout() gives the lines and coloured runs to draw, placed in
// local coordinates (origin at the pivot, y up), so the renderer only draws.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/RichText.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {

// 0..8: upper, middle, lower rows; left, centre, right in each.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextLayoutRun {
  std::string text;
  Color color;  // the run's colour times the text's tint (not the groups' alpha)
  unsigned style = 0;
  int size = 0;
  float x = 0;  // left edge, local coordinates
  float width = 0;
};
struct TextLayoutLine {
  std::vector<TextLayoutRun> runs;
  float top = 0;  // top edge of the line, local coordinates (y up)
  float height = 0;
  float width = 0;
};
struct TextLayout {
  std::vector<TextLayoutLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines, before truncation
};

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Null: the built-in font.
  const std::shared_ptr<Font>& GetFont() const { return font_; }
  void SetFont(std::shared_ptr<Font> f);
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a);
  // By number 0..8; others are logged and ignored.
  void SetAlignment(int a);
  bool SupportRichText() const { return richText_; }
  void SetSupportRichText(bool on);
  HorizontalWrapMode HorizontalOverflow() const { return hWrap_; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode VerticalOverflow() const { return vWrap_; }
  void SetVerticalOverflow(VerticalWrapMode m);
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  unsigned FontStyle() const { return style_; }  // FontStyleBits
  void SetFontStyle(unsigned style);

  // The laid-out text for the current rect; made again only when the text,
  // a setting, the rect size or the metrics change.
  const TextLayout& Layout() const;
  // Size the text would need unwrapped (width) and wrapped at the rect's
  // width (height).
  float PreferredWidth() const;
  float PreferredHeight() const;

 private:
  void Dirty() { cacheValid_ = false; }

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  unsigned style_ = 0;

  mutable TextLayout cache_;
  mutable bool cacheValid_ = false;
  mutable Vec2 cacheSize_;
  mutable Color cacheColor_;
  mutable std::uint64_t cacheMetrics_ = 0;
};

// Lays out text in a box of the given size (local rect), for Text and for
// anything else that needs the same arithmetic (immediate-mode labels).
struct TextLayoutSettings {
  const Font* font = nullptr;
  int size = 14;
  unsigned style = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1;
  Color color = Color::White();
};
TextLayout LayoutText(std::string_view text, const Rect& box, const TextLayoutSettings& settings);

}  // namespace engine
