/*
 * Converts between command argument texts or Lua tables and the values commands work with:
 * dictionaries, numbers, colours and vectors. Splitting into key and value is left to
 * GameCommonFunc, and numbers are read through ParseFloat and ParseInt, which share one syntax.
 * Malformed numbers and colours come back as an empty optional, which hex2color alone turns into
 * an exception. The functions keep no state between calls.
 */
#include "src/story/runner/AVGUtils.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/lua/LuaValue.h"
#include "src/core/NumberText.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

AVGUtils::StringDict AVGUtils::str2dict(std::string_view text) { return GameCommonFunc::ConvertStr2StringDic(text); }

void AVGUtils::str2dict(std::string_view text, StringDict* sd, NumberDict* fd) {
  if (text.empty()) return;
  for (auto& [key, value] : GameCommonFunc::ConvertStr2StringDic(text)) {
    // Without `fd` no parse is tried, so numeric values also land in `sd` as text. With both
    // given, "x:1.5 name:A" puts 1.5 into `fd` and "A" into `sd`; with `sd` null the "A" is
    // dropped.
    std::optional<float> number = fd ? ParseFloat(value) : std::nullopt;
    if (number) {
      (*fd)[key] = *number;
    } else if (sd) {
      (*sd)[key] = std::move(value);
    }
  }
}

void AVGUtils::lua2dict(const engine::LuaTable& table, StringDict& sd) {
  auto entries = table.As<std::map<std::string, engine::LuaValue>>();
  // A table that does not convert leaves `sd` as it was.
  if (!entries) return;
  for (const auto& [key, value] : *entries) sd[key] = value.AsString();
}

namespace {

// Script arguments: blanks of any kind around a number, a '+' skipped.
constexpr NumberSyntax kArgumentSyntax{.blanks = NumberSyntax::Blanks::AnyWhitespace,
                                       .plus = NumberSyntax::Plus::Skipped};

// Both digits are checked first because from_chars would accept "1g" as 1 and stop. The caller
// guarantees that at + 1 is inside the text. "80" gives 128 / 255, about 0.502; on failure
// `channel` is untouched.
bool HexPair(std::string_view text, std::size_t at, float& channel) {
  if (!std::isxdigit(static_cast<unsigned char>(text[at])) || !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
    return false;
  int value = 0;
  std::from_chars(text.data() + at, text.data() + at + 2, value, 16);
  channel = static_cast<float>(value) / 255.0f;
  return true;
}

}  // namespace

std::optional<engine::Color> AVGUtils::tryHex2color(std::string_view hex, float alpha) {
  // The length test also keeps HexPair in range: the last pair starts at 5 of 7 characters, or at
  // 7 of 9.
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
  engine::Color c(0, 0, 0, alpha);
  if (!HexPair(hex, 1, c.r) || !HexPair(hex, 3, c.g) || !HexPair(hex, 5, c.b)) return std::nullopt;
  if (hex.size() == 9 && !HexPair(hex, 7, c.a)) return std::nullopt;
  return c;
}

engine::Color AVGUtils::hex2color(std::string_view hex, float alpha) {
  std::optional<engine::Color> c = tryHex2color(hex, alpha);
  if (!c) throw std::invalid_argument("color format error:" + std::string(hex));
  return *c;
}

std::string AVGUtils::color2hex(const engine::Color& c) {
  auto byte = [](float channel) {
    // The default rounding mode rounds halves to even.
    const float v = std::nearbyint(channel * 255.0f);
    // Clamped before the cast, since converting an out-of-range float to unsigned is undefined,
    // and so that each channel prints as two digits. 0.5 becomes 127.5, then 128, then "80".
    return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  // Exactly '#', eight digits and the terminating null.
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

namespace {

// Overwrites values[i] with the dictionary's value of the i-th name.
template <std::size_t N>
void FillFromDict(const AVGUtils::NumberDict& dict, std::string_view fields, float (&values)[N]) {
  std::size_t i = 0;
  std::size_t start = 0;
  while (i < N) {
    // Each single blank ends a name, so two in a row give an empty name that still uses up a
    // position. With fields "x y", defaults 1 and 2 and a dictionary holding only y = 3, the
    // result is 1, 3.
    const std::size_t blank = fields.find(' ', start);
    const std::string_view name = fields.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    if (auto it = dict.find(std::string(name)); it != dict.end()) values[i] = it->second;
    ++i;
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
}

}  // namespace

engine::Vec2 AVGUtils::getVec2FromDict(const NumberDict& dict, std::string_view fields, float d1, float d2) {
  float v[2] = {d1, d2};
  FillFromDict(dict, fields, v);
  return {v[0], v[1]};
}

engine::Vec3 AVGUtils::getVec3FromDict(const NumberDict& dict, std::string_view fields, float d1, float d2, float d3) {
  float v[3] = {d1, d2, d3};
  FillFromDict(dict, fields, v);
  return {v[0], v[1], v[2]};
}

std::string AVGUtils::NumberText(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating null, so the end comes from the returned pointer.
  return std::string(text, result.ptr);
}

std::optional<float> AVGUtils::ParseFloat(std::string_view text) { return ParseNumber<float>(text, kArgumentSyntax); }

std::optional<int> AVGUtils::ParseInt(std::string_view text) { return ParseNumber<int>(text, kArgumentSyntax); }

std::optional<int> AVGUtils::IntValue(const StringDict& dict, std::string_view key) {
  auto it = dict.find(std::string(key));
  return it == dict.end() ? std::nullopt : ParseInt(it->second);
}

}  // namespace avg
