/*
 * Checks how the settings tables load, look up and reload rows, with the setting files held in a
 * map in memory. Each test fills the map, reaches the tables through their static calls, and then
 * looks at the rows, the reads counted per path and the reload count. The tables and the file
 * source are static state shared by the tests, so the fixture resets both around each one.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "src/core/settings/BillboardSettings.h"
#include "src/core/settings/GameConfigSettings.h"
#include "src/core/settings/SettingFiles.h"
#include "src/core/settings/SettingsManager.h"
#include "src/core/settings/TestSettings.h"

namespace avg::AppSettings {
namespace {

// Setting files served from memory, counting reads per path.
class SettingsTablesTest : public ::testing::Test {
 protected:
  // Tables are reset before the source is set, so that a table loaded elsewhere cannot answer
  // without reading the files of this test.
  void SetUp() override {
    Reset();
    SettingFiles::SetSource([this](std::string_view path) {
      // Counted before the lookup, so a read of a missing path counts too.
      ++reads[std::string(path)];
      auto it = files.find(std::string(path));
      if (it == files.end()) throw std::runtime_error("No setting file: " + std::string(path));
      return it->second;
    });
  }
  void TearDown() override {
    // The source captured this fixture's address, so it must be replaced before the fixture is
    // destroyed.
    SettingFiles::SetSource({});
    Reset();
  }
  static void Reset() {
    BillboardSettings::Reset();
    GameConfigSettings::Reset();
    TestSettings::Reset();
  }
  std::map<std::string, std::string> files;
  std::map<std::string, int> reads;
};

TEST_F(SettingsTablesTest, FirstGetLoadsOnce) {
  // The first line names the columns, the second gives their types, and rows start at the third.
  // Row b has two tabs in a row, which makes its Title empty.
  files["Billboard.k"] = "Id\tTitle\tContent\nstring\tstring\tstring\na\tHello\tWorld\nb\t\tonly content\n";
  const BillboardSetting* a = BillboardSettings::Get("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Title, "Hello");
  EXPECT_EQ(a->Content, "World");
  EXPECT_EQ(BillboardSettings::Get("b")->Title, "");
  EXPECT_EQ(BillboardSettings::Get("c"), nullptr);
  // Three lookups, one of them for a key that is not there, cost a single read.
  EXPECT_EQ(reads["Billboard.k"], 1);
  EXPECT_EQ(BillboardSettings::ReloadCount(), 1);
  EXPECT_EQ(BillboardSettings::GetAll().size(), 2u);
}

// A repeated key is an error while a table loads for the first time, but on a reload the later row
// wins.
TEST_F(SettingsTablesTest, DuplicateKeyFailsOnlyTheFirstLoad) {
  const std::string twice = "Id\tValue\ns\ts\na\tfirst\na\tsecond\n";
  files["Test.k"] = twice;
  try {
    TestSettings::GetInstance();
    FAIL() << "the first load accepted a duplicate key";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "DuplicateKey, Class: TestSettings, File: Test.k, Key: a");
  }
  // A load that threw is not counted.
  EXPECT_EQ(TestSettings::ReloadCount(), 0);
  // The next use tries the first load again, and fails again.
  EXPECT_THROW(TestSettings::Get("a"), std::runtime_error);
  // GetInstance and Get each started a load of their own, hence two reads.
  EXPECT_EQ(reads["Test.k"], 2);

  // Clears the table and its reload count, but not the fixture's read counts.
  TestSettings::Reset();
  files["Test.k"] = "Id\tValue\ns\ts\na\tone\nz\tgone soon\n";
  EXPECT_EQ(TestSettings::Get("a")->Value.Text(), "one");
  files["Test.k"] = twice;
  // The same text that failed as a first load is accepted here, because the table already holds
  // rows.
  TestSettings::GetInstance().ReloadAll();
  EXPECT_EQ(TestSettings::Get("a")->Value.Text(), "second");
  // A row that left the file stays.
  ASSERT_NE(TestSettings::Get("z"), nullptr);
  // The good first load counts as one and ReloadAll as the second.
  EXPECT_EQ(TestSettings::ReloadCount(), 2);
}

TEST_F(SettingsTablesTest, EmptyCellGivesEmptyText) {
  files["Test.k"] = "Id\tValue\ns\ts\nx\t\n";
  EXPECT_EQ(TestSettings::Get("x")->Value.Text(), "");
}

// The first lookup reads both files into one table, so width and height are found although they
// come from different paths.
TEST_F(SettingsTablesTest, TwoFilesFillOneTable) {
  files["GameConfig/#Base.k"] = "Id\tValue\ns\ts\nwidth\t1280\nname\tbase\n";
  files["GameConfig/#TSV.k"] = "Id\tValue\ns\ts\nheight\t720\n";
  EXPECT_EQ(GameConfigSettings::Get("width")->Value, "1280");
  EXPECT_EQ(GameConfigSettings::Get("height")->Value, "720");
  // A key in both files: refused at first, the second file's value later.
  GameConfigSettings::Reset();
  files["GameConfig/#TSV.k"] = "Id\tValue\ns\ts\nname\ttsv\n";
  EXPECT_THROW(GameConfigSettings::GetInstance(), std::runtime_error);
  GameConfigSettings::Reset();
  // Two header lines without rows are a valid file, so this load succeeds and name comes from the
  // first file alone.
  files["GameConfig/#TSV.k"] = "Id\tValue\ns\ts\n";
  EXPECT_EQ(GameConfigSettings::Get("name")->Value, "base");
  files["GameConfig/#TSV.k"] = "Id\tValue\ns\ts\nname\ttsv\n";
  GameConfigSettings::GetInstance().ReloadAll();
  EXPECT_EQ(GameConfigSettings::Get("name")->Value, "tsv");
}

// The given string is used in place of the file contents, so the reload changes width from 1280 to
// 640 without touching the source.
TEST_F(SettingsTablesTest, CustomContentStandsInForEachPath) {
  files["GameConfig/#Base.k"] = "Id\tValue\ns\ts\nwidth\t1280\n";
  files["GameConfig/#TSV.k"] = "Id\tValue\ns\ts\n";
  GameConfigSettings::GetInstance().ReloadAllWithString("Id\tValue\ns\ts\nwidth\t640\n");
  EXPECT_EQ(GameConfigSettings::Get("width")->Value, "640");
  EXPECT_EQ(reads["GameConfig/#Base.k"], 1);  // only the first load read the file
}

TEST_F(SettingsTablesTest, ReloadHandlerRunsAfterEachLoad) {
  files["Billboard.k"] = "Id\tTitle\tContent\ns\ts\ts\na\tt\tc\n";
  int raised = 0;
  // Set before the first load, so that load raises it once and ReloadAll raises it again.
  BillboardSettings::OnReload() = [&] { ++raised; };
  BillboardSettings::GetInstance();
  BillboardSettings::GetInstance().ReloadAll();
  EXPECT_EQ(raised, 2);
}

// With nothing loaded the manager must read nothing. The file map is empty at that point, so a
// read would also throw.
TEST_F(SettingsTablesTest, ManagerReloadsOnlyLoadedTables) {
  SettingsManager::AllSettingsReload();
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(SettingsManager::SettingsList().size(), 3u);
  files["Billboard.k"] = "Id\tTitle\tContent\ns\ts\ts\na\tt\tc\n";
  BillboardSettings::GetInstance();
  SettingsManager::AllSettingsReload();
  // One read for the first load and one for the manager's reload. Test.k is not in the map and
  // must not be asked for.
  EXPECT_EQ(reads["Billboard.k"], 2);
  EXPECT_EQ(reads.count("Test.k"), 0u);
  EXPECT_EQ(BillboardSettings::ReloadCount(), 2);
}

// The file map is empty, so the source throws, and Get lets that exception through instead of
// returning null.
TEST_F(SettingsTablesTest, AMissingFileReachesTheCaller) {
  EXPECT_THROW(BillboardSettings::Get("a"), std::runtime_error);
  EXPECT_EQ(BillboardSettings::ReloadCount(), 0);
}

}  // namespace
}  // namespace avg::AppSettings
