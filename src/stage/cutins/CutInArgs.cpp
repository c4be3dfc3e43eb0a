/*
 * Converts a cut-in record to and from its stored text and reads the placement tokens inside it.
 * ToString and Parse must agree on the order and number of pieces, so a change to one needs the
 * same change in the other. StrToParam goes through Parse and replaces the record only on success.
 * CutInPlacement splits CamArgs with the same token walk for reading and for stripping offsets, so
 * both share one idea of what a key with a value is.
 */
#include "src/stage/cutins/CutInArgs.h"

#include <algorithm>
#include <array>

#include "engine/core/Format.h"
#include "src/core/NumberText.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/stage/RecordFields.h"
#include "src/story/ScriptGrid.h"

namespace avg {

namespace {

// A whole piece must be consumed; no blanks, no "nan" or "inf".
bool ReadFloat(std::string_view text, float& out) { return ParseNumberInto(text, out, {.finiteOnly = true}); }

// A placement value: a decimal integer with an optional sign.
bool ReadTokenInt(std::string_view text, std::int32_t& out) {
  return ParseNumberInto(text, out, {.plus = NumberSyntax::Plus::Skipped});
}

// Calls f(key, value, token) for every token that is one key and one value.
template <typename F>
void ForEachPair(std::string_view camArgs, F&& f) {
  // An empty text, a doubled blank or a trailing blank each yields an empty token, so callbacks
  // must accept one. "posx:1:2" has two colons and arrives with an empty key but its whole token:
  // Read ignores it, while WithoutOffsets keeps it.
  std::size_t start = 0;
  while (start <= camArgs.size()) {
    std::size_t end = camArgs.find(' ', start);
    if (end == std::string_view::npos) end = camArgs.size();
    const std::string_view token = camArgs.substr(start, end - start);
    const std::size_t colon = token.find(':');
    if (colon != std::string_view::npos && token.find(':', colon + 1) == std::string_view::npos)
      f(token.substr(0, colon), token.substr(colon + 1), token);
    else
      f(std::string_view(), std::string_view(), token);
    start = end + 1;
  }
}

}  // namespace

std::string CutInArgs::ToString() const {
  std::string out;
  out.reserve(48 + CutInName.size() + CutInPath.size() + GroupName.size() + CamArgs.size());
  auto put = [&out](std::string_view part) {
    out += part;
    out += Separator;
  };
  put(CutInName);
  put(CutInPath);
  put(BGActionArgs::NumberText(PosX));
  put(BGActionArgs::NumberText(PosY));
  put(BGActionArgs::NumberText(Alpha));
  put(std::to_string(Layer));
  put(GroupName);
  put(std::to_string(IndexInLayer));
  put(std::to_string(static_cast<std::int32_t>(ArgsType)));
  // The last piece gets no separator, so nine separators make ten pieces even when CamArgs is
  // empty, as in "a=b=0=0=1=2=g=-1=0=". Strings are not escaped, so callers must keep "=" out of
  // them.
  out += CamArgs;
  return out;
}

// Fills a local record and returns it only when each check has passed, so a refusal never exposes
// half-read values.
std::optional<CutInArgs> CutInArgs::Parse(std::string_view str, std::string* why) {
  if (str.empty()) {
    if (why) *why = "empty text";
    return std::nullopt;
  }
  std::array<std::string_view, FieldCount> parts;
  const std::size_t count = SplitRecordFields(str, Separator, parts);
  if (count < FieldCount) {
    if (why) *why = engine::Format("{0} of {1} pieces", count, static_cast<int>(FieldCount));
    return std::nullopt;
  }
  // A record never writes an eleventh piece; a text that has one is some
  // other record (a character's has 25), not a damaged cut-in to guess at.
  if (parts[FieldCount - 1].data() + parts[FieldCount - 1].size() != str.data() + str.size()) {
    const std::size_t pieces = 1 + static_cast<std::size_t>(std::count(str.begin(), str.end(), Separator));
    if (why) *why = engine::Format("{0} pieces; a cut-in record has {1}", pieces, static_cast<int>(FieldCount));
    return std::nullopt;
  }

  CutInArgs r;
  r.CutInName = std::string(parts[0]);
  r.CutInPath = std::string(parts[1]);
  const std::pair<const char*, float*> floats[] = {{"PosX", &r.PosX}, {"PosY", &r.PosY}, {"Alpha", &r.Alpha}};
  // The three floats sit side by side in the text, so index 2 + i picks the piece: i = 2 reads
  // parts[4], the alpha.
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    if (!ReadFloat(parts[2 + i], *floats[i].second)) {
      if (why) *why = engine::Format("{0} is not a number: \"{1}\"", floats[i].first, parts[2 + i]);
      return std::nullopt;
    }
  }
  if (!ParseNumberInto(parts[5], r.Layer)) {
    if (why) *why = engine::Format("Layer is not a 32-bit integer: \"{0}\"", parts[5]);
    return std::nullopt;
  }
  r.GroupName = std::string(parts[6]);
  // -1 is the one negative value accepted, because it asks for appending as the last child.
  if (!ParseNumberInto(parts[7], r.IndexInLayer) || r.IndexInLayer < -1) {
    if (why) *why = engine::Format("IndexInLayer is not -1 or a sibling index: \"{0}\"", parts[7]);
    return std::nullopt;
  }
  std::int32_t type = 0;
  if (!ParseNumberInto(parts[8], type) || (type != 0 && type != 1)) {
    if (why) *why = engine::Format("ArgsType is not 0 or 1: \"{0}\"", parts[8]);
    return std::nullopt;
  }
  r.ArgsType = static_cast<ENUM_CUTINARGS_TYPE>(type);
  r.CamArgs = std::string(parts[9]);
  return r;
}

bool CutInArgs::StrToParam(std::string_view str, std::string* why) {
  std::optional<CutInArgs> parsed = Parse(str, why);
  if (!parsed) return false;
  *this = std::move(*parsed);
  return true;
}

// Starts from scale 1 and zero offsets, so missing or unreadable tokens leave these defaults.
// "size:150 posx:72 posy:68" gives scale 1.5, x offset -128 and y offset 90.
CutInPlacement CutInPlacement::Read(std::string_view camArgs) {
  CutInPlacement p;
  ForEachPair(camArgs, [&p](std::string_view key, std::string_view value, std::string_view) {
    if (key.empty()) return;
    std::int32_t n = 0;
    if (key == "size") {
      if (value == "DEF_SIZE") p.Scale = 1;
      else if (ReadTokenInt(value, n)) p.Scale = n / 100.0f;
    } else if (key == "posx") {
      if (value == "POS_X") p.OffsetX = 0;
      else if (ReadTokenInt(value, n)) p.OffsetX = -ScriptGrid::CutInX(static_cast<float>(n));
    } else if (key == "posy") {
      if (value == "POS_Y") p.OffsetY = 0;
      else if (ReadTokenInt(value, n)) p.OffsetY = ScriptGrid::StageY(static_cast<float>(n));
    }
  });
  return p;
}

std::string CutInPlacement::WithoutOffsets(std::string_view camArgs) {
  std::string out;
  out.reserve(camArgs.size());
  ForEachPair(camArgs, [&out](std::string_view key, std::string_view, std::string_view token) {
    // Drops a "posx" or "posy" pair even when its value is not a number. "size:120 posx:9  posy:4"
    // becomes "size:120": the skipped empty token and the blank added only between kept tokens
    // leave no stray blanks.
    if (token.empty() || key == "posx" || key == "posy") return;
    if (!out.empty()) out += ' ';
    out += token;
  });
  return out;
}

}  // namespace avg
