// The settings defaults built from the settings table, the first-start copy
// of them, deep copies on set and reset, and volumes as fractions, run in the
// headless main scene whose registry holds the table store.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/platform/File.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "tests/src/state/MainDataGolden.h"
#include "engine/platform/Json.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_SettingDefault_DB.h"
#include "src/frame/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "tests/src/frame/FrameFixture.h"
#include "tools/tables/TableWriter.h"

namespace avg {
namespace {

using testsupport::LogCapture;
using Item = ENUM_VOICESETTING_ITEM;

// The maximum matters for volume rows only; general rows keep their value as it is, so most
// callers leave it at 10.
S_SettingDefault_DB Row(std::uint32_t id, const std::string& name, int defaultValue, int maxValue = 10) {
  S_SettingDefault_DB row;
  row.id = id;
  row.SecName = name;
  row.DefaultValue = defaultValue;
  row.MaxValue = maxValue;
  return row;
}

// Compares field by field with EXPECT, so one run reports every difference. A field that is not
// listed here goes unchecked in all the tests that rely on this.
void ExpectSame(const GameMenuSetting& a, const GameMenuSetting& b) {
  EXPECT_EQ(a.isForce, b.isForce);
  EXPECT_EQ(a.isRead, b.isRead);
  EXPECT_EQ(a.DialogAlpha, b.DialogAlpha);
  EXPECT_EQ(a.TextSpeed, b.TextSpeed);
  EXPECT_EQ(a.ReadModeSpeed, b.ReadModeSpeed);
  EXPECT_EQ(a.isPauseByReadMode, b.isPauseByReadMode);
  EXPECT_EQ(a.ForceModeSpeed, b.ForceModeSpeed);
  EXPECT_EQ(a.isPauseByForceMode, b.isPauseByForceMode);
  EXPECT_EQ(a.AutoModeSpeed, b.AutoModeSpeed);
  EXPECT_EQ(a.isPauseByAutoMode, b.isPauseByAutoMode);
  EXPECT_EQ(a.isQuickMenuShow, b.isQuickMenuShow);
  EXPECT_EQ(a.isFeelingEffectShow, b.isFeelingEffectShow);
  EXPECT_EQ(a.VolDic, b.VolDic);
}

// Gives each test the data system and the settings table it reads. Nothing is built yet after
// SetUp: a test fills the table first and then calls InitMainData, which derives the defaults from
// the rows present at that moment.
class GameDataSystemTest : public frametest::MainSceneTest {
 protected:
  GameDataSystem* data = nullptr;
  T_DB<S_SettingDefault_DB>* table = nullptr;

