#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using namespace tablestest;

// Common-text rows: an id and a text.
std::vector<Column> TextRow(std::uint32_t id, std::string text) { return {U32{id}, std::move(text)}; }

std::vector<std::uint32_t> WalkIds(T_DB<S_CommonText_DB>& table) {
  std::vector<std::uint32_t> ids;
  table.ResetByOrder();
  while (const S_CommonText_DB* row = table.GetDataByOrder()) ids.push_back(row->Id);
  return ids;
}

TEST(TableStoreTest, RowsAreKeyedByIdAndWalkedInAscendingOrder) {
  T_DB<S_CommonText_DB> table;
  ErrorCapture log;
  DB_Manager::ConvertData(table, Table({TextRow(7, "seven"), TextRow(2, "two"), TextRow(19, ""), TextRow(3, "three")}));
  EXPECT_TRUE(log.errors.empty());
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(WalkIds(table), (std::vector<std::uint32_t>{2, 3, 7, 19}));
  ASSERT_NE(table.GetData(7), nullptr);
  EXPECT_EQ(table.GetData(7)->Text, "seven");
  ASSERT_NE(table.GetData(19), nullptr);
  EXPECT_EQ(table.GetData(19)->Text, "") << "a length byte 00 is the empty string";
  EXPECT_EQ(table.GetData(5), nullptr);
  EXPECT_TRUE(table.ContainsKey(3));
  EXPECT_FALSE(table.ContainsKey(4));

  // The walk restarts on a second reset and ends with null, then stays ended.
  table.ResetByOrder();
  EXPECT_EQ(table.GetDataByOrder()->Id, 2u);
  EXPECT_EQ(WalkIds(table).size(), 4u);
  EXPECT_EQ(table.GetDataByOrder(), nullptr);
}

TEST(TableStoreTest, DuplicateIdKeepsTheFirstRowAndLogsOnce) {
  T_DB<S_CommonText_DB> table;
  ErrorCapture log;
  DB_Manager::ConvertData(table, Table({TextRow(1, "first"), TextRow(4, "four"), TextRow(1, "second"), TextRow(5, "five")}));
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetData(1)->Text, "first");
  EXPECT_EQ(table.GetData(5)->Text, "five") << "decoding goes on after the duplicate";
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("S_CommonText_DB found the same key:1"), std::string::npos) << log.errors[0];

  // The same rule for rows added one by one; a missing row is ignored silently.
  table.AddData(std::nullopt);
  S_CommonText_DB again;
  again.Id = 4;
  again.Text = "again";
  table.AddData(again);
  EXPECT_EQ(table.GetData(4)->Text, "four");
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(TableStoreTest, EmptyOrCountlessFilesGiveNoRowsAndNoMessage) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"zero-length file", {}},
      {"count 0", Table(0, {})},
      {"count 0 with bytes after it", Table(0, {TextRow(1, "ignored")})},
      {"negative count", Table(-3, {TextRow(1, "ignored")})},
  };
  for (const Case& c : cases) {
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    DB_Manager::ConvertData(table, c.bytes);
    EXPECT_EQ(table.Count(), 0) << c.what;
    EXPECT_TRUE(log.errors.empty()) << c.what;
    table.ResetByOrder();
    EXPECT_EQ(table.GetDataByOrder(), nullptr) << c.what;
  }
}

