/*
 * Parses a tab table held in one string and answers cell queries from memory. ParseString cuts the
 * text into lines and the lines into cells, indexes the header names by column and stores the data
 * lines as rows counted from 1. Named getters find their text through Cell and convert it;
 * GetInteger builds on GetFloat, and GetUInteger and GetBool build on GetInteger. An absent row,
 * column or cell reads as "" or 0 instead of failing, so rows may be shorter than the header.
 */
#include "src/core/tabs/KTabFile.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "src/core/Debuger.h"
#include "src/core/NumberText.h"

namespace avg {
namespace {

// A table number: blanks around it and a leading sign allowed.
template <typename T>
std::optional<T> TableNumber(std::string_view text) {
  return ParseNumber<T>(text, {.blanks = NumberSyntax::Blanks::AnyWhitespace, .plus = NumberSyntax::Plus::Sign});
}

}  // namespace

// Accepts \n, \r\n and a lone \r as line ends. Blank lines inside the text are kept, which keeps
// row numbers in step with the file, while a line end at the very end adds no extra line. The
// views point into `text`.
std::vector<std::string_view> KTabFile::Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(text.substr(start, i - start));
      // Steps over \r\n as one line end; counted singly it would put an empty line after each real
      // one.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A line with n separators gives n + 1 cells, empty ones included, so positions match the header.
// An empty line gives one empty cell.
std::vector<std::string_view> KTabFile::Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(KTabFileDef::Separators[0], start);
    if (at == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

std::unique_ptr<KTabFile> KTabFile::LoadFromString(std::string_view content) {
  auto file = std::make_unique<KTabFile>();
  file->ParseString(content);
  return file;
}

bool KTabFile::ParseReader(std::istream& reader) {
  const std::string content{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
  return ParseString(content);
}

bool KTabFile::ParseString(std::string_view content) {
  const std::vector<std::string_view> lines = Lines(content);
  Debuger::Assert(lines.size() >= 2, "A tab table needs its header line and its definition line, got {0} line(s)",
                  static_cast<int>(lines.size()));
  // Must come before filling: the emplace below does not overwrite, so rows of an earlier parse
  // would otherwise survive.
  Close();
  const std::vector<std::string_view> headers = Cells(lines[0]);
  const std::vector<std::string_view> defs = Cells(lines[1]);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    HeaderInfo info;
    info.ColumnIndex = static_cast<int>(i) + 1;
    info.HeaderName = std::string(headers[i]);
    if (i < defs.size()) info.HeaderDef = std::string(defs[i]);
    // When a header name repeats, the last column wins by name; the others stay reachable by
    // number, and ColCount includes them.
    ColIndex.insert_or_assign(info.HeaderName, std::move(info));
  }
  ColCount = static_cast<int>(headers.size());
  for (std::size_t l = 2; l < lines.size(); ++l) {
    std::vector<std::string> cells;
    for (std::string_view cell : Cells(lines[l])) cells.emplace_back(cell);
    // Line index 2 is the first data line and becomes row 1, right after the header and definition
    // lines.
    TabInfo.emplace(static_cast<int>(l) - 1, std::move(cells));
  }
  return true;
}

bool KTabFile::HasColumn(std::string_view columnName) const { return ColIndex.contains(std::string(columnName)); }

// The pointer leads into TabInfo and is valid only until the next Close or parse. Null covers an
// unknown column, an unknown row and a row too short for the column.
const std::string* KTabFile::Cell(int row, std::string_view columnName) const {
  auto column = ColIndex.find(std::string(columnName));
  if (column == ColIndex.end()) return nullptr;
  auto cells = TabInfo.find(row);
  if (cells == TabInfo.end()) return nullptr;
  const std::size_t index = static_cast<std::size_t>(column->second.ColumnIndex - 1);
  if (index >= cells->second.size()) return nullptr;
  return &cells->second[index];
}

std::string KTabFile::GetString(int row, std::string_view columnName) const {
  const std::string* cell = Cell(row, columnName);
  return cell ? *cell : std::string();
}

// Columns count from 1 here; 0 and negative numbers give "" before the subtraction can wrap to a
// huge index.
std::string KTabFile::GetString(int row, int columnIndex) const {
  auto cells = TabInfo.find(row);
  if (cells == TabInfo.end() || columnIndex < 1) return {};
  const std::size_t index = static_cast<std::size_t>(columnIndex - 1);
  return index < cells->second.size() ? cells->second[index] : std::string();
}

float KTabFile::GetFloat(int row, std::string_view columnName) const {
  const std::string* cell = Cell(row, columnName);
  return cell ? TableNumber<float>(*cell).value_or(0.0f) : 0.0f;
}

double KTabFile::GetDouble(int row, std::string_view columnName) const {
  const std::string* cell = Cell(row, columnName);
  return cell ? TableNumber<double>(*cell).value_or(0.0) : 0.0;
}

// Read as a float first, so "3.9" gives 3 and "-3.9" gives -3. Values beyond int's range are held
// at its limits, because casting them would be undefined: "3000000000" gives 2147483647.
int KTabFile::GetInteger(int row, std::string_view columnName) const {
  const float value = GetFloat(row, columnName);
  if (std::isnan(value)) return 0;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);  // truncates toward zero
}

std::uint32_t KTabFile::GetUInteger(int row, std::string_view columnName) const {
  const int value = GetInteger(row, columnName);
  // Negative cells become 0 rather than wrapping to a large unsigned number.
  return value < 0 ? 0u : static_cast<std::uint32_t>(value);
}

// Tests the truncated integer, so "1" and "-2" are true while "0.5" and an empty cell are false.
bool KTabFile::GetBool(int row, std::string_view columnName) const { return GetInteger(row, columnName) != 0; }

void KTabFile::Close() {
  ColIndex.clear();
  TabInfo.clear();
  ColCount = 0;
}

}  // namespace avg
