#pragma once
// Rich-text markup: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>,
// <i> and <size=N>, each closed by its end tag and nestable. Recognised tags
// become run attributes and are never shown; anything else that looks like a
// tag (unknown names, an unmatched end tag, a bad colour) is ordinary text.
// An unclosed tag lasts to the end of the text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum FontStyleBits : unsigned { kFontBold = 1, kFontItalic = 2 };

struct TextRun {
  std::string text;  // UTF-8, tags removed
  Color color;
  unsigned style = 0;  // FontStyleBits
  int size = 0;        // the text's own size unless a <size> tag says otherwise
  bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of equal attributes. Runs start with `baseColor`
// and `baseSize`; adjacent runs with equal attributes are merged.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor = Color::White(), int baseSize = 0);

// The text with recognised tags removed.
std::string StripRichText(std::string_view text);
// Number of visible code points (tags not counted).
std::size_t RichTextVisibleLength(std::string_view text);
// The markup showing only the first `visible` code points, with every tag
// opened before the cut closed again, for typing effects.
std::string RichTextVisiblePrefix(std::string_view text, std::size_t visible);

// "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name (red, green, blue, white,
// black, yellow, cyan, magenta, grey/gray, orange, purple, clear).
std::optional<Color> ParseColorText(std::string_view text);

// UTF-8 helpers shared by text layout and text entry.
// Length in bytes of the code point starting at s[i] (1 for a stray byte).
std::size_t Utf8CharLength(std::string_view s, std::size_t i);
// Decodes the code point at s[i]; malformed bytes decode as U+FFFD.
char32_t Utf8Decode(std::string_view s, std::size_t i);
std::size_t Utf8Length(std::string_view s);
// Removes the last code point.
void Utf8PopBack(std::string& s);

}  // namespace engine