  // The base class brings up the scene, so it runs before GameEntry is asked for its managers.
  void SetUp() override {
    frametest::MainSceneTest::SetUp();
    data = GameEntry::GameDataManager();
    ASSERT_NE(data, nullptr);
    table = &GameEntry::DBManager()->SettingDefaultDB;
  }
  void Fill(std::vector<S_SettingDefault_DB> rows) { table->AddDataFromList(std::move(rows)); }
  // ASSERT cannot be used in a function that returns a value, so a missing record is reported and
  // an empty one handed back. It is static because the caller keeps a reference to it.
  const GameMenuSetting& Defaults() {
    const GameMenuSetting* d = data->DefaultSettingData();
    EXPECT_NE(d, nullptr);
    static const GameMenuSetting none;
    return d ? *d : none;
  }
};

TEST_F(GameDataSystemTest, EveryGeneralItemTakesItsRowsValue) {
  // The part before the underscore is the group, 0 for general items, and the part after it the
  // item. 75 and 30 come out unchanged although the maximum of these rows is 10, and both 2 and -1
  // switch a flag on.
  Fill({Row(1, "0_0", 0), Row(2, "0_1", 1), Row(3, "0_2", 75), Row(4, "0_3", 30), Row(5, "0_4", 2),
        Row(6, "0_5", 3), Row(7, "0_6", 1), Row(8, "0_7", 5), Row(9, "0_8", 0), Row(10, "0_9", 4),
        Row(11, "0_10", -1)});
  data->InitMainData();
  const GameMenuSetting& d = Defaults();
  EXPECT_TRUE(d.isRead);
  EXPECT_FALSE(d.isForce);
  EXPECT_TRUE(d.isQuickMenuShow);
  EXPECT_FLOAT_EQ(d.DialogAlpha, 75);
  EXPECT_FLOAT_EQ(d.TextSpeed, 30);
  EXPECT_TRUE(d.isFeelingEffectShow) << "any value but 0 is on";
  EXPECT_FLOAT_EQ(d.ReadModeSpeed, 3);
  EXPECT_TRUE(d.isPauseByReadMode);
  EXPECT_FLOAT_EQ(d.ForceModeSpeed, 5);
  EXPECT_FALSE(d.isPauseByForceMode);
  EXPECT_FLOAT_EQ(d.AutoModeSpeed, 4);
  EXPECT_TRUE(d.isPauseByAutoMode);
  EXPECT_TRUE(d.VolDic.empty()) << "no volume rows, no volume entries";
}

TEST_F(GameDataSystemTest, RowsThatAreNotSettingsOfTheRecordChangeNothing) {
  struct Case {
    std::vector<S_SettingDefault_DB> rows;
    int errors;  // logged table mistakes
  };
  // Keys that merely belong to something else, such as item 11, group 2 or three parts, are passed
  // over in silence. A two-part key with a part that is not a plain number is logged, and so is a
  // volume whose maximum is 0 or less, as it could not serve as a divisor.
  const std::vector<Case> cases = {
      {{Row(1, "0_11", 9)}, 0},  {{Row(1, "2_3", 9)}, 0},   {{Row(1, "0_3_1", 9)}, 0},
      {{Row(1, "03", 9)}, 0},    {{Row(1, "", 9)}, 0},      {{Row(1, "0_x", 9)}, 1},
      {{Row(1, "a_3", 9)}, 1},   {{Row(1, "0_", 9)}, 1},    {{Row(1, " 0_3", 9)}, 1},
      {{Row(1, "1_2", 5, 0)}, 1}, {{Row(1, "1_2", 5, -10)}, 1},
  };
  for (const Case& c : cases) {
    // The cases share one scene, so the rows of the case before have to go first.
    table->Clear();
    Fill(c.rows);
    LogCapture log;
    data->InitDefaultSettingData();
    ExpectSame(Defaults(), GameMenuSetting());
    EXPECT_EQ(log.Count("Settings row 1"), c.errors) << c.rows[0].SecName << " max " << c.rows[0].MaxValue;
  }
}

TEST_F(GameDataSystemTest, VolumesAreFractionsOfTheirMaximumAndVoicesStartOn) {
  // 8 of 10 and 80 of 100 both give 0.8, and 3 of 4 gives 0.75. Item 5 is the voice switch and
  // becomes 1 despite its 0, while item 34 keeps its 0. Item 6 comes twice: 10 of 10 is replaced
  // by 5 of 10.
  Fill({Row(1, "1_1", 8, 10), Row(2, "1_2", 80, 100), Row(3, "1_5", 0, 10), Row(4, "1_34", 0, 10),
        Row(5, "1_40", 3, 4), Row(6, "1_6", 10, 10), Row(7, "1_6", 5, 10)});
  data->InitMainData();
  const GameMenuSetting& d = Defaults();
  EXPECT_FLOAT_EQ(d.VolDic.at(Item::BGMVol), 0.8f);
  EXPECT_FLOAT_EQ(d.VolDic.at(Item::EffectVol), 0.8f);
  EXPECT_EQ(d.VolDic.at(Item::VoiceState), 1.0f) << "whatever its default";
  EXPECT_TRUE(d.VoiceState());
  EXPECT_EQ(d.VolDic.at(Item::OtherVol), 0.0f);
  EXPECT_FLOAT_EQ(d.VolDic.at(static_cast<Item>(40)), 0.75f) << "an item beyond the list is kept";
  EXPECT_FLOAT_EQ(d.VolDic.at(Item::GarvVol), 0.5f) << "a later row overwrites";
  EXPECT_EQ(d.VolDic.count(Item::MovieVol), 0u) << "no row, no entry";
}

TEST_F(GameDataSystemTest, FirstStartCopiesTheDefaultsAndResetRestoresThem) {
  EXPECT_EQ(data->DefaultSettingData(), nullptr) << "none before the second start-up phase";
  EXPECT_EQ(data->GameGlobalData(), nullptr);
  Fill({Row(1, "0_2", 80), Row(2, "0_3", 30), Row(3, "1_1", 8), Row(4, "1_5", 1)});
  data->InitMainData();
  ASSERT_NE(data->GameGlobalData(), nullptr) << "the run-time globals are still created";
  // This pointer is used to the end of the test, so reset and set must write into the existing
  // record and not replace it.
  GameMenuSetting* live = data->GetgameMenuSetting();
  ExpectSame(*live, Defaults());
  EXPECT_EQ(data->GetgameMenuSetting(), live) << "the live record itself, not a copy";

  // A deep copy taken before any change; a reference to the defaults would change along with them
  // and hide a leak.
  const GameMenuSetting before = Defaults().DeepCopy();
  // The second round is the one that proves the reset copies: had the first reset shared the
  // volume table with the defaults, these edits would now reach them.
  for (int round = 0; round < 2; ++round) {
    live->DialogAlpha = 10;
    live->isForce = true;
    live->VolDic[Item::BGMVol] = 0.1f;
    live->VolDic[Item::VoiceState] = 0;
    EXPECT_FALSE(live->VoiceState());
    ExpectSame(Defaults(), before);  // the defaults are never touched
    data->ResetGameMenuSetting();
    ExpectSame(*live, before);
  }

  // A set stores a copy: later changes to the argument do not reach the live record.
  GameMenuSetting mine = before.DeepCopy();
  mine.TextSpeed = 99;
  data->SetGameMenuSetting(mine);
  mine.TextSpeed = 1;
  mine.VolDic[Item::BGMVol] = 0.2f;
  EXPECT_EQ(live->TextSpeed, 99);
  EXPECT_FLOAT_EQ(live->VolDic.at(Item::BGMVol), 0.8f);
  // The source is also the target here, so the copy must not empty the volume table before reading
  // it.
  data->SetGameMenuSetting(*live);  // onto itself
  EXPECT_EQ(live->TextSpeed, 99);
  EXPECT_FLOAT_EQ(live->VolDic.at(Item::BGMVol), 0.8f);
}

// InitMainData is left out on purpose: the live record already exists, the defaults do not. A
// reset has nothing to copy then and must leave the player's values alone.
TEST_F(GameDataSystemTest, ResetBeforeTheDefaultsExistIsLoggedAndKeepsTheSettings) {
  data->GetgameMenuSetting()->TextSpeed = 12;
  LogCapture log;
  data->ResetGameMenuSetting();
  EXPECT_EQ(log.Count("The default settings are not built yet"), 1);
  EXPECT_EQ(data->GetgameMenuSetting()->TextSpeed, 12);
}

TEST_F(GameDataSystemTest, TheSampleTableGivesEveryVolumeItem) {
  auto text = engine::File::ReadText(AVG_CONTENT_DIR "/tables/settingdefaultdata.json");
  ASSERT_TRUE(text);
  auto json = engine::ParseJson(*text, "settingdefaultdata.json");
  ASSERT_TRUE(json);
  std::string error;
  // The JSON is turned into table bytes and converted from those, so the rows pass through the
  // binary form before they reach the table.
  auto bytes = avgtables::WriteTable("settingdefaultdata", *json, error);
  ASSERT_TRUE(bytes) << error;
  DB_Manager::ConvertData(*table, std::span<const std::uint8_t>(*bytes));
  // Capturing starts after the conversion, so the empty log at the end speaks for the start-up and
  // the reads below.
  LogCapture log;
  data->InitMainData();
  const GameMenuSetting* live = data->GetgameMenuSetting();
  for (int item = 1; item <= 34; ++item) {
    // Checked before GetVolume, which answers 1.0 for a missing item and would slip through the
    // range check.
    ASSERT_EQ(live->VolDic.count(static_cast<Item>(item)), 1u) << item;
    const float v = live->GetVolume(static_cast<Item>(item));
    EXPECT_GT(v, 0.0f) << item;
    EXPECT_LE(v, 1.0f) << item;
  }
  EXPECT_EQ(live->VolDic.size(), 34u);
  EXPECT_FLOAT_EQ(live->GetVolume(Item::BGMVol), 0.8f);
  EXPECT_TRUE(live->VoiceState());
  EXPECT_TRUE(live->isRead);
  EXPECT_GT(live->TextSpeed, 0.0f) << "the typing time divides by it";
  EXPECT_FLOAT_EQ(live->DialogAlpha, 80.0f) << "percent";
  EXPECT_EQ(log.lines.size(), 0u) << (log.lines.empty() ? "" : log.lines[0].text);
}

// The read position the main data file holds for the current function
// (-1 when the file or the entry is missing).
int ReadNumOnDisk(GameDataSystem& data) {
  // Saving only queues the write, so the file is current only after a flush. The flush does not
  // save a change that is still waiting, which lets the tests tell the two apart. -2 keeps a
  // failed flush distinct from a missing entry.
  if (!GameDataLoadAndCreate::FlushAll()) return -2;
  auto bytes = engine::File::ReadBytes(GameDataLoadAndCreate::FilePathOf(data.MainDataMgr()->Data()));
  if (!bytes) return -1;
  const GameMainData onDisk = statetest::ReadRecord(*bytes);
  // CurrentFunctionKey is a callable that may be unset; progress is then looked up under "_".
  const std::string key = data.MainDataMgr()->CurrentFunctionKey ? data.MainDataMgr()->CurrentFunctionKey() : "_";
  auto it = onDisk.TextReadDic.find(key);
  return it == onDisk.TextReadDic.end() ? -1 : it->second;
}

TEST_F(GameDataSystemTest, LineByLineProgressIsWrittenAtMostOncePerIntervalAndNeverLost) {
  data->InitMainData();
  // An hour cannot run out during the test, so a later write must come from the call being tested
  // and not from elapsed time.
  data->SaveCoalesceInterval = std::chrono::hours(1);
  data->AddReadTextNum(1);
  EXPECT_EQ(ReadNumOnDisk(*data), 1) << "the first change after a quiet spell is written at once";
  EXPECT_FALSE(data->MainDataChanged());
  data->AddReadTextNum(2);
  data->AddReadTextNum(3);
  // A frame inside the interval must leave the change waiting.
  data->Update(0, 0);
  EXPECT_TRUE(data->MainDataChanged());
  EXPECT_EQ(ReadNumOnDisk(*data), 1) << "later lines wait for the interval";

  // Leaving the story writes what waits.
  data->SaveMainDataIfChanged();
  EXPECT_FALSE(data->MainDataChanged());
  EXPECT_EQ(ReadNumOnDisk(*data), 3);

  // Once the interval has passed the next frame writes it.
  data->AddReadTextNum(4);
  EXPECT_EQ(ReadNumOnDisk(*data), 3);
  // With an interval of zero the wait is over at once, so the test needs no sleep.
  data->SaveCoalesceInterval = std::chrono::milliseconds(0);
  data->Update(0, 0);
  EXPECT_FALSE(data->MainDataChanged());
  EXPECT_EQ(ReadNumOnDisk(*data), 4);

  // A write of its own (settings closed, a slot's summary) carries the waiting change.
  data->SaveCoalesceInterval = std::chrono::hours(1);
  // Back to an hour, so that Update could not be what writes the 5 and the 6.
  data->AddReadTextNum(5);
  data->SaveMainData();
  EXPECT_FALSE(data->MainDataChanged());
  EXPECT_EQ(ReadNumOnDisk(*data), 5);

  // And so does the quit.
  data->AddReadTextNum(6);
  EXPECT_TRUE(data->MainDataChanged());
  data->OnApplicationQuit();
  EXPECT_EQ(ReadNumOnDisk(*data), 6);
}

}  // namespace
}  // namespace avg
