#pragma once
// Where a character state's eye frames sit in its face picture, in pixels of
// the face sheet, and its text form: the argument text the eye's frame-strip
// animator reads. The mouth layout (RoleMouthArgs.h) shares the reader.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "src/core/NumberText.h"

namespace avg {

namespace rolestrip {

// A float written in the general form with at most 7 significant digits and
// "." as the decimal point (1, 0.5, -320, 1234567, 1.234568e+07).
inline std::string NumberText(float value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // never "-0"
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  std::string out(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  // A C library under a comma locale would write "0,5": the stored form always has ".".
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

// The whole text must be a finite number (no blanks, no "nan" or "inf").
inline bool ReadFloat(std::string_view text, float& out) {
  return ParseNumberInto(text, out, {.plus = NumberSyntax::Plus::Skipped, .finiteOnly = true});
}

// The eight layout fields, in declaration order.
template <typename Strip>
float* Field(Strip& s, std::string_view key) {
  if (key == "startX") return &s.StartX;
  if (key == "startY") return &s.StartY;
  if (key == "fw") return &s.Width;
  if (key == "fh") return &s.Height;
  if (key == "x") return &s.PosX;
  if (key == "y") return &s.PosY;
  if (key == "edge") return &s.Edge;
  if (key == "marginx") return &s.MarginX;
  return nullptr;
}

// "startX:{0} startY:{1} fw:{2} fh:{3} x:{4} y:{5} frames:3 back:True edge:{8} marginx:{9}" followed by `tail`.
template <typename Strip>
std::string Text(const Strip& s, std::string_view tail) {
  std::string out;
  out.reserve(112 + tail.size());
  out += "startX:" + NumberText(s.StartX) + " startY:" + NumberText(s.StartY) + " fw:" + NumberText(s.Width) +
         " fh:" + NumberText(s.Height) + " x:" + NumberText(s.PosX) + " y:" + NumberText(s.PosY) +
         " frames:3 back:True edge:" + NumberText(s.Edge) + " marginx:" + NumberText(s.MarginX);
  out += tail;
  return out;
}

// Reads a strip text into `s`: blank-separated "key:value" tokens, tokens
// that are not one key and one value or whose key is not a layout field are
// skipped, a repeated key takes its later value. A layout value that is not
// a number fails the whole text: `s` is left as it was and `why` says which.
// An empty text changes nothing.
template <typename Strip>
bool Read(Strip& s, std::string_view text, std::string* why) {
  if (text.empty()) return true;
  Strip out{};
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t cut = text.find(' ', start);
    if (cut == std::string_view::npos) cut = text.size();
    const std::string_view token = text.substr(start, cut - start);
    start = cut + 1;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos || token.find(':', colon + 1) != std::string_view::npos) continue;
    float* field = Field(out, token.substr(0, colon));
    if (!field) continue;
    if (!ReadFloat(token.substr(colon + 1), *field)) {
      if (why) *why = "strip value \"" + std::string(token) + "\" is not a number";
      return false;
    }
  }
  s = out;
  return true;
}

}  // namespace rolestrip

struct RoleEyeArgs {
  float StartX = 0;
  float StartY = 0;
  float Height = 0;
  float Width = 0;
  float PosX = 0;
  float PosY = 0;
  float Edge = 0;
  float MarginX = 0;

  // Three frames played backwards, resting 1 to 5 seconds between blinks.
  std::string ToString() const { return rolestrip::Text(*this, " frame:-1 min:1 max:5"); }
  // See rolestrip::Read: the layout is unchanged when it returns false.
  bool StrToParam(std::string_view text, std::string* why = nullptr) { return rolestrip::Read(*this, text, why); }
  bool operator==(const RoleEyeArgs&) const = default;
};

}  // namespace avg
