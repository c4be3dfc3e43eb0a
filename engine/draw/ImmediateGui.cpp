/*
 * Records immediate-mode widget calls as a list of draw commands, then replays that list onto a
 * painter. The recording calls pass through Touch first, which empties the list when the frame has
 * changed, and then append commands in screen pixels, already shifted by the innermost open scroll
 * view. Draw replays them in call order, so later calls land on top. The list, the stack of open
 * views and the frame mark are static state shared by all callers, so scroll views must be closed
 * in the frame that opened them.
 */
#include "engine/draw/ImmediateGui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

constexpr Color kBoxColor{0.2f, 0.2f, 0.2f, 0.85f};
constexpr Color kBoxPressedColor{0.35f, 0.35f, 0.35f, 0.9f};
constexpr int kButtonFontSize = 14;

std::uint64_t g_frame = 0;

// The open scroll views: the offset their content is drawn at.
struct OpenView {
  GuiRect view;
  Vec2 shift;
};
// Innermost last. Each shift already includes those of the views around it, so only the last one
// is ever applied.
std::vector<OpenView> g_views;

Vec2 Shift() { return g_views.empty() ? Vec2{0, 0} : g_views.back().shift; }

GuiRect Shifted(GuiRect r) {
  const Vec2 s = Shift();
  return {r.x + s.x, r.y + s.y, r.width, r.height};
}

// Exists only for its initialiser, which registers the reset before any run starts.
[[maybe_unused]] const bool kEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) { Gui::Reset(); });

}  // namespace

std::vector<Gui::Command>& Gui::commands() {
  static std::vector<Command> list;
  return list;
}

// The first call of a frame drops the frame before's commands.
void Gui::Touch() {
  const std::uint64_t frame = Time::FrameCount();
  if (frame == g_frame) return;
  g_frame = frame;
  commands().clear();
  // A view left open in the earlier frame would otherwise go on shifting this frame's widgets.
  g_views.clear();
}

void Gui::Reset() {
  commands().clear();
  g_views.clear();
  g_frame = 0;
}

// Only compares frame marks and clears nothing: old commands may still be in the list, but an
// empty one is handed out in their place.
const std::vector<Gui::Command>& Gui::CurrentFrame() {
  static const std::vector<Command> none;
  return g_frame == Time::FrameCount() ? commands() : none;
}

bool Gui::Button(GuiRect rect, std::string_view label) {
  Touch();
  const GuiRect at = Shifted(rect);
  const Vec2 mouse = Input::MousePosition();
  const bool over = at.Contains(mouse);
  const bool pressed = over && Input::GetMouseButtonUp(0);
  commands().push_back({Command::Kind::Box, at, over && Input::GetMouseButton(0) ? kBoxPressedColor : kBoxColor, 0, {}});
  TextRenderer& text = TextRenderer::Shared();
  const float width = text.Width(nullptr, kButtonFontSize, 0, label);
  const float height = text.Height(nullptr, kButtonFontSize);
  // Centring example: a box at x 10, 100 wide, with a 40 wide label puts the text at 10 + 60 / 2 =
  // 40. A label wider than the box sticks out equally on both sides.
  commands().push_back({Command::Kind::Text,
                        {at.x + (at.width - width) / 2, at.y + (at.height - height) / 2, width, height},
                        Color::White(),
                        kButtonFontSize,
                        std::string(label)});
  return pressed;
}

