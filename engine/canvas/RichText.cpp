/*
 * Turns text with colour, bold, italic and size tags into styled runs, plain text or a shortened
 * prefix. Walk() does the shared work: it asks ReadTag() about each '<', keeps a stack of open
 * tags and reports visible pieces and accepted tags to its callbacks. Whatever is not a valid,
 * properly nested tag stays visible as text. The UTF-8 helpers at the end step by code point and
 * treat each malformed byte as one character, so their loops always advance.
 */
#include "engine/canvas/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

enum class TagKind { Color, Bold, Italic, Size };

// The colour and size are filled in only for opening tags of the matching kind.
struct Tag {
  TagKind kind;
  bool close = false;
  Color color;
  int size = 0;
  std::size_t length = 0;  // bytes from '<' to '>' inclusive
};

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr NamedColor kColorNames[] = {
    {"aqua", {0, 1, 1, 1}},          {"black", {0, 0, 0, 1}},          {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"cyan", {0, 1, 1, 1}},     {"darkblue", {0, 0, 0.627f, 1}},
    {"fuchsia", {1, 0, 1, 1}},       {"green", {0, 0.502f, 0, 1}},     {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}}, {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},       {"maroon", {0.502f, 0, 0, 1}},    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},  {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},           {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}},         {"yellow", {1, 0.922f, 0.016f, 1}}, {"clear", {0, 0, 0, 0}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for negative char values, which UTF-8 bytes can
  // be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Unquote(std::string_view v) {
  // Strips only a matching pair; the size check keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Reads a tag starting at text[i] == '<'.
std::optional<Tag> ReadTag(std::string_view text, std::size_t i) {
  std::size_t end = text.find('>', i + 1);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(i + 1, end - i - 1);
  // Rejecting a body that contains '<' lets a stray one pass as text: in "a < b <b>" the first
  // fails and the walk goes on to find the real tag.
  if (body.empty() || body.size() > 64 || body.find('<') != std::string_view::npos) return std::nullopt;
  Tag tag;
  tag.length = end - i + 1;
  if (body[0] == '/') {
    tag.close = true;
    body.remove_prefix(1);
  }
  std::string_view name = body, value;
  bool hasValue = false;
  if (std::size_t eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = Unquote(body.substr(eq + 1));
    hasValue = true;
  }
  // A closing tag takes no value, so "</color=red>" is shown as text.
  if (tag.close && hasValue) return std::nullopt;
  if (IEquals(name, "b") && !hasValue) {
    tag.kind = TagKind::Bold;
  } else if (IEquals(name, "i") && !hasValue) {
    tag.kind = TagKind::Italic;
  } else if (IEquals(name, "color")) {
    tag.kind = TagKind::Color;
    if (!tag.close) {
      auto c = hasValue ? ParseColorText(value) : std::nullopt;
      if (!c) return std::nullopt;
      tag.color = *c;
    }
  } else if (IEquals(name, "size")) {
    tag.kind = TagKind::Size;
    if (!tag.close) {
      int n = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The whole value must be a positive number: "12px" stops at 'p' and is rejected, as are 0
      // and numbers too large for int.
      if (!hasValue || ec != std::errc() || p != value.data() + value.size() || n <= 0) return std::nullopt;
      tag.size = n;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

struct State {
  Color color;
  unsigned style;
  int size;
};

// Walks the markup: `onText(bytes)` for visible text, `onTag(tag, raw)`
// for each recognised tag (after the state has changed).
template <typename OnText, typename OnTag>
void Walk(std::string_view text, State base, OnText&& onText, OnTag&& onTag) {
  // Keeps the complete state from before the tag, so closing it restores the outer colour, style
  // and size without knowing what changed.
  struct Open {
    TagKind kind;
    State before;
  };
  std::vector<Open> stack;
  State cur = base;
  std::size_t plainStart = 0;
  std::size_t i = 0;
  // Must run before cur changes, because the pending text belongs to the state in force until now.
  auto flush = [&](std::size_t upTo) {
    if (upTo > plainStart) onText(text.substr(plainStart, upTo - plainStart), cur);
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    auto tag = ReadTag(text, i);
    // A closing tag counts only if it matches the innermost open one: in "<b><i>x</b>" the "</b>"
    // is shown as text. Moving on by a single byte lets a tag that starts later still be found.
    if (!tag || (tag->close && (stack.empty() || stack.back().kind != tag->kind))) {
      ++i;
      continue;
    }
    flush(i);
    if (tag->close) {
      cur = stack.back().before;
      stack.pop_back();
    } else {
      stack.push_back({tag->kind, cur});
      switch (tag->kind) {
        case TagKind::Color:
          // Multiplies by the base alpha, not the current one, so nested colours do not fade each
          // other: base 0.5 with a tag alpha of 0.5 gives 0.25 at any depth.
          cur.color = Color{tag->color.r, tag->color.g, tag->color.b, tag->color.a * base.color.a};
          break;
        case TagKind::Bold: cur.style |= kFontBold; break;
        case TagKind::Italic: cur.style |= kFontItalic; break;
        case TagKind::Size: cur.size = tag->size; break;
      }
    }
    onTag(*tag, text.substr(i, tag->length), stack.size());
    i += tag->length;
    plainStart = i;
  }
  // Emits the text after the last tag. Tags left open simply last to the end.
  flush(text.size());
}

}  // namespace

std::optional<Color> ParseColorText(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    std::string_view hex = v.substr(1);
    // Checked up front, so the lambdas below never compute with HexDigit()'s -1.
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    auto byte = [&](std::size_t at) { return static_cast<float>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.0f; };
    // Times 17 doubles the digit: 8 becomes 136, or 0x88, so "#F80" equals "#FF8800".
    auto nib = [&](std::size_t at) { return static_cast<float>(HexDigit(hex[at]) * 17) / 255.0f; };
    if (hex.size() == 6) return Color{byte(0), byte(2), byte(4), 1};
    if (hex.size() == 8) return Color{byte(0), byte(2), byte(4), byte(6)};
    if (hex.size() == 3) return Color{nib(0), nib(1), nib(2), 1};
    if (hex.size() == 4) return Color{nib(0), nib(1), nib(2), nib(3)};
    return std::nullopt;
  }
  for (const NamedColor& n : kColorNames)
    if (IEquals(v, n.name)) return n.color;
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, int baseSize) {
  std::vector<TextRun> runs;
  Walk(
      text, State{baseColor, 0, baseSize},
      [&](std::string_view piece, const State& s) {
        // Joins pieces whose state did not change, so "a<b></b>b" yields the single run "ab".
        if (!runs.empty() && runs.back().color == s.color && runs.back().style == s.style && runs.back().size == s.size) {
          runs.back().text.append(piece);
        } else {
          runs.push_back(TextRun{std::string(piece), s.color, s.style, s.size});
        }
      },
      [](const Tag&, std::string_view, std::size_t) {});
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walk(
      text, State{Color::White(), 0, 0}, [&](std::string_view piece, const State&) { out.append(piece); },
      [](const Tag&, std::string_view, std::size_t) {});
  return out;
}

// Counts code points, the same unit RichTextVisiblePrefix() takes.
std::size_t RichTextVisibleLength(std::string_view text) { return Utf8Length(StripRichText(text)); }

// Copies tags without counting them and stops after `visible` characters, then closes what is
// still open. Two characters of "a<b>bcd</b>e" give "a<b>b</b>".
std::string RichTextVisiblePrefix(std::string_view text, std::size_t visible) {
  std::string out;
  std::size_t shown = 0;
  bool full = visible == 0;
  // Mirrors Walk()'s stack until the prefix is full. Popping is valid because Walk() reports a
  // closing tag only when it matches the innermost open one.
  std::vector<TagKind> open;
  Walk(
      text, State{Color::White(), 0, 0},
      [&](std::string_view piece, const State&) {
        if (full) return;
        std::size_t i = 0;
        while (i < piece.size() && shown < visible) {
          std::size_t n = Utf8CharLength(piece, i);
          out.append(piece.substr(i, n));
          i += n;
          ++shown;
        }
        if (shown >= visible) full = true;
      },
      [&](const Tag& tag, std::string_view raw, std::size_t) {
        // Once full, later closing tags are skipped too, so `open` still lists exactly the tags
        // the output has to close.
        if (full) return;
        out.append(raw);
        if (tag.close) {
          open.pop_back();
        } else {
          open.push_back(tag.kind);
        }
      });
  // Innermost first, since Walk() accepts closing tags only in that order.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    switch (*it) {
      case TagKind::Color: out += "</color>"; break;
      case TagKind::Bold: out += "</b>"; break;
      case TagKind::Italic: out += "</i>"; break;
      case TagKind::Size: out += "</size>"; break;
    }
  }
  return out;
}

// ---------------------------------------------------------------- UTF-8

std::size_t Utf8CharLength(std::string_view s, std::size_t i) {
  // Zero is returned only at or past the end; elsewhere the result is at least 1.
  if (i >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xC3 >> 5 is 6, so 2 bytes. Stray continuation bytes fall
  // through to 1.
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text counts as single bytes.
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

char32_t Utf8Decode(std::string_view s, std::size_t i) {
  std::size_t n = Utf8CharLength(s, i);
  if (n == 0) return 0;
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x80 ? c : 0xFFFD;
  // The mask keeps the lead byte's payload: for C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) | 0x29
  // gives 0xE9.
  char32_t cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += Utf8CharLength(s, i)) ++n;
  return n;
}

void Utf8PopBack(std::string& s) {
  if (s.empty()) return;
  // Steps back over at most three continuation bytes to a possible lead byte. If the character
  // found there does not end exactly at the end of the string, only the last byte is removed.
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4) --i;
  if (Utf8CharLength(s, i) != s.size() - i) i = s.size() - 1;  // stray byte
  s.erase(i);
}

}  // namespace engine
