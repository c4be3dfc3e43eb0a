/*
 * Converts a character record to and from its stored text. Fields are known by position alone, so
 * the order of the put calls in ToString, the f[i] indices in Parse and the table kFieldNames must
 * agree, and reordering them would misread texts already saved. Parse fills a fresh record, and
 * StrToParam assigns it over the current one only after every check has passed.
 */
#include "src/stage/characters/RoleEmoArgs.h"

#include <array>

#include "engine/core/Format.h"
#include "src/core/NumberText.h"
#include "src/stage/RecordFields.h"

namespace avg {

namespace {

bool ReadInt(std::string_view text, std::int32_t& out) {
  return ParseNumberInto(text, out, {.plus = NumberSyntax::Plus::Skipped});
}

// Indexed by field position and used for the messages of fail: fail(7, ...) names "Layer".
constexpr std::array<std::string_view, RoleEmoArgs::FieldCount> kFieldNames = {
    "EyeArgs",    "MouthArgs",  "RoleName", "BodyPath",         "FacePath",         "PosX",    "PosY",
    "Layer",      "Alpha",      "BodyABName", "FaceABName",     "RoleVoiceName",    "IndexInLayer",
    "ArgsType",   "OffsetX",    "OffsetY",  "CamArgs",          "Size",             "CamPosX", "CamPosY",
    "CamPermanentPosX", "CamPermanentPosY", "red", "green", "blue"};

}  // namespace

// 0.5 gives 127.5 and is stored as 128; 1.2 gives 306 and is stored as 255. NaN and the
// out-of-range values are dealt with first because converting them to int directly would not be
// defined for NaN or for very large values.
int RoleEmoArgs::ColorByte(float component) {
  const float v = component * 255.0f;
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 255) return 255;  // a tint beyond white is stored as white
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(v));
}

// One more than the number of separators, so an empty text counts as one field.
std::size_t RoleEmoArgs::CountFields(std::string_view text) {
  std::size_t n = 1;
  for (char c : text)
    if (c == Separator) ++n;
  return n;
}

std::string RoleEmoArgs::ToString() const {
  using rolestrip::NumberText;
  std::string out;
  out.reserve(320 + RoleName.size() + BodyPath.size() + FacePath.size() + CamArgs.size() + BodyABName.size() +
              FaceABName.size() + RoleVoiceName.size());
  // The parts are joined without escaping, so no string field may contain the separator.
  auto put = [&out](std::string_view part) {
    out += part;
    out += Separator;
  };
  put(EyeArgs.ToString());
  put(MouthArgs.ToString());
  put(RoleName);
  put(BodyPath);
  put(FacePath);
  put(NumberText(PosX));
  put(NumberText(PosY));
  put(std::to_string(Layer));
  put(NumberText(Alpha));
  put(BodyABName);
  put(FaceABName);
  put(RoleVoiceName);
  put(std::to_string(IndexInLayer));
  put(std::to_string(static_cast<std::int32_t>(ArgsType)));
  put(NumberText(OffsetX));
  put(NumberText(OffsetY));
  put(CamArgs);
  put(NumberText(Size));
  put(NumberText(CamPosX));
  put(NumberText(CamPosY));
  put(NumberText(CamPermanentPosX));
  put(NumberText(CamPermanentPosY));
  put(std::to_string(ColorByte(CharaColor.r)));
  put(std::to_string(ColorByte(CharaColor.g)));
  // The last field is added without put: a trailing separator would make CountFields report 26
  // instead of 25.
  out += std::to_string(ColorByte(CharaColor.b));
  return out;
}

std::optional<RoleEmoArgs> RoleEmoArgs::Parse(std::string_view text, std::string* why) {
  // These are views into text, which must stay alive during the parse; the string fields are
  // copied out of them.
  std::array<std::string_view, FieldCount> f;
  const std::size_t count = SplitRecordFields(text, Separator, f);
  // Tested before any field is used, so every index below has a field behind it.
  if (count < FieldCount) {
    if (why) *why = engine::Format("{0} of {1} fields", count, static_cast<int>(FieldCount));
    return std::nullopt;
  }
  // Returns nullopt so that a check can fill in the reason and leave Parse in one return
  // statement.
  auto fail = [&](std::size_t i, std::string_view what) {
    if (why) *why = engine::Format("{0} is not {1}: \"{2}\"", kFieldNames[i], what, f[i]);
    return std::nullopt;
  };

  RoleEmoArgs r;
  std::string stripWhy;
  if (!r.EyeArgs.StrToParam(f[0], &stripWhy)) {
    if (why) *why = "EyeArgs: " + stripWhy;
    return std::nullopt;
  }
  if (!r.MouthArgs.StrToParam(f[1], &stripWhy)) {
    if (why) *why = "MouthArgs: " + stripWhy;
    return std::nullopt;
  }
  r.RoleName = std::string(f[2]);
  r.BodyPath = std::string(f[3]);
  r.FacePath = std::string(f[4]);
  struct FloatField {
    std::size_t index;
    float* to;
  };
  // Ties each number field's position to its member; the gaps in the numbering are string and
  // integer fields, read separately.
  const FloatField floats[] = {{5, &r.PosX},     {6, &r.PosY},     {8, &r.Alpha},          {14, &r.OffsetX},
                               {15, &r.OffsetY}, {17, &r.Size},    {18, &r.CamPosX},       {19, &r.CamPosY},
                               {20, &r.CamPermanentPosX}, {21, &r.CamPermanentPosY}};
  for (const FloatField& ff : floats)
    if (!rolestrip::ReadFloat(f[ff.index], *ff.to)) return fail(ff.index, "a number");
  if (!ReadInt(f[7], r.Layer)) return fail(7, "an integer");
  r.BodyABName = std::string(f[9]);
  r.FaceABName = std::string(f[10]);
  r.RoleVoiceName = std::string(f[11]);
  if (!ReadInt(f[12], r.IndexInLayer)) return fail(12, "an integer");
  std::int32_t type = 0;
  // Limited to the two enum values before the cast, so a stored 2 is refused instead of becoming
  // an unnamed type.
  if (!ReadInt(f[13], type) || (type != 0 && type != 1)) return fail(13, "0 or 1");
  r.ArgsType = static_cast<ENUM_ROLEARGS_TYPE>(type);
  r.CamArgs = std::string(f[16]);
  std::int32_t rgb[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (!ReadInt(f[22 + i], rgb[i])) return fail(22 + i, "an integer");
  // The way back from ColorByte: a stored 128 reads as about 0.502 and is written as 128 again.
  r.CharaColor = engine::Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
  return r;
}

// True does not prove that something was read: an empty text also returns it, with why untouched.
bool RoleEmoArgs::StrToParam(std::string_view text, std::string* why) {
  if (text.empty()) return true;
  std::optional<RoleEmoArgs> parsed = Parse(text, why);
  if (!parsed) return false;
  *this = std::move(*parsed);
  return true;
}

}  // namespace avg