TEST(TableStoreTest, DamagedFilesKeepTheRowsBeforeTheDamageAndLog) {
  const Bytes good = Table({TextRow(1, "one"), TextRow(2, "two"), TextRow(3, "three")});
  auto cut = [&](std::size_t dropped) { return Bytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(dropped)); };
  auto withTail = [](Bytes head, Bytes tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int rows;
    bool logged;
  };
  const std::vector<Case> cases = {
      {"whole file", good, 3, false},
      {"extra bytes after the last record", withTail(good, {0xDE, 0xAD, 0xBE, 0xEF, 0x01}), 3, false},
      {"count larger than the records present", Table(5, {TextRow(1, "one"), TextRow(2, "two")}), 2, true},
      {"string cut inside its bytes", cut(2), 2, true},
      {"record cut inside its id", Bytes(good.begin(), good.begin() + 4 + 8 + 8 + 2), 2, true},
      {"count cut short", Bytes(good.begin(), good.begin() + 3), 0, true},
      {"length prefix longer than five bytes",
       withTail(Table(2, {TextRow(1, "one")}), {9, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'x'}), 1, true},
      {"negative string length",
       withTail(Table(3, {TextRow(1, "one"), TextRow(2, "two")}), {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), 2, true},
  };
  for (const Case& c : cases) {
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    Bytes exact(c.bytes);  // exact size: a read past it is caught by the sanitizer
    DB_Manager::ConvertData(table, exact);
    EXPECT_EQ(table.Count(), c.rows) << c.what;
    EXPECT_EQ(static_cast<int>(log.errors.size()), c.logged ? 1 : 0) << c.what;
    for (int id = 1; id <= c.rows; ++id) EXPECT_NE(table.GetData(static_cast<std::uint32_t>(id)), nullptr) << c.what;
  }
}

TEST(TableStoreTest, ConvertingAgainAddsWithoutClearing) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(1, "one")}));
  DB_Manager::ConvertData(table, Table({TextRow(2, "two")}));
  EXPECT_EQ(table.Count(), 2);
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
}

TEST(TableStoreTest, DeleteKeepsTheWalkOnTrack) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(1, "a"), TextRow(2, "b"), TextRow(3, "c")}));
  table.ResetByOrder();
  EXPECT_EQ(table.GetDataByOrder()->Id, 1u);
  EXPECT_TRUE(table.DeleteData(2));  // the row the walk stands on
  EXPECT_FALSE(table.DeleteData(2));
  const S_CommonText_DB* next = table.GetDataByOrder();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Id, 3u);
  EXPECT_EQ(table.GetDataByOrder(), nullptr);
  EXPECT_EQ(table.Count(), 2);

  T_DB<S_CommonText_DB> never;
  EXPECT_EQ(never.GetDataByOrder(), nullptr) << "a walk that was never started gives nothing";
}

TEST(TableStoreTest, ManagerHoldsTwentyFourLoadedTablesAndAnEmptyFlagTable) {
  DB_Manager db;
  EXPECT_EQ(db.DBCount(), 24);
  EXPECT_EQ(db.GameFlagDB.Count(), 0);
  for (std::uint32_t id : {0u, 1u, 42u, 0xFFFFFFFFu}) EXPECT_EQ(db.GameFlagDB.GetData(id), nullptr);
  std::vector<std::string_view> files;
  ForEachTableFile([&]<typename Row>() { files.push_back(TableFileName<Row>); });
  const std::vector<std::string_view> loadOrder = {
      "roledata",          "rolestatedata",       "effectresourcesdata",     "roleemotiondata",
      "imagedata",         "sounddata",           "voicedata",               "selectrole",
      "cidian",            "dictionarytypedata",  "appreciatemusicdata",     "appreciatemoviedata",
      "appreciatecgtypedata", "appreciatecgdata", "settingdefaultdata",      "movieresourcedata",
      "cutindata",         "uitextdata",          "cidianhighlighttext",     "selkduishilufeelingdata",
      "selkduishiluroleicondata", "marchingselkchapterdata", "marchingselkchapterdetaildata", "saveinfodata"};
  EXPECT_EQ(files, loadOrder);
  EXPECT_EQ(&db.Table<S_FeelingSelk_DB>(), &db.FeelingSelkDB);
  EXPECT_EQ(&db.Table<S_FeelingSelkRole_DB>(), &db.FeelingSelkRoleDB);
  EXPECT_EQ(&db.Table<S_CommonText_DB>(), &db.CommonTextDB);
}

}  // namespace
}  // namespace avg
