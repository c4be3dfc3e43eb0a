/*
 * Runs the table writer and the table reader against each other. WriteTable turns the JSON sources
 * of the content directory into bytes and DB_Manager::ConvertData decodes them, so both sides must
 * agree on column order, types and scalings for the counts and sampled values to match. The later
 * tests work on small inline sources instead: one compares the written bytes literally, the other
 * expects a refusal with a fitting error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/File.h"
#include "engine/platform/Json.h"
#include "src/assets/tables/DB_Manager.h"
#include "tests/src/tables/TablesFixture.h"
#include "tools/tables/TableWriter.h"

namespace avg {
namespace {

using namespace tablestest;
using nlohmann::json;

// A file that cannot be read or parsed is reported here and yields an empty array, so the empty
// optional is not dereferenced. The caller's check for more than zero rows rejects such an array
// as well.
json Source(std::string_view file) {
  auto text = engine::File::ReadText(std::string(AVG_CONTENT_DIR) + "/tables/" + std::string(file) + ".json");
  EXPECT_TRUE(text.has_value()) << file;
  auto parsed = text ? engine::ParseJson(*text, file) : std::nullopt;
  EXPECT_TRUE(parsed.has_value()) << file;
  return parsed ? *parsed : json::array();
}

TEST(SampleTablesTest, AllTwentyFourTablesAreWrittenAndDecodeWhole) {
  DB_Manager db;
  ErrorCapture log;
  int tables = 0;
  ForEachTableFile([&]<typename Row>() {
    const json rows = Source(TableFileName<Row>);
    std::string error;
    auto bytes = avgtables::WriteTable(TableFileName<Row>, rows, error);
    // ASSERT leaves only this call of the lambda, not the test. A table that cannot be written
    // therefore skips the increment below, and the comparison with 24 reports it a second time.
    ASSERT_TRUE(bytes.has_value()) << TableFileName<Row> << ": " << error;
    DB_Manager::ConvertData(db.Table<Row>(), *bytes);
    EXPECT_GT(rows.size(), 0u) << TableFileName<Row>;
    // Equal counts mean that no row was dropped: a repeated id or a damaged record would leave
    // fewer rows in the table than the source lists.
    EXPECT_EQ(db.Table<Row>().Count(), static_cast<int>(rows.size())) << TableFileName<Row>;
    ++tables;
  });
  EXPECT_EQ(tables, 24);
  // The streamed front() is evaluated only when the expectation fails, which is exactly when the
  // list has an entry.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  // Equality with the default-constructed end iterator would mean that the directory is empty.
  EXPECT_EQ(std::filesystem::directory_iterator(std::string(AVG_CONTENT_DIR) + "/tables") ==
                std::filesystem::directory_iterator(),
            false);

  // A few values through their scalings.
  EXPECT_EQ(db.RoleDataDB.GetData(1)->RoleShowName, "Garv");
  // The column holds tenths, so -1.5 comes from a stored -15.
  EXPECT_FLOAT_EQ(db.ImageResourceDB.GetData(5)->PosX, -1.5f);
  EXPECT_FLOAT_EQ(db.ImageResourceDB.GetData(1)->RealSizeWidth, 1280.0f);
  EXPECT_FLOAT_EQ(db.EffectResourceDB.GetData(1)->EffectScale, 1.0f);
  EXPECT_TRUE(db.EffectResourceDB.GetData(2)->isLoop);
  EXPECT_EQ(db.AppreciateCGDB.GetData(1)->CGIDList, (std::vector<std::uint32_t>{20, 21}));
  EXPECT_EQ(db.AppreciateCGDB.GetData(3)->CGIDList, (std::vector<std::uint32_t>{23, 24, 25}));
  EXPECT_EQ(db.DictionaryResourceDB.GetData(2)->ScriptName, "-1");
  EXPECT_EQ(db.CommonTextDB.Count(), 30);
  // Thirty rows including 11 but not 24 mean that the ids have a gap, so the count must not be
  // taken for the highest id.
  EXPECT_EQ(db.CommonTextDB.GetData(24), nullptr);
  // The default name passes the name input's own filter (no ASCII letters).
  EXPECT_EQ(db.CommonTextDB.GetData(11)->Text, "Мира");
  EXPECT_EQ(db.RoleStateDB.GetData(101)->MouthArgs.Edge, 2.0f);
  EXPECT_EQ(db.SoundResourceDB.GetData(1)->SoundType, ENUM_SOUNDTYPE::bgm);
  EXPECT_EQ(db.SaveInfoDB.GetData(99)->ChapterName, "Epilogue");
  // The settings table holds every general item and every volume item.
  int general = 0, volume = 0;
  // A walk that was not reset gives null at once, which would leave both counts at 0.
  db.SettingDefaultDB.ResetByOrder();
  while (const S_SettingDefault_DB* row = db.SettingDefaultDB.GetDataByOrder()) {
    general += row->SecName.starts_with("0_");
    volume += row->SecName.starts_with("1_");
    EXPECT_GT(row->MaxValue, 0) << row->SecName;
  }
  EXPECT_EQ(general, 11);
  EXPECT_EQ(volume, 34);
}

TEST(SampleTablesTest, WriterEmitsExactlyTheFraming) {
  std::string error;
  auto bytes = avgtables::WriteTable("uitextdata", json::parse(R"([{"Id": 2, "Text": "abc"}, {"Id": 1, "Text": ""}])"), error);
  ASSERT_TRUE(bytes) << error;
  // Row count 2, then per row a four-byte little-endian id, a length byte and the text. Id 2 stays
  // ahead of id 1 because rows are written in source order, and the empty text is a lone 0.
  EXPECT_EQ(*bytes, (Bytes{2, 0, 0, 0, 2, 0, 0, 0, 3, 'a', 'b', 'c', 1, 0, 0, 0, 0}));

  bytes = avgtables::WriteTable("appreciatecgdata", json::parse(R"([{"id": 1, "Index": -1, "IconName": "", "CGNumber": 2,
      "CGIDList": [7, 4294967295], "CGTypeID": 3, "CGJumpFuncName": "f"}])"), error);
  ASSERT_TRUE(bytes) << error;
  // The list is framed by the CGNumber column before it: 2, then the ids 7 and 4294967295 without
  // a length of their own. Index -1 and the largest unsigned id give the same four FF bytes.
  EXPECT_EQ(*bytes, (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                           0xFF, 3, 0, 0, 0, 1, 'f'}));

  bytes = avgtables::WriteTable("effectresourcesdata", json::parse(R"([{"ID": 1, "EffectID": 0, "EffectFlag": "",
      "EffectFileName": "", "EffectType": 0, "EffectPosX": 0, "EffectPosY": 0, "EffectScale": 0, "EffectABName": "",
      "EffectScriptName": "", "isLoop": true}])"), error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(Bytes(bytes->end() - 4, bytes->end()), (Bytes{1, 0, 0, 0})) << "true is written as 1";

  EXPECT_EQ(avgtables::ColumnNames("saveinfodata"),
            (std::vector<std::string>{"Id", "ChapterID", "ChapterName", "ChapterIconID"}));
  EXPECT_EQ(avgtables::TableFileNames().size(), 24u);
}

TEST(SampleTablesTest, WriterRefusesSourcesThatDoNotFitTheColumns) {
  struct Case {
    const char* what;
    const char* file;
    const char* source;
    const char* error;
  };
  // The numeric cases sit just outside the ranges: 4294967296 is one above the largest 32-bit
  // unsigned value, 2147483648 one above the largest signed one. Row numbers in the messages start
  // at 0, so a fault in the second row is reported as "row 1".
  const std::vector<Case> cases = {
      {"unknown table", "gameflag", "[]", "no table is named"},
      {"not an array", "uitextdata", R"({"Id": 1})", "array of rows"},
      {"row not an object", "uitextdata", "[1]", "row 0"},
      {"missing column", "uitextdata", R"([{"Id": 1}])", "\"Text\" is missing"},
      {"unknown column", "uitextdata", R"([{"Id": 1, "Text": "a", "Txet": "b"}])", "unknown column \"Txet\""},
      {"negative id", "uitextdata", R"([{"Id": -1, "Text": "a"}])", "unsigned"},
      {"id too large", "uitextdata", R"([{"Id": 4294967296, "Text": "a"}])", "unsigned"},
      {"text given as number", "uitextdata", R"([{"Id": 1, "Text": 5}])", "takes a text"},
      {"integer out of range", "saveinfodata", R"([{"Id": 1, "ChapterID": 2147483648, "ChapterName": "", "ChapterIconID": ""}])",
       "signed integer"},
      {"fraction in an integer column", "saveinfodata", R"([{"Id": 1, "ChapterID": 1.5, "ChapterName": "", "ChapterIconID": ""}])",
       "signed integer"},
      {"id list shorter than its count", "appreciatecgdata",
       R"([{"id": 1, "Index": 1, "IconName": "", "CGNumber": 2, "CGIDList": [1], "CGTypeID": 3, "CGJumpFuncName": ""}])",
       "must list"},
      {"second row wrong", "uitextdata", R"([{"Id": 1, "Text": "a"}, {"Id": 2}])", "row 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(avgtables::WriteTable(c.file, json::parse(c.source), error).has_value()) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace avg
