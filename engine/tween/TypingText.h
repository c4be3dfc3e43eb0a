#pragma once
// A UTF-8 text split into what a reader sees appear one at a time: single
// characters, and (with rich text) the tags around them, which are never
// cut. Prefix(n) is the text with its first n characters shown and every tag
// still open at that point closed, so the partial text is always
// well-formed rich text.
//
// The tags are read exactly as the canvas text renderer reads them, so the
// typed text shows what the finished text will: <b>, <i>, <size=N> (N > 0)
// and <color=C> (C "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour
// name), names in any case, values optionally quoted. An end tag counts
// only when it closes the innermost open tag; an open tag never closed lasts
// to the end. Anything else is ordinary text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypingText {
 public:
  TypingText() = default;
  TypingText(std::string text, bool richText) { Reset(std::move(text), richText); }
  void Reset(std::string text, bool richText);

  const std::string& Text() const { return text_; }
  // Characters a reader sees (tags excluded).
  std::size_t VisibleCount() const { return visible_; }

  // Appends the text with only its first `count` characters shown.
  void AppendPrefix(std::size_t count, std::string& out) const;
  // Appends what follows the first `count` characters, re-opening the tags
  // open at that point, so it is well-formed on its own.
  void AppendSuffix(std::size_t count, std::string& out) const;

 private:
  enum class Kind : std::uint8_t { Char, Open, Close };
  enum class Tag : std::uint8_t { None, Bold, Italic, Color, Size };
  struct Unit {
    std::uint32_t begin, length;
    Kind kind;
    Tag tag;
  };
  std::string_view Slice(const Unit& u) const { return std::string_view(text_).substr(u.begin, u.length); }
  static std::string_view CloseTag(Tag tag);

  std::string text_;
  std::vector<Unit> units_;
  std::size_t visible_ = 0;
  // Scratch for the open-tag stack; kept so rebuilding the text each
  // time a character appears does not allocate.
  mutable std::vector<std::uint32_t> open_;  // unit indices
};

}  // namespace engine
