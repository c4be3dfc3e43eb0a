/*
 * Turns a pattern with numbered holes, plus a list of typed values, into text. The scan copies
 * literal stretches in bulk, cuts each hole into index, width and style, and has the chosen value
 * append itself. Integers and floating-point values share one style switch, whose fallback for
 * doubles is also callable on its own. Bad patterns raise no error: whatever cannot be resolved is
 * copied through as written. Output is only ever appended, so text already in the caller's string
 * stays.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The largest double has 309 integer digits, so the buffer leaves room for about 200 decimals;
// snprintf cuts off anything longer.
std::string Fixed(double v, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string GroupThousands(const std::string& fixed) {
  size_t start = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
  size_t dot = fixed.find('.');
  size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
  std::string out = fixed.substr(0, start);
  size_t digits = intEnd - start;
  for (size_t i = 0; i < digits; ++i) {
    // Tests the digits still to come, so groups count from the right: "-1234567.50" has 7 digits,
    // gets commas at i = 1 and i = 4, and becomes "-1,234,567.50".
    if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
    out.push_back(fixed[start + i]);
  }
  out.append(fixed, intEnd, std::string::npos);
  return out;
}

}  // namespace

std::string ToText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Without this branch, %.7g would write 12345678 as "1.234568e+07".
  if (v == std::floor(v) && std::fabs(v) < 1e15) return Fixed(v, 0);
  char buf[64];
  // Seven significant digits hide the noise of a widened float: 0.1f gives "0.1".
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

void FormatArg::AppendTo(std::string& out, std::string_view style) const {
  char kind = style.empty() ? '\0' : style[0];
  // -1 means no digits were given, which differs from an explicit 0: "F" writes two decimals, "F0"
  // none.
  int precision = -1;
  if (style.size() > 1) precision = std::atoi(std::string(style.substr(1)).c_str());

  if (const auto* s = std::get_if<std::string>(&value_)) {
    out += *s;
    return;
  }
  if (const auto* b = std::get_if<bool>(&value_)) {
    out += *b ? "True" : "False";
    return;
  }
  double d = 0;
  bool integral = true;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  bool isUnsigned = false;
  if (const auto* pi = std::get_if<std::int64_t>(&value_)) {
    i = *pi;
    d = static_cast<double>(i);
  } else if (const auto* pu = std::get_if<std::uint64_t>(&value_)) {
    u = *pu;
    isUnsigned = true;
    d = static_cast<double>(u);
  } else {
    d = std::get<double>(value_);
    integral = false;
  }

  switch (kind) {
    case 'F': case 'f':
      out += Fixed(d, precision < 0 ? 2 : precision);
      return;
    case 'N': case 'n':
      out += GroupThousands(Fixed(d, precision < 0 ? 2 : precision));
      return;
    case 'D': case 'd': {
      std::string digits = integral ? (isUnsigned ? std::to_string(u) : std::to_string(i < 0 ? -i : i))
                                    : Fixed(std::fabs(d), 0);
      // The sign is kept apart so that zero padding counts digits only: -5 with "D3" gives "-005".
      bool negative = integral ? (!isUnsigned && i < 0) : d < 0;
      while (precision > 0 && static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
      if (negative) out.push_back('-');
      out += digits;
      return;
    }
    case 'X': case 'x': {
      char buf[32];
      // Signed values were widened to 64 bits, so -1 prints sixteen f digits whatever its first
      // type; doubles lose their fraction.
      unsigned long long bits = isUnsigned ? u : static_cast<unsigned long long>(integral ? i : static_cast<std::int64_t>(d));
      std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", precision < 0 ? 0 : precision, bits);
      out += buf;
      return;
    }
    default:
      // Integers skip the double here, so those beyond 2^53 keep every digit, unlike under F and
      // N.
      if (integral) {
        out += isUnsigned ? std::to_string(u) : std::to_string(i);
      } else {
        out += ToText(d);
      }
  }
}

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  FormatArgsTo(out, pattern, args);
  return out;
}

namespace {

// The hole's number as strtol reads the whole of it; -1 for an empty hole or
// one with anything after the number. Short holes are read from the stack.
long HoleIndex(std::string_view hole) {
  // strtol would read an empty string as 0, making "{}" mean the first argument.
  if (hole.empty()) return -1;
  char small[32];
  std::string large;
  const char* text = small;
  if (hole.size() < sizeof small) {
    std::memcpy(small, hole.data(), hole.size());
    small[hole.size()] = '\0';
  } else {
    large.assign(hole);
    text = large.c_str();
  }
  char* end = nullptr;
  const long index = std::strtol(text, &end, 10);
  return *end == '\0' ? index : -1;
}

}  // namespace

void FormatArgsTo(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
  out.reserve(out.size() + pattern.size() + 16 * args.size());
  for (size_t p = 0; p < pattern.size(); ++p) {
    // The text up to the next brace goes in at once.
    size_t brace = p;
    while (brace < pattern.size() && pattern[brace] != '{' && pattern[brace] != '}') ++brace;
    out.append(pattern.data() + p, brace - p);
    if (brace == pattern.size()) break;
    p = brace;
    const char c = pattern[p];
    if (c == '{') {
      if (p + 1 < pattern.size() && pattern[p + 1] == '{') {
        out.push_back('{');
        ++p;
        continue;
      }
      size_t close = pattern.find('}', p);
      if (close == std::string_view::npos) {
        out.append(pattern.substr(p));
        break;
      }
      std::string_view hole = pattern.substr(p + 1, close - p - 1);
      std::string_view style;
      // The style is cut off before the comma search, so a comma inside it is not taken for a
      // width. "{0,-6:F1}" yields style "F1", width -6, index 0.
      if (size_t colon = hole.find(':'); colon != std::string_view::npos) {
        style = hole.substr(colon + 1);
        hole = hole.substr(0, colon);
      }
      int width = 0;
      if (size_t comma = hole.find(','); comma != std::string_view::npos) {
        width = std::atoi(std::string(hole.substr(comma + 1)).c_str());
        hole = hole.substr(0, comma);
      }
      const long index = HoleIndex(hole);
      if (index < 0 || static_cast<size_t>(index) >= args.size()) {
        // An unknown hole stays as written, so a bad pattern is visible rather than lost.
        out.append(pattern.substr(p, close - p + 1));
      } else {
        if (width == 0) {
          args[static_cast<size_t>(index)].AppendTo(out, style);
        } else {
          std::string piece;
          args[static_cast<size_t>(index)].AppendTo(piece, style);
          // Width counts bytes, not characters. A positive one pads on the left, a negative one on
          // the right; longer pieces are never cut.
          size_t w = static_cast<size_t>(width < 0 ? -width : width);
          if (piece.size() < w && width > 0) out.append(w - piece.size(), ' ');
          out += piece;
          if (piece.size() < w && width < 0) out.append(w - piece.size(), ' ');
        }
      }
      // The loop's own increment then steps past the closing brace.
      p = close;
    } else if (c == '}' && p + 1 < pattern.size() && pattern[p + 1] == '}') {
      out.push_back('}');
      ++p;
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace engine
