#pragma once
// The immediate-mode overlay: components draw it from OnGUI, each frame
// anew, and the render system draws what the current frame asked for over
// everything else. Development aids use it (message lists, buttons); the
// game's own screens are canvases.
//
// Coordinates are screen pixels, origin at the top left, y down. Calls made
// in one frame replace those of the frame before; a frame without calls
// draws nothing. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Painter;
class TextRenderer;

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

struct GuiStyle {
  int fontSize = 14;
  bool wordWrap = false;
  float fixedWidth = 0;  // 0: the rect's width
  Color color = Color::White();
};

class Gui {
 public:
  // A box with its label centred; true in the frame a press released inside it.
  static bool Button(GuiRect rect, std::string_view label);
  // A label: one line, or wrapped at words to the style's width.
  static void Label(GuiRect rect, std::string_view text, const GuiStyle& style);
  // The height the label takes at `width` (wrapped when the style says so).
  static float CalcHeight(const GuiStyle& style, std::string_view text, float width);
  // What follows until EndScrollView draws inside `view`, shifted by the
  // scroll position, which the wheel and a drag inside the view move
  // within `content`. Gives the new scroll position.
  static Vec2 BeginScrollView(GuiRect view, Vec2 scroll, GuiRect content);
  static void EndScrollView();

  // ---- for the render system
  struct Command {
    enum class Kind { Box, Text, PushClip, PopClip } kind = Kind::Box;
    GuiRect rect;
    Color color;
    int fontSize = 0;
    std::string text;  // one line of text
  };
  // The commands of the current frame (empty when nothing drew this frame).
  static const std::vector<Command>& CurrentFrame();
  // Draws them onto the painter's frame, screen pixels mapped onto it.
  static void Draw(Painter& painter, TextRenderer& text);
  // Forgets every command (the run's end).
  static void Reset();

  // The lines a label shows: `text` split at line feeds, and at words when
  // wrapping to `width` (a word wider than the width stands alone).
  static std::vector<std::string> WrapLines(TextRenderer& text, int fontSize, std::string_view utf8, float width);

 private:
  static void Touch();
  static std::vector<Command>& commands();
};

}  // namespace engine
