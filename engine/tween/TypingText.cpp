/*
 * Splits a text once, in Reset, into units that mark byte ranges of text_, each one character or
 * one recognised tag. AppendPrefix and AppendSuffix walk those units up to a visible count,
 * tracking open tags in open_ so they can close or reopen them at the cut. Reset records an end
 * tag only if it matches the innermost open one, so both walks can pop without checking. Both
 * const methods write to open_, so calls on one object must not overlap.
 */
#include "engine/tween/TypingText.h"

#include <cctype>
#include <charconv>

#include "engine/canvas/RichText.h"

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Colour values are read by the text renderer's own parser, so typing and
// drawing agree on what is a tag.
bool IsColorText(std::string_view v) { return ParseColorText(v).has_value(); }

bool IsPositiveInt(std::string_view v) {
  int n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole value must be digits that fit an int: "12px" stops early, and an overflow sets ec.
  return ec == std::errc() && p == v.data() + v.size() && n > 0;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Bytes of the UTF-8 sequence at `i`; a broken sequence counts as one byte.
std::size_t CodePointLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xE2 >> 4 is 0xE, so three bytes. A stray
  // continuation byte matches no pattern and counts as one.
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

std::string_view TypingText::CloseTag(Tag tag) {
  switch (tag) {
    case Tag::Bold:
      return "</b>";
    case Tag::Italic:
      return "</i>";
    case Tag::Color:
      return "</color>";
    case Tag::Size:
      return "</size>";
    case Tag::None:
      break;
  }
  return "";
}

void TypingText::Reset(std::string text, bool richText) {
  text_ = std::move(text);
  units_.clear();
  visible_ = 0;
  open_.clear();
  // Views the member, not the moved-from parameter; units keep offsets into it rather than
  // pointers.
  const std::string_view s = text_;
  std::vector<Tag> stack;
  std::size_t opens = 0;

  // The tag at s[i] == '<' as the renderer reads it; Tag::None if it is text.
  auto readTag = [&](std::size_t i, std::size_t& length, bool& close) {
    const std::size_t end = s.find('>', i + 1);
    if (end == std::string_view::npos) return Tag::None;
    std::string_view body = s.substr(i + 1, end - i - 1);
    // In "a < b <b>" the first '<' reaches the only '>' with another '<' between, so it is text
    // and the real tag is still found later.
    if (body.empty() || body.size() > 64 || body.find('<') != std::string_view::npos) return Tag::None;
    length = end - i + 1;
    close = body[0] == '/';
    if (close) body.remove_prefix(1);
    std::string_view name = body, value;
    bool hasValue = false;
    if (const std::size_t eq = body.find('='); eq != std::string_view::npos) {
      name = body.substr(0, eq);
      value = Unquote(body.substr(eq + 1));
      hasValue = true;
    }
    if (close && hasValue) return Tag::None;
    if (EqualsNoCase(name, "b") && !hasValue) return Tag::Bold;
    if (EqualsNoCase(name, "i") && !hasValue) return Tag::Italic;
    if (EqualsNoCase(name, "color")) return close || (hasValue && IsColorText(value)) ? Tag::Color : Tag::None;
    if (EqualsNoCase(name, "size")) return close || (hasValue && IsPositiveInt(value)) ? Tag::Size : Tag::None;
    return Tag::None;
  };

  for (std::size_t i = 0; i < s.size();) {
    if (richText && s[i] == '<') {
      std::size_t length = 0;
      bool close = false;
      // In "<b><i>x</b>" the end tag does not match the open italic, so it falls through and is
      // typed as four visible characters.
      const Tag tag = readTag(i, length, close);
      // An end tag counts only when it closes the innermost open tag.
      if (tag != Tag::None && (!close || (!stack.empty() && stack.back() == tag))) {
        units_.push_back(
            {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(length), close ? Kind::Close : Kind::Open, tag});
        if (close) {
          stack.pop_back();
        } else {
          stack.push_back(tag);
          ++opens;
        }
        i += length;
        continue;
      }
    }
    const std::size_t n = CodePointLength(s, i);
    units_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n), Kind::Char, Tag::None});
    ++visible_;
    i += n;
  }
  // The number of open tags bounds the nesting depth, so the walks never grow this buffer.
  open_.reserve(opens);
}

void TypingText::AppendPrefix(std::size_t count, std::string& out) const {
  // The full text goes out verbatim, so a tag it never closes stays unclosed here.
  if (count >= visible_) {
    out += text_;
    return;
  }
  open_.clear();
  std::size_t shown = 0;
  for (std::uint32_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    // Stop before anything that comes after the last shown character.
    if (shown == count) break;
    out += Slice(u);
    if (u.kind == Kind::Char)
      ++shown;
    else if (u.kind == Kind::Open)
      open_.push_back(i);
    else
      open_.pop_back();  // always the innermost: see Reset
  }
  // Innermost first: "<b><i>ab" with count 1 gives "<b><i>a</i></b>".
  for (std::size_t k = open_.size(); k-- > 0;) out += CloseTag(units_[open_[k]].tag);
}

void TypingText::AppendSuffix(std::size_t count, std::string& out) const {
  if (count >= visible_) return;
  open_.clear();
  std::size_t shown = 0;
  std::uint32_t i = 0;
  // Stops right after the last counted character, leaving tags that follow it to the remainder.
  // For "<b>ab</b>" with count 1, the result is "<b>" plus "b</b>".
  for (; i < units_.size() && shown < count; ++i) {
    const Unit& u = units_[i];
    if (u.kind == Kind::Char)
      ++shown;
    else if (u.kind == Kind::Open)
      open_.push_back(i);
    else
      open_.pop_back();
  }
  // Outermost first, copied from the source so that colour and size values survive.
  for (std::uint32_t k : open_) out += Slice(units_[k]);
  if (i < units_.size()) out.append(text_, units_[i].begin, std::string::npos);
}

}  // namespace engine
