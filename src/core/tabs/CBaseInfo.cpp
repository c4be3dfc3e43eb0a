/*
 * Fills row objects from a parsed tab table. ReadFromTab asks the target to declare its fields,
 * picks those whose names match a column, and passes each to ReadField, which converts the cell
 * text by kind and writes it through the field's pointer. The picked positions are cached per
 * class in one shared map, so column matching happens once per class until the cache is cleared.
 * Ids are brought to one numeric spelling on the way in, and IntId later parses that text on
 * demand.
 */
#include "src/core/tabs/CBaseInfo.h"

#include <cmath>

#include "src/core/KTool.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/core/tabs/KTabFile.h"

namespace avg {
namespace {

#ifdef NDEBUG
// Silences the missing-column error in ReadFromTab; such columns are skipped in either build.
constexpr bool kDevelopmentBuild = false;
#else
constexpr bool kDevelopmentBuild = true;
#endif

// A function-local static, built on first call, so it exists even when a row is read during static
// initialisation.
std::unordered_map<std::type_index, std::vector<std::size_t>>& FieldCache() {
  static std::unordered_map<std::type_index, std::vector<std::size_t>> cache;
  return cache;
}

std::optional<int> IdNumber(std::string_view text) {
  return ParseNumber<int>(text, {.blanks = NumberSyntax::Blanks::AnyWhitespace, .plus = NumberSyntax::Plus::Sign});
}

// Turns the two characters backslash and n, as typed in a cell, into one real line break, so a
// four-character a\nb comes out three characters long.
std::string ReplaceEscapedLineBreaks(std::string text) {
  std::size_t at = 0;
  while ((at = text.find("\\n", at)) != std::string::npos) {
    text.replace(at, 2, "\n");
    ++at;
  }
  return text;
}

// Splits at any single character of `separators`: "1-2:3" with "-:" gives "1", "2", "3", and
// "1--3" gives "1", "", "3". Empty text gives one empty part, not none. The parts are views, so
// the text must outlive them.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find_first_of(separators, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// A part of a list of lists of ints: a single-precision number truncated,
// 0 when it is none.
int TruncatedPart(std::string_view part) {
  const std::optional<float> value =
      ParseNumber<float>(part, {.blanks = NumberSyntax::Blanks::AnyWhitespace, .plus = NumberSyntax::Plus::Sign,
                                .finiteOnly = true});
  // Converting a float outside int's range is undefined, so such values become 0 before the cast;
  // "2.9" passes and gives 2.
  if (!value || std::fabs(*value) >= 2147483520.0f) return 0;
  return static_cast<int>(*value);
}

void ReadField(const TabFields::Field& field, const KTabFile& tab, int row) {
  const std::string& column = field.name;
  switch (field.kind) {
    case TabFields::Kind::Int: *static_cast<int*>(field.target) = tab.GetInteger(row, column); break;
    case TabFields::Kind::Int64: *static_cast<std::int64_t*>(field.target) = tab.GetInteger(row, column); break;
    case TabFields::Kind::String: {
      std::string text = ReplaceEscapedLineBreaks(tab.GetString(row, column));
      // Only the Id column is normalised, so a cell "007" is kept as "7" and matches a lookup by
      // the number 7.
      if (column == "Id") text = CBaseInfo::NormaliseId(text);
      *static_cast<std::string*>(field.target) = std::move(text);
      break;
    }
    case TabFields::Kind::Float: *static_cast<float*>(field.target) = tab.GetFloat(row, column); break;
    case TabFields::Kind::Bool: *static_cast<bool*>(field.target) = tab.GetBool(row, column); break;
    case TabFields::Kind::Double: *static_cast<double*>(field.target) = tab.GetDouble(row, column); break;
    case TabFields::Kind::UInt: *static_cast<std::uint32_t*>(field.target) = tab.GetUInteger(row, column); break;
    case TabFields::Kind::Regex: {
      const std::string text = tab.GetString(row, column);
      auto& target = *static_cast<std::optional<std::regex>*>(field.target);
      if (text.empty()) {
        // An empty cell means no pattern, and this also drops one left by an earlier read of the
        // same row.
        target.reset();
      } else {
        target.emplace(text);  // a bad pattern throws std::regex_error
      }
      break;
    }
    case TabFields::Kind::StringList:
      *static_cast<std::vector<std::string>*>(field.target) = KTool::Split<std::string>(tab.GetString(row, column));
      break;
    case TabFields::Kind::IntList:
      *static_cast<std::vector<int>*>(field.target) = KTool::Split<int>(tab.GetString(row, column));
      break;
    case TabFields::Kind::StringListList: {
      const std::string text = tab.GetString(row, column);
      std::vector<std::vector<std::string>> out;
      // Without this test an empty cell would give one inner list holding one empty string, since
      // the splitter never returns nothing. "a-b|c" gives {a, b} and {c}.
      if (!text.empty())
        for (std::string_view piece : SplitKeepingEmpty(text, "|")) {
          std::vector<std::string>& inner = out.emplace_back();
          for (std::string_view part : SplitKeepingEmpty(piece, "-:")) inner.emplace_back(part);
        }
      *static_cast<std::vector<std::vector<std::string>>*>(field.target) = std::move(out);
      break;
    }
    case TabFields::Kind::IntListList: {
      const std::string text = tab.GetString(row, column);
      std::vector<std::vector<int>> out;
      if (!text.empty())
        for (std::string_view piece : SplitKeepingEmpty(text, "|")) {
          std::vector<int>& inner = out.emplace_back();
          for (std::string_view part : SplitKeepingEmpty(piece, "-:")) inner.push_back(TruncatedPart(part));
        }
      *static_cast<std::vector<std::vector<int>>*>(field.target) = std::move(out);
      break;
    }
    case TabFields::Kind::Unknown:
      Log::Warning("未知类型: {0}", column);
      if (field.reset) field.reset();
      break;
  }
}

}  // namespace

std::string CBaseInfo::ToString() const { return Type::ShortName(typeid(*this)) + "-" + Id; }

std::string CBaseInfo::NormaliseId(std::string_view id) {
  const std::optional<int> number = IdNumber(id);
  return number ? std::to_string(*number) : std::string(id);
}

// A failed parse is cached as 0 too, so the error is logged once rather than on each call.
int CBaseInfo::IntId() {
  if (!_CacheIntId) {
    const std::optional<int> number = IdNumber(Id);
    if (!number) Log::Error("錯誤解析Int Id - {0}", Type::ShortName(typeid(*this)));
    _CacheIntId = number.value_or(0);
  }
  return *_CacheIntId;
}

// `type` keys the field cache and must be the class of `target`, because the cached positions only
// fit that class's declaration order. Fields without a column keep the value they had.
void CBaseInfo::ReadFromTab(const Type& type, CBaseInfo& target, const KTabFile& tabFile, int row) {
  TabFields declared;
  // Declared anew for each row because the pointers lead into this particular object; the cache
  // therefore holds positions, not fields.
  target.DeclareFields(declared);
  const std::vector<TabFields::Field>& fields = declared.Fields();
  auto& cache = FieldCache();
  auto cached = cache.find(type.Index());
  if (cached == cache.end()) {
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Skipped before the column test, so these names never log a missing header.
      if (fields[i].name.starts_with('_')) continue;
      if (tabFile.HasColumn(fields[i].name)) {
        read.push_back(i);
      } else if (kDevelopmentBuild) {
        Log::Error("表{0} 找不到表头{1}", type.Name(), fields[i].name);
      }
    }
    cached = cache.emplace(type.Index(), std::move(read)).first;
  }
  for (std::size_t i : cached->second)
    if (i < fields.size()) ReadField(fields[i], tabFile, row);
}

const std::unordered_map<std::type_index, std::vector<std::size_t>>& CBaseInfo::CacheTypeFields() {
  return FieldCache();
}

void CBaseInfo::ClearTypeFieldCache() { FieldCache().clear(); }

}  // namespace avg
