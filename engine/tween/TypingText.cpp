#include "engine/tween/TypingText.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, 5> kPairedTags = {"b", "i", "size", "color", "material"};

bool IsPairedTag(std::string_view name) {
  for (auto t : kPairedTags)
    if (t == name) return true;
  return false;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Bytes of the UTF-8 sequence at `i`; a broken sequence counts as one byte.
std::size_t CodePointLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

void TypingText::Reset(std::string text, bool richText) {
  text_ = std::move(text);
  units_.clear();
  visible_ = 0;
  const std::string_view s = text_;

  // Pass 1: tags where they parse, code points elsewhere.
  std::vector<Unit> raw;
  for (std::size_t i = 0; i < s.size();) {
    if (richText && s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      const std::size_t lt = s.find('<', i + 1);
      if (close != std::string_view::npos && (lt == std::string_view::npos || lt > close)) {
        const std::string_view body = s.substr(i + 1, close - i - 1);
        const auto begin = static_cast<std::uint32_t>(i);
        const auto length = static_cast<std::uint32_t>(close + 1 - i);
        if (body.size() > 1 && body[0] == '/' && IsPairedTag(body.substr(1))) {
          raw.push_back({begin, length, begin + 2, static_cast<std::uint32_t>(body.size() - 1), Kind::Close});
          i = close + 1;
          continue;
        }
        std::size_t n = 0;
        while (n < body.size() && IsLetter(body[n])) ++n;
        const std::string_view name = body.substr(0, n);
        const bool plain = (name == "b" || name == "i") && n == body.size();
        const bool valued = IsPairedTag(name) && name != "b" && name != "i" && n + 1 < body.size() && body[n] == '=';
        const bool quad = name == "quad" && (n == body.size() || body[n] == ' ' || body[n] == '/');
        if (plain || valued) {
          raw.push_back({begin, length, begin + 1, static_cast<std::uint32_t>(n), Kind::Open});
          i = close + 1;
          continue;
        }
        if (quad) {  // an inline picture: one character
          raw.push_back({begin, length, 0, 0, Kind::Char});
          i = close + 1;
          continue;
        }
      }
    }
    const std::size_t n = CodePointLength(s, i);
    raw.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n), 0, 0, Kind::Char});
    i += n;
  }

  // Pass 2: pair the tags; a tag left without a partner is plain text.
  std::vector<bool> paired(raw.size(), false);
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].kind == Kind::Open) {
      stack.push_back(i);
    } else if (raw[i].kind == Kind::Close) {
      for (std::size_t k = stack.size(); k-- > 0;) {
        if (Name(raw[stack[k]]) == Name(raw[i])) {
          paired[stack[k]] = paired[i] = true;
          stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
    }
  }

  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i].kind == Kind::Char || paired[i]) {
      units_.push_back(raw[i]);
      continue;
    }
    for (std::size_t b = raw[i].begin, end = raw[i].begin + raw[i].length; b < end;) {
      const std::size_t n = CodePointLength(s, b);
      units_.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(n), 0, 0, Kind::Char});
      b += n;
    }
  }
  std::size_t opens = 0;
  for (const Unit& u : units_) {
    if (u.kind == Kind::Char) ++visible_;
    if (u.kind == Kind::Open) ++opens;
  }
  open_.clear();
  open_.reserve(opens);
}

void TypingText::AppendPrefix(std::size_t count, std::string& out) const {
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
    out += Slice(u.begin, u.length);
    if (u.kind == Kind::Char) {
      ++shown;
    } else if (u.kind == Kind::Open) {
      open_.push_back(i);
    } else {
      for (std::size_t k = open_.size(); k-- > 0;) {
        if (Name(units_[open_[k]]) == Name(u)) {
          open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
    }
  }
  for (std::size_t k = open_.size(); k-- > 0;) {
    out += "</";
    out += Name(units_[open_[k]]);
    out += '>';
  }
}

void TypingText::AppendSuffix(std::size_t count, std::string& out) const {
  if (count >= visible_) return;
  open_.clear();
  std::size_t shown = 0;
  std::uint32_t i = 0;
  for (; i < units_.size() && shown < count; ++i) {
    const Unit& u = units_[i];
    if (u.kind == Kind::Char) {
      ++shown;
    } else if (u.kind == Kind::Open) {
      open_.push_back(i);
    } else {
      for (std::size_t k = open_.size(); k-- > 0;) {
        if (Name(units_[open_[k]]) == Name(u)) {
          open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
          break;
        }
      }
    }
  }
  for (std::uint32_t k : open_) out += Slice(units_[k].begin, units_[k].length);
  if (i < units_.size()) out.append(text_, units_[i].begin, std::string::npos);
}

}  // namespace engine
