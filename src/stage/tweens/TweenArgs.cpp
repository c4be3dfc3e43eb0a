/*
 * Turns a text of name:value tokens separated by blanks into typed tween settings, and writes
 * those settings back as text. The constructor splits the text, TweenParamFromKey finds the
 * parameter for each name, and SetTweenArg parses the value into the matching field. A token that
 * fails is logged, counted in m_skipped and passed over, so the rest of the text still applies.
 * ToText goes the other way through the ConvertTweenArgToStr overloads, using the same name table
 * and number forms that the reading side accepts.
 */
#include "src/stage/tweens/TweenArgs.h"

#include <array>
#include <charconv>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/ui/GameCommonFunc.h"

namespace avg {

namespace {

// The position is the enum value, and TweenParamFromKey also accepts it as a written number, so
// the order must follow the enum.
constexpr std::array<std::string_view, kTweenParamCount> kParamNames = {
    "Time",     "Name",      "RoleName", "X",         "Y",           "OffX",        "OffY",
    "scale",    "Layer",     "Rotate",   "Alpha",     "ColorStr",    "SlideDir",    "FuncName",
    "ImageType", "Imme",     "Ease",     "Width",     "Height",      "Seed",        "SeedList",
    "IsAdjustLayer", "CamArgsPosX", "CamArgsPosY", "CamArgsSize", "DelayTime"};

// Values are decimal numbers with blanks around them and an optional sign;
// a fraction must be finite.
constexpr NumberSyntax kValueSyntax{.blanks = NumberSyntax::Blanks::SpacesAndTabs,
                                    .plus = NumberSyntax::Plus::Skipped,
                                    .finiteOnly = true};

// A whole float written without exponent or fraction.
std::string WholeText(float value) {
  char text[64];
  // Width and Height are read back as whole numbers, but the shortest form of 10000000 is "1e+07".
  // The fixed form writes all the digits, at most 39 and a sign for a whole float, so the buffer
  // is large enough.
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

// "True" or "False" in any case, blanks allowed around it.
std::optional<bool> ReadBool(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  auto is = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (is("true")) return true;
  if (is("false")) return false;
  return std::nullopt;
}

// Gives the shortest text that reads back as the same float, such as 0.1 for 0.1f; large or tiny
// values may come out with an exponent.
std::string NumberText(float value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

std::string_view TweenParamName(ENUM_TWEEN_PARAMNAME name) {
  const auto i = static_cast<std::int32_t>(name);
  return i >= 0 && i < kTweenParamCount ? kParamNames[static_cast<std::size_t>(i)] : std::string_view();
}

std::optional<ENUM_TWEEN_PARAMNAME> TweenParamFromKey(std::string_view key) {
  // Names match exactly, letter case included ("scale", not "Scale"). A key that is no name may be
  // the parameter's number, so "3:200" means the same as "X:200".
  for (int i = 0; i < kTweenParamCount; ++i)
    if (key == kParamNames[static_cast<std::size_t>(i)]) return static_cast<ENUM_TWEEN_PARAMNAME>(i);
  if (auto number = ParseNumber<std::int32_t>(key, kValueSyntax); number && *number >= 0 && *number < kTweenParamCount)
    return static_cast<ENUM_TWEEN_PARAMNAME>(*number);
  return std::nullopt;
}

TweenArgs::TweenArgs(std::string_view text) {
  std::size_t start = 0;
  // The last token has no blank after it: end becomes the text's size, start goes one past it and
  // the loop stops. An empty text makes one pass with an empty token.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(start, end - start);
    start = end + 1;
    if (token.empty()) continue;  // two blanks in a row
    const std::size_t colon = token.find(':');
    // More than one colon is refused too, so no value can hold one.
    if (colon == std::string_view::npos || token.find(':', colon + 1) != std::string_view::npos) {
      Log::Plain::Warning(engine::Format("TweenArgs: \"{0}\" is not one name and one value; skipped ({1})", token, text));
      ++m_skipped;
      continue;
    }
    const std::string_view key = token.substr(0, colon);
    const std::string_view value = token.substr(colon + 1);
    const std::optional<ENUM_TWEEN_PARAMNAME> name = TweenParamFromKey(key);
    if (!name) {
      Log::Plain::Warning(engine::Format("TweenArgs: unknown parameter \"{0}\"; skipped ({1})", key, text));
      ++m_skipped;
      continue;
    }
    // A repeated name is not an error: the later value replaces the earlier one.
    if (!SetTweenArg(*name, value)) ++m_skipped;
  }
}

// The parameter decides how the value is parsed. A number or flag is stored only once it has
// parsed, so a refused value leaves its field as it was, and false tells the constructor to count
// it.
bool TweenArgs::SetTweenArg(ENUM_TWEEN_PARAMNAME name, std::string_view value) {
  using P = ENUM_TWEEN_PARAMNAME;
  // Returns false so that the readers below can hand it straight on as their own result.
  auto bad = [&](std::string_view kind) {
    Log::Plain::Error(engine::Format("TweenArgs: {0} needs {1}, not \"{2}\"; the value is skipped", TweenParamName(name),
                                     kind, value));
    return false;
  };
  auto number = [&](float& field) {
    auto v = ParseNumber<float>(value, kValueSyntax);
    if (!v) return bad("a number");
    field = *v;
    return true;
  };
  auto integer = [&](std::int32_t& field) {
    auto v = ParseNumber<std::int32_t>(value, kValueSyntax);
    if (!v) return bad("a whole number");
    field = *v;
    return true;
  };
  // Sizes are kept as floats, so any whole number that fits 64 bits is taken.
  auto integerAsFloat = [&](float& field) {
    auto v = ParseNumber<std::int64_t>(value, kValueSyntax);
    if (!v) return bad("a whole number");
    // A float holds every whole number exactly only up to 16777216, so larger sizes may be
    // rounded: 16777217 becomes 16777216.
    field = static_cast<float>(*v);
    return true;
  };
  auto boolean = [&](bool& field) {
    auto v = ReadBool(value);
    if (!v) return bad("True or False");
    field = *v;
    return true;
  };
  auto text = [&](std::string& field) {
    field = std::string(value);
    return true;
  };
  switch (name) {
    case P::Time: return number(Time);
    case P::Name: return text(Name);
    case P::RoleName: return text(RoleName);
    case P::X: return number(x);
    case P::Y: return number(y);
    case P::OffX: return number(offx);
    case P::OffY: return number(offy);
    case P::scale: return number(scale);
    case P::Layer: return number(layer);
    case P::Rotate: return number(rotate);
    case P::Alpha: return number(alpha);
    case P::ColorStr: return text(colorstr);
    case P::SlideDir: tweendir = GameCommonFunc::getDirection(value); return true;
    case P::FuncName: return text(FuncName);
    case P::ImageType: return integer(ImageType);
    case P::Imme: return boolean(imme);
    case P::Ease: return integer(ease);
    case P::Width: return integerAsFloat(Width);
    case P::Height: return integerAsFloat(Height);
    case P::Seed: return integer(Seed);
    case P::SeedList: return text(SeedList);
    case P::IsAdjustLayer: return boolean(IsAdjustLayer);
    case P::CamArgsPosX: return text(CamArgsPosX);
    case P::CamArgsPosY: return text(CamArgsPosY);
    case P::CamArgsSize: return text(CamArgsSize);
    case P::DelayTime: return number(DelayTime);
  }
  return false;
}

// The value goes in unchanged; one with a blank or a colon in it would not read back as a single
// token.
std::string TweenArgs::ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, std::string_view value) {
  std::string out(TweenParamName(name));
  out += ':';
  out += value;
  return out;
}
std::string TweenArgs::ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, float value) {
  return ConvertTweenArgToStr(name, NumberText(value));
}
std::string TweenArgs::ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, int value) {
  return ConvertTweenArgToStr(name, std::to_string(value));
}
std::string TweenArgs::ConvertTweenArgToStr(ENUM_TWEEN_PARAMNAME name, bool value) {
  // The string_view wrapping matters: a plain literal is a pointer, which converts to bool in
  // preference to string_view, so this overload would call itself without end.
  return ConvertTweenArgToStr(name, value ? std::string_view("True") : std::string_view("False"));
}

