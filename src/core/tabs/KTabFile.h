#pragma once
// One tab-separated table text: line 1 the column headers, line 2 one
// definition text per column (kept, not interpreted), every further line a
// data row, blank lines included. Lines end with LF, CR or CRLF; the last
// need not end. Cells are split at tabs with no quoting, so a cell holds no
// tab or line break. Columns are numbered from 1 in header order, rows from 1
// in file order (the third line is row 1). A row may be shorter or longer
// than the header: missing cells read as empty, surplus cells are never read.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/core/tabs/IKTabReadble.h"

namespace avg {

struct KTabFileDef {
  static constexpr char Separators[] = {'\t'};
};

class KTabFile : public IKTabReadble {
 public:
  struct HeaderInfo {
    int ColumnIndex = 0;  // 1-based
    std::string HeaderName;
    std::string HeaderDef;
  };

  KTabFile() = default;
  ~KTabFile() override = default;

  // A new table parsed from `content`; throws (after logging) when the text
  // lacks its two header lines.
  static std::unique_ptr<KTabFile> LoadFromString(std::string_view content);
  // Parses a table text; true when done. A text of fewer than two lines fails
  // the framework assertion (logged and thrown).
  bool ParseString(std::string_view content);
  bool ParseReader(std::istream& reader);

  bool HasColumn(std::string_view columnName) const override;
  // The cell of that column, "" when the table has no such column, the row
  // is not one of the table's or has no such cell.
  std::string GetString(int row, std::string_view columnName) const override;
  // The cell at the 1-based column index; "" for 0 or beyond the row's cells.
  std::string GetString(int row, int columnIndex) const override;
  // The cell as a single-precision number truncated toward zero; 0 when it
  // is empty or not a number (values beyond the range are clamped).
  int GetInteger(int row, std::string_view columnName) const override;
  // The same as unsigned; negative values give 0.
  std::uint32_t GetUInteger(int row, std::string_view columnName) const override;
  float GetFloat(int row, std::string_view columnName) const override;
  double GetDouble(int row, std::string_view columnName) const override;
  // GetInteger is not 0: the word "true" is no number and reads false.
  bool GetBool(int row, std::string_view columnName) const override;
  int GetHeight() const override { return static_cast<int>(TabInfo.size()); }
  int GetColumnCount() const override { return ColCount; }
  void Close() override;

  int ColCount = 0;
  std::unordered_map<std::string, HeaderInfo> ColIndex;
  std::unordered_map<int, std::vector<std::string>> TabInfo;

  // The lines of a text as a line reader gives them: LF, CR and CRLF end a
  // line, and a final line break starts no further line.
  static std::vector<std::string_view> Lines(std::string_view text);
  static std::vector<std::string_view> Cells(std::string_view line);

 private:
  const std::string* Cell(int row, std::string_view columnName) const;
};

}  // namespace avg
