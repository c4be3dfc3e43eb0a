// libFuzzer entry: a tab table text as the framework's table store reads it.
// A text without its two header lines fails the parser's assertion (thrown,
// nothing kept); anything else parses, every getter answers for every row
// and column, and filling a row class never fails but on a bad pattern or
// an int list piece that is no integer.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "src/core/Debuger.h"
#include "src/core/tabs/KGameSettings.h"
#include "src/core/tabs/KTabFile.h"

namespace {

class FuzzRow : public avg::TabRow<FuzzRow> {
 public:
  int Int = 0;
  float Float = 0;
  std::uint32_t UInt = 0;
  std::vector<std::string> List;
  std::vector<std::vector<int>> Ranges;
  std::vector<std::vector<std::string>> Pairs;
  void DeclareFields(avg::TabFields& f) override {
    CBaseInfo::DeclareFields(f);
    f.Add("Int", &Int);
    f.Add("Float", &Float);
    f.Add("UInt", &UInt);
    f.Add("List", &List);
    f.Add("Ranges", &Ranges);
    f.Add("Pairs", &Pairs);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  std::unique_ptr<avg::KTabFile> tab;
  try {
    tab = avg::KTabFile::LoadFromString(text);
  } catch (const avg::AssertFailed&) {
    if (avg::KTabFile::Lines(text).size() >= 2) std::abort();
    return 0;
  }
  if (avg::KTabFile::Lines(text).size() < 2) std::abort();
  if (tab->GetHeight() != static_cast<int>(avg::KTabFile::Lines(text).size()) - 2) std::abort();
  for (int row = 0; row <= tab->GetHeight() + 1; ++row) {
    for (const auto& [name, info] : tab->ColIndex) {
      (void)tab->GetString(row, std::string_view(name));
      (void)tab->GetInteger(row, name);
      (void)tab->GetUInteger(row, name);
      (void)tab->GetFloat(row, name);
      (void)tab->GetDouble(row, name);
      (void)tab->GetBool(row, name);
      if (info.ColumnIndex < 1 || info.ColumnIndex > tab->GetColumnCount()) std::abort();
    }
    for (int col = 0; col <= tab->GetColumnCount() + 1; ++col) (void)tab->GetString(row, col);
  }
  // The store: the field list is rebuilt for each input.
  avg::KGameSettings::Reset();
  try {
    avg::KGameSettings::Instance().LoadTab<FuzzRow>({std::string(text)});
    auto rows = avg::KGameSettings::Instance().GetInfos<FuzzRow>();
    if (!rows) std::abort();
    for (FuzzRow* row : *rows) (void)avg::KGameSettings::Instance().GetInfo<FuzzRow>(row->Id, false);
  } catch (const std::invalid_argument&) {
    // an int list piece that is no integer
  }
  avg::KGameSettings::Reset();
  return 0;
}
