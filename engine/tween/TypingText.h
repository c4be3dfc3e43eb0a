#pragma once
// A UTF-8 text split into what a reader sees appear one at a time: single
// characters, and (with rich text) the tags around them, which are never
// cut. Prefix(n) is the text with its first n characters shown and every tag
// still open at that point closed, so the partial text is always
// well-formed rich text.
//
// Recognised tags: <b> <i> <size=..> <color=..> <material=..> and their
// closing forms, and <quad ...> which shows as one character. A tag without
// its partner is shown as plain text, as the text renderer shows it.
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
  struct Unit {
    std::uint32_t begin, length;
    std::uint32_t nameBegin, nameLength;  // tags only
    Kind kind;
  };
  std::string_view Slice(std::uint32_t begin, std::uint32_t length) const {
    return std::string_view(text_).substr(begin, length);
  }
  std::string_view Name(const Unit& u) const { return Slice(u.nameBegin, u.nameLength); }
  // Index of the unit just after the count-th visible character (all units for count 0: none).
  std::size_t UnitsThrough(std::size_t count) const;

  std::string text_;
  std::vector<Unit> units_;
  std::size_t visible_ = 0;
  // Scratch for the open-tag stack; kept so rebuilding the text each
  // time a character appears does not allocate.
  mutable std::vector<std::uint32_t> open_;
};

}  // namespace engine