std::vector<std::string> Gui::WrapLines(TextRenderer& text, int fontSize, std::string_view utf8, float width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets empty text give one empty line, and "a\n" give "a" and an empty line.
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    const std::string_view paragraph = utf8.substr(start, end - start);
    if (width <= 0) {
      lines.emplace_back(paragraph);
    } else {
      std::string line;
      std::size_t pos = 0;
      while (pos < paragraph.size()) {
        std::size_t next = paragraph.find(' ', pos);
        if (next == std::string_view::npos) next = paragraph.size();
        const std::string_view word = paragraph.substr(pos, next - pos);
        std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
        // Words are added greedily until the next would overflow. The empty check keeps an
        // overwide first word from pushing out an empty line before it.
        if (!line.empty() && text.Width(nullptr, fontSize, 0, tried) > width) {
          lines.push_back(std::move(line));
          line = std::string(word);
        } else {
          line = std::move(tried);
        }
        pos = next + 1;
      }
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return lines;
}

float Gui::CalcHeight(const GuiStyle& style, std::string_view text, float width) {
  if (style.fontSize <= 0) return 0;
  TextRenderer& renderer = TextRenderer::Shared();
  const float w = style.fixedWidth > 0 ? style.fixedWidth : width;
  // Uses the same width choice and splitting as Label, so the line count matches what Label lays
  // out. A width of 0 turns wrapping off.
  const std::size_t lines = WrapLines(renderer, style.fontSize, text, style.wordWrap ? w : 0).size();
  return static_cast<float>(lines) * renderer.LineHeight(nullptr, style.fontSize);
}

void Gui::Label(GuiRect rect, std::string_view text, const GuiStyle& style) {
  Touch();
  if (style.fontSize <= 0 || text.empty()) return;
  TextRenderer& renderer = TextRenderer::Shared();
  const GuiRect at = Shifted(rect);
  const float width = style.fixedWidth > 0 ? style.fixedWidth : rect.width;
  const float lineHeight = renderer.LineHeight(nullptr, style.fontSize);
  float y = at.y;
  for (std::string& line : WrapLines(renderer, style.fontSize, text, style.wordWrap ? width : 0)) {
    // Empty lines record nothing but still take their height: "a\n\nb" at y 10 with 16 high lines
    // draws at 10 and 42.
    if (!line.empty())
      commands().push_back({Command::Kind::Text, {at.x, y, width, lineHeight}, style.color, style.fontSize, std::move(line)});
    y += lineHeight;
  }
}

// The scroll position is not kept here; the caller passes the returned value back in on the next
// frame.
Vec2 Gui::BeginScrollView(GuiRect view, Vec2 scroll, GuiRect content) {
  Touch();
  const GuiRect at = Shifted(view);
  if (at.Contains(Input::MousePosition())) {
    // The wheel scrolls by lines; a finger drags the content along.
    scroll.y -= Input::MouseScrollDelta().y * 40;
    // Qualified because the member function Touch hides the type's name here.
    for (const engine::Touch& t : Input::Touches()) scroll = scroll - t.deltaPosition;
  }
  // Content 500 high in a view 200 high scrolls from 0 to 300. Content smaller than the view gives
  // 0, which also keeps the clamp's bounds in order.
  const float maxX = std::max(0.0f, content.width - view.width);
  const float maxY = std::max(0.0f, content.height - view.height);
  scroll.x = std::clamp(scroll.x, 0.0f, maxX);
  scroll.y = std::clamp(scroll.y, 0.0f, maxY);
  commands().push_back({Command::Kind::PushClip, at, {}, 0, {}});
  g_views.push_back({at, {at.x + content.x - scroll.x, at.y + content.y - scroll.y}});
  return scroll;
}

void Gui::EndScrollView() {
  Touch();
  // An end without an open view records nothing, so pushes and pops stay paired.
  if (g_views.empty()) return;
  g_views.pop_back();
  commands().push_back({Command::Kind::PopClip, {}, {}, 0, {}});
}

void Gui::Draw(Painter& painter, TextRenderer& text) {
  const std::vector<Command>& list = CurrentFrame();
  if (list.empty()) return;
  const float sx = Screen::Width() > 0 ? static_cast<float>(painter.Width()) / static_cast<float>(Screen::Width()) : 1;
  const float sy = Screen::Height() > 0 ? static_cast<float>(painter.Height()) / static_cast<float>(Screen::Height()) : 1;
  auto corners = [&](const GuiRect& r, Vec2 out[4]) {
    out[0] = {r.x * sx, r.y * sy};
    out[1] = {(r.x + r.width) * sx, r.y * sy};
    out[2] = {(r.x + r.width) * sx, (r.y + r.height) * sy};
    out[3] = {r.x * sx, (r.y + r.height) * sy};
  };
  std::size_t clips = 0;
  for (const Command& c : list) {
    switch (c.kind) {
      case Command::Kind::Box: {
        Vec2 at[4];
        corners(c.rect, at);
        const Vertex2D v[4] = {{at[0], {0, 0}}, {at[1], {1, 0}}, {at[2], {1, 1}}, {at[3], {0, 1}}};
        painter.FillPolygon(nullptr, v, 4, c.color);
        break;
      }
      case Command::Kind::Text: {
        // Text is rendered at the target's size instead of being stretched: size 14 at a scale of
        // 1.5 becomes 21.
        const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(c.fontSize) * sy)));
        std::shared_ptr<Texture> picture = text.Render(nullptr, size, 0, c.text);
        if (!picture) break;
        // Dividing by the scale cancels the multiplication in corners, so the picture keeps its
        // own pixel size. The recorded width and height are not used for text.
        const GuiRect r{c.rect.x, c.rect.y, static_cast<float>(picture->Width()) / sx,
                        static_cast<float>(picture->Height()) / sy};
        Vec2 at[4];
        corners(r, at);
        const float uv[4] = {0, 0, 1, 1};
        painter.DrawQuad(picture.get(), at, uv, c.color);
        break;
      }
      case Command::Kind::PushClip:
        painter.PushClipRect(c.rect.x * sx, c.rect.y * sy, c.rect.width * sx, c.rect.height * sy);
        ++clips;
        break;
      case Command::Kind::PopClip:
        if (clips > 0) {
          painter.PopClip();
          --clips;
        }
        break;
    }
  }
  // Closes the clips of views never ended, so they don't cut off what the painter draws next.
  for (; clips > 0; --clips) painter.PopClip();
}

}  // namespace engine