namespace {

// The direction word of a value; "" for None (which reads back as None).
std::string_view DirectionWord(TweenDirection dir) {
  // Indexed by the number of the TweenDirection value, so the words must stand in that order,
  // starting at 0.
  constexpr std::string_view words[] = {"Up",      "Right",   "Down",    "Left", "InOutLR",
                                        "OutInLR", "InOutUD", "OutInUD", "Fade"};
  const int i = static_cast<int>(dir);
  // A direction outside the table is written as "None", so the SlideDir token always has a value.
  return i >= 0 && i < static_cast<int>(std::size(words)) ? words[i] : std::string_view("None");
}

}  // namespace

std::string TweenArgs::ToText() const {
  using P = ENUM_TWEEN_PARAMNAME;
  std::string out;
  auto add = [&out](std::string token) {
    if (!out.empty()) out += ' ';
    out += token;
  };
  // Empty texts are left out, while numbers and flags are always written.
  auto addText = [&](P name, const std::string& value) {
    if (!value.empty()) add(ConvertTweenArgToStr(name, value));
  };
  add(ConvertTweenArgToStr(P::Time, Time));
  addText(P::Name, Name);
  addText(P::RoleName, RoleName);
  add(ConvertTweenArgToStr(P::X, x));
  add(ConvertTweenArgToStr(P::Y, y));
  add(ConvertTweenArgToStr(P::OffX, offx));
  add(ConvertTweenArgToStr(P::OffY, offy));
  add(ConvertTweenArgToStr(P::scale, scale));
  add(ConvertTweenArgToStr(P::Layer, layer));
  add(ConvertTweenArgToStr(P::Rotate, rotate));
  add(ConvertTweenArgToStr(P::Alpha, alpha));
  addText(P::ColorStr, colorstr);
  add(ConvertTweenArgToStr(P::SlideDir, DirectionWord(tweendir)));
  addText(P::FuncName, FuncName);
  add(ConvertTweenArgToStr(P::ImageType, static_cast<int>(ImageType)));
  add(ConvertTweenArgToStr(P::Imme, imme));
  add(ConvertTweenArgToStr(P::Ease, static_cast<int>(ease)));
  add(ConvertTweenArgToStr(P::Width, WholeText(Width)));
  add(ConvertTweenArgToStr(P::Height, WholeText(Height)));
  add(ConvertTweenArgToStr(P::Seed, static_cast<int>(Seed)));
  addText(P::SeedList, SeedList);
  add(ConvertTweenArgToStr(P::IsAdjustLayer, IsAdjustLayer));
  addText(P::CamArgsPosX, CamArgsPosX);
  addText(P::CamArgsPosY, CamArgsPosY);
  addText(P::CamArgsSize, CamArgsSize);
  add(ConvertTweenArgToStr(P::DelayTime, DelayTime));
  return out;
}

// Floats are compared exactly, which suits values that went through ToText, as its number forms
// read back unchanged. The m_skipped count takes no part, so a text with bad tokens can equal one
// without.
bool TweenArgs::SameTextFields(const TweenArgs& o) const {
  return Time == o.Time && Name == o.Name && RoleName == o.RoleName && x == o.x && y == o.y && offx == o.offx &&
         offy == o.offy && scale == o.scale && layer == o.layer && rotate == o.rotate && alpha == o.alpha &&
         colorstr == o.colorstr && tweendir == o.tweendir && FuncName == o.FuncName && ImageType == o.ImageType &&
         imme == o.imme && ease == o.ease && Width == o.Width && Height == o.Height && Seed == o.Seed &&
         SeedList == o.SeedList && IsAdjustLayer == o.IsAdjustLayer && CamArgsPosX == o.CamArgsPosX &&
         CamArgsPosY == o.CamArgsPosY && CamArgsSize == o.CamArgsSize && DelayTime == o.DelayTime;
}

}  // namespace avg
