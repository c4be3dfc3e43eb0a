/*
 * Turns a background record into one line of text and back. ToString writes the fields in a fixed
 * order and Parse reads them by index, so a change of order in one must be made in the other and
 * in the name table. NumberText keeps the separator out of the numbers, without which a written
 * record would split into too many parts.
 */
#include "src/stage/pictures/BGActionArgs.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/core/Format.h"
#include "src/core/NumberText.h"
#include "src/stage/RecordFields.h"

namespace avg {

namespace {

constexpr std::array<std::string_view, BGActionArgs::FieldCount> kFieldNames = {
    "Path",    "ABName",  "Alpha", "PosX",   "PosY",      "Width",      "Height", "Size",
    "Layer",   "RotateX", "RotateY", "ImgID", "BGSeed", "RealWidth", "RealHeight", "Name"};

// A whole part must be consumed; no blanks, no "nan" or "inf".
bool ReadFloat(std::string_view text, float& out) { return ParseNumberInto(text, out, {.finiteOnly = true}); }

}  // namespace

// A value that is not finite is written as "0", because Parse would refuse "nan" or "inf" and with
// it the whole record.
std::string BGActionArgs::NumberText(float value) {
  if (!std::isfinite(value)) return "0";
  // The size limit is tested before the cast, since a float beyond the range of long long has no
  // defined result there. 540.0 becomes "540", while 0.5 goes on to the shortest form below.
  if (value == std::floor(value) && std::fabs(value) < 1e15f) {
    const long long whole = static_cast<long long>(value);
    return std::to_string(whole == 0 ? 0 : whole);  // no "-0"
  }
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string out(text, result.ptr);
  // "1e+24" would split at its "+": the exponent is written without its sign
  // when positive ("1e24"), which reads back the same.
  if (std::size_t plus = out.find("e+"); plus != std::string::npos) out.erase(plus + 1, 1);
  return out;
}

std::string BGActionArgs::ToString() const {
  std::string out;
  out.reserve(96 + Path.size() + ABName.size() + Name.size());
  auto put = [&out](std::string_view part, bool last = false) {
    out += part;
    if (!last) out += Separator;
  };
  put(Path);
  put(ABName);
  for (float v : {Alpha, PosX, PosY, Width, Height, Size, Layer, RotateX, RotateY}) put(NumberText(v));
  put(std::to_string(ImgID));
  put(std::to_string(BGSeed));
  put(NumberText(RealWidth));
  put(NumberText(RealHeight));
  put(Name, true);
  return out;
}

std::optional<BGActionArgs> BGActionArgs::Parse(std::string_view str, std::string* why) {
  std::array<std::string_view, FieldCount> parts;
  const std::size_t count = SplitRecordFields(str, Separator, parts);
  if (count < FieldCount) {
    if (why) *why = engine::Format("{0} of {1} parts", count, static_cast<int>(FieldCount));
    return std::nullopt;
  }

  BGActionArgs r;
  r.Path = std::string(parts[0]);
  r.ABName = std::string(parts[1]);
  float* floats[] = {&r.Alpha, &r.PosX, &r.PosY, &r.Width, &r.Height, &r.Size, &r.Layer, &r.RotateX, &r.RotateY};
  // The pointers follow the order of the name table from index 2 on: i = 3 reads parts[5] into
  // Width, and an error there names "Width".
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    if (!ReadFloat(parts[2 + i], *floats[i])) {
      if (why) *why = engine::Format("{0} is not a number: \"{1}\"", kFieldNames[2 + i], parts[2 + i]);
      return std::nullopt;
    }
  }
  if (!ParseNumberInto(parts[11], r.ImgID)) {
    if (why) *why = engine::Format("ImgID is not an unsigned 32-bit number: \"{0}\"", parts[11]);
    return std::nullopt;
  }
  if (!ParseNumberInto(parts[12], r.BGSeed)) {
    if (why) *why = engine::Format("BGSeed is not a 32-bit number: \"{0}\"", parts[12]);
    return std::nullopt;
  }
  if (!ReadFloat(parts[13], r.RealWidth) || !ReadFloat(parts[14], r.RealHeight)) {
    // The test above stops at the first failure, so reading the width again tells which of the two
    // was bad.
    const bool width = !ReadFloat(parts[13], r.RealWidth);
    if (why)
      *why = engine::Format("{0} is not a number: \"{1}\"", width ? "RealWidth" : "RealHeight",
                            width ? parts[13] : parts[14]);
    return std::nullopt;
  }
  // The last field runs to the next separator; what follows it is ignored.
  r.Name = std::string(parts[15]);
  return r;
}

// Parse fills a separate record, which is moved in only when complete, so a late bad field cannot
// leave old and new values mixed.
bool BGActionArgs::StrToParam(std::string_view str, std::string* why) {
  std::optional<BGActionArgs> parsed = Parse(str, why);
  if (!parsed) return false;
  *this = std::move(*parsed);
  return true;
}

}  // namespace avg
