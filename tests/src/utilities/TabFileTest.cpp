/*
 * Checks KTabFile on short texts: how they split into lines, how the header and definition lines
 * become columns, and how cells convert to numbers. Rows and columns are numbered from 1, with the
 * two header lines left out. Reading outside the table gives an empty text or zero, while a text
 * without both header lines fails an assertion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/Debuger.h"
#include "src/core/tabs/KTabFile.h"

namespace avg {
namespace {

TEST(KTabFileTest, LinesEndWithLfCrOrBoth) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another, so a trailing one adds nothing. In
  // "a\r\r\nb" the first CR ends "a" and the CR LF pair ends an empty line, which gives three
  // lines.
  const Case cases[] = {
      {"a\nb", {"a", "b"}},       {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}}, {"a\r\r\nb", {"a", "", "b"}}, {"", {}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (std::string_view l : KTabFile::Lines(c.text)) got.emplace_back(l);
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(KTabFileTest, HeadersDefinitionsAndRows) {
  // The definition line has one cell fewer than the header, the second row is blank, and the last
  // row has one cell more than the header.
  auto tab = KTabFile::LoadFromString("Id\tName\tId\nint\tstring\n1\tone\tx\n\n3\tthree\textra\tsurplus");
  EXPECT_EQ(tab->GetColumnCount(), 3);
  EXPECT_EQ(tab->GetHeight(), 3);
  // A header that occurs twice keeps its later column.
  EXPECT_EQ(tab->ColIndex.at("Id").ColumnIndex, 3);
  EXPECT_EQ(tab->ColIndex.at("Name").HeaderDef, "string");
  EXPECT_EQ(tab->ColIndex.at("Id").HeaderDef, "");
  EXPECT_EQ(tab->GetString(1, std::string_view("Name")), "one");
  EXPECT_EQ(tab->GetString(2, std::string_view("Name")), "");  // the blank line is a row of one empty cell
  // The fourth cell has no header, but it can still be read by number.
  EXPECT_EQ(tab->GetString(3, 4), "surplus");
  EXPECT_EQ(tab->GetString(3, 0), "");
  EXPECT_EQ(tab->GetString(3, 5), "");
  EXPECT_EQ(tab->GetString(1, std::string_view("Missing")), "");
  EXPECT_EQ(tab->GetString(9, std::string_view("Name")), "");  // not a row of the table
  EXPECT_TRUE(tab->HasColumn("Name"));
  EXPECT_FALSE(tab->HasColumn("name"));
  tab->Close();
  EXPECT_EQ(tab->GetHeight(), 0);
  EXPECT_FALSE(tab->HasColumn("Name"));
}

TEST(KTabFileTest, TwoHeaderLinesAloneGiveAnEmptyTable) {
  EXPECT_EQ(KTabFile::LoadFromString("Id\tValue\nstring\tstring")->GetHeight(), 0);
  EXPECT_EQ(KTabFile::LoadFromString("Id\tValue\nstring\tstring\n")->GetHeight(), 0);
}

// The third text ends its only line with a line end, so it still counts as one line.
TEST(KTabFileTest, FewerThanTwoLinesFailTheAssertion) {
  for (const char* text : {"", "Id\tValue", "Id\tValue\n"}) EXPECT_THROW(KTabFile::LoadFromString(text), AssertFailed) << text;
}

TEST(KTabFileTest, NumbersBoolsAndUnsigned) {
  struct Case {
    const char* cell;
    int integer;
    std::uint32_t uinteger;
    float number;
    bool flag;
  };
  // Fractions are cut towards zero, and a bool is true when the integer part is not zero, so "0.4"
  // is false. A negative number gives 0 as unsigned. "3e9" stops at the largest int, even when
  // read as unsigned.
  const Case cases[] = {
      {"2.9", 2, 2, 2.9f, true},       {"-2.9", -2, 0, -2.9f, true}, {"-1", -1, 0, -1.0f, true},
      {"true", 0, 0, 0.0f, false},     {"1", 1, 1, 1.0f, true},      {"", 0, 0, 0.0f, false},
      {" 7 ", 7, 7, 7.0f, true},       {"+3", 3, 3, 3.0f, true},     {"1e3", 1000, 1000, 1000.0f, true},
      {"0.4", 0, 0, 0.4f, false},      {"abc", 0, 0, 0.0f, false},   {"3e9", 2147483647, 2147483647, 3e9f, true},
  };
  for (const Case& c : cases) {
    // With the empty cell the text ends after the definition line, so there is no row 1 and the
    // reads fall back to zero.
    auto tab = KTabFile::LoadFromString(std::string("V\nint\n") + c.cell);
    EXPECT_EQ(tab->GetInteger(1, "V"), c.integer) << c.cell;
    EXPECT_EQ(tab->GetUInteger(1, "V"), c.uinteger) << c.cell;
    EXPECT_FLOAT_EQ(tab->GetFloat(1, "V"), c.number) << c.cell;
    EXPECT_EQ(tab->GetBool(1, "V"), c.flag) << c.cell;
  }
  // A value that had passed through float would differ from 0.1 here.
  EXPECT_DOUBLE_EQ(KTabFile::LoadFromString("V\nd\n0.1")->GetDouble(1, "V"), 0.1);
}

}  // namespace
}  // namespace avg
