// The main data file: a record built in code writes exactly the hand-made
// golden bytes and reads back equal, in any section order; the summary
// sentinel, settings volumes and typing speed; damaged bytes are refused
// with GameDataReadError (a seeded mutation run over the golden file);
// and the manager's operations on the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/File.h"
#include "src/assets/GameSystemDefine.h"
#include "src/state/GameMainData.h"
#include "src/state/GameMainDataManager.h"
#include "tests/src/state/MainDataGolden.h"

namespace statetest {
namespace {

using avg::GameDataReadError;
using avg::GameMainData;
using Item = avg::ENUM_VOICESETTING_ITEM;

// The record as a reader gives it back: every stored volume item present.
GameMainData AsRead(GameMainData d) {
  // try_emplace leaves a volume the record already holds and adds 1.0 for the rest. The golden
  // record holds 3 of the 34 items, so 31 are added here. A record without settings passes through
  // unchanged, since the reader does not invent a settings section.
  if (d.SettingData)
    for (int item = 1; item <= 34; ++item) d.SettingData->VolDic.try_emplace(static_cast<Item>(item), 1.0f);
  return d;
}

// Compares field by field, so a failure names the field that differs. The ASSERT lines leave only
// this helper, not the calling test: after one fails, the later fields go uncompared while the
// caller carries on.
void ExpectEqual(const GameMainData& a, const GameMainData& b) {
  EXPECT_EQ(a.TextReadDic, b.TextReadDic);
  EXPECT_EQ(a.TextStateDic, b.TextStateDic);
  EXPECT_EQ(a.FlagDic, b.FlagDic);
  for (int i = 0; i < avg::GameSystemDefine::SAVEDATA_COUNT; ++i) {
    SCOPED_TRACE(i);
    const auto& x = a.SaveDataNameList[static_cast<std::size_t>(i)];
    const auto& y = b.SaveDataNameList[static_cast<std::size_t>(i)];
    // Must stop here on a mismatch, because the code below dereferences both slots after testing
    // only x.
    ASSERT_EQ(x.has_value(), y.has_value());
    if (!x) continue;
    EXPECT_EQ(x->Date, y->Date);
    EXPECT_EQ(x->ChapterName, y->ChapterName);
    EXPECT_EQ(x->Index, y->Index);
    EXPECT_EQ(x->ShowText, y->ShowText);
    EXPECT_EQ(x->FileName, y->FileName);
  }
  EXPECT_EQ(a.SelectionStateList, b.SelectionStateList);
  // The same guard as for the slots: b's settings are dereferenced below on the strength of a
  // having them.
  ASSERT_EQ(a.SettingData.has_value(), b.SettingData.has_value());
  if (a.SettingData) {
    const avg::GameMenuSetting& s = *a.SettingData;
    const avg::GameMenuSetting& t = *b.SettingData;
    EXPECT_EQ(s.isForce, t.isForce);
    EXPECT_EQ(s.isRead, t.isRead);
    EXPECT_EQ(s.DialogAlpha, t.DialogAlpha);
    EXPECT_EQ(s.TextSpeed, t.TextSpeed);
    EXPECT_EQ(s.ReadModeSpeed, t.ReadModeSpeed);
    EXPECT_EQ(s.isPauseByReadMode, t.isPauseByReadMode);
    EXPECT_EQ(s.ForceModeSpeed, t.ForceModeSpeed);
    EXPECT_EQ(s.isPauseByForceMode, t.isPauseByForceMode);
    EXPECT_EQ(s.AutoModeSpeed, t.AutoModeSpeed);
    EXPECT_EQ(s.isPauseByAutoMode, t.isPauseByAutoMode);
    EXPECT_EQ(s.isQuickMenuShow, t.isQuickMenuShow);
    EXPECT_EQ(s.isFeelingEffectShow, t.isFeelingEffectShow);
    EXPECT_EQ(s.VolDic, t.VolDic);
  }
  EXPECT_EQ(a.PlayerName, b.PlayerName);
  EXPECT_EQ(a.UnlockMovieList, b.UnlockMovieList);
  EXPECT_EQ(a.UnlockBgmList, b.UnlockBgmList);
  EXPECT_EQ(a.UnlockCgList, b.UnlockCgList);
  EXPECT_EQ(a.UnlockDicList, b.UnlockDicList);
  EXPECT_EQ(a.UnlockDicNewList, b.UnlockDicNewList);
}

TEST(MainDataFileTest, ARecordBuiltInCodeWritesTheGoldenBytesAndReadsBackEqual) {
  const GoldenFile g = Golden();
  // Checks the writer alone against bytes made by hand. A round trip by itself would miss a
  // mistake that the writer and the reader share.
  EXPECT_EQ(WriteRecord(GoldenRecord()), g.bytes);
  const GameMainData read = ReadRecord(g.bytes);
  ExpectEqual(read, AsRead(GoldenRecord()));
  EXPECT_EQ(read.SaveDataNameList[0]->ShowText, "") << "the sentinel reads back as an empty show text";
  EXPECT_EQ(read.SaveDataNameList[99]->ShowText, "");
  EXPECT_EQ(read.SettingData->VolDic.size(), 34u);
  // The record read back holds all 34 volumes while GoldenRecord holds 3, yet both must give the
  // same bytes, so filling in the missing volumes may not change the file.
  EXPECT_EQ(WriteRecord(read), g.bytes) << "what was read writes the same file";
}

TEST(MainDataFileTest, TheFuzzSeedCorpusHoldsTheGoldenFileAndFilesThatRead) {
  const std::string corpus = AVG_CONTENT_DIR "/../tests/src/state/fuzz/main_data_corpus/";
  // ReadBytes gives an optional, so a corpus file that cannot be read shows up as a failed
  // comparison instead of a dereference of nothing. Changing Golden() means storing golden.bytes
  // again as well.
  EXPECT_EQ(engine::File::ReadBytes(corpus + "golden.bytes"), std::optional<Bytes>(Golden().bytes));
  for (const char* name : {"empty_sections.bytes", "name_only.bytes", "fresh_start.bytes"}) {
    SCOPED_TRACE(name);
    const auto bytes = engine::File::ReadBytes(corpus + name);
    ASSERT_TRUE(bytes);
    EXPECT_NO_THROW(ReadRecord(*bytes));
  }
}

TEST(MainDataFileTest, SectionsInAnyOrderReadBackEqual) {
  const GoldenFile g = Golden();
  std::vector<Bytes> sections;
  // sectionStarts has nine entries, eight starts and the end of the file, so each neighbouring
  // pair bounds one section and the loop stops one entry early.
  for (std::size_t i = 0; i + 1 < g.sectionStarts.size(); ++i)
    sections.emplace_back(g.bytes.begin() + static_cast<std::ptrdiff_t>(g.sectionStarts[i]),
                          g.bytes.begin() + static_cast<std::ptrdiff_t>(g.sectionStarts[i + 1]));
  ASSERT_EQ(sections.size(), 8u);
  // The numbers are positions in the golden file: 0 is m_TextReadDic and 7 is UnlockData. The
  // first order is the exact reverse.
  const std::vector<std::vector<int>> orders = {
      {7, 6, 5, 4, 3, 2, 1, 0}, {5, 0, 7, 2, 4, 1, 6, 3}, {2, 3, 0, 1, 6, 7, 4, 5}};
  for (const auto& order : orders) {
    // The slices leave out the four-byte section count, so it is put back in front: 8, low byte
    // first.
    Bytes file = {0x08, 0x00, 0x00, 0x00};
    for (int i : order) file.insert(file.end(), sections[static_cast<std::size_t>(i)].begin(),
                                    sections[static_cast<std::size_t>(i)].end());
    SCOPED_TRACE(testing::PrintToString(order));
    const GameMainData read = ReadRecord(file);
    ExpectEqual(read, AsRead(GoldenRecord()));
    EXPECT_EQ(WriteRecord(read), g.bytes) << "written back in the writer's order";
  }
}

TEST(MainDataFileTest, TheShowTextSentinelWorksBothWaysAndMissingSectionsStayEmpty) {
  GameMainData d;
  avg::GameSaveShowData s;
  s.ShowText = "ShowText";  // a text that is the sentinel itself
  d.SaveDataNameList[3] = s;
  const GameMainData read = ReadRecord(WriteRecord(d));
  ASSERT_TRUE(read.SaveDataNameList[3]);
  EXPECT_EQ(read.SaveDataNameList[3]->ShowText, "");

  // Only the player name: every other container stays as built, no settings.
  const Bytes nameOnly = {0x01, 0x00, 0x00, 0x00, 0x0A, 'P', 'l', 'a', 'y', 'e', 'r', 'N', 'a', 'm', 'e', 0x02, 'R', 'i'};
  // The bytes are a section count of 1, the length 0x0A (10) with the name PlayerName, then the
  // length 2 with the text Ri.
  const GameMainData partial = ReadRecord(nameOnly);
  EXPECT_EQ(partial.PlayerName, "Ri");
  EXPECT_FALSE(partial.SettingData);
  EXPECT_TRUE(partial.FlagDic.empty());
  // A count of 0 reads nothing; a negative one is a damaged file (read as
  // empty, it would pass over the backup).
  const GameMainData empty = ReadRecord(Bytes{0, 0, 0, 0});
  EXPECT_FALSE(empty.SettingData);
  EXPECT_TRUE(empty.PlayerName.empty());
  EXPECT_THROW(ReadRecord(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), avg::GameDataReadError);
}

TEST(MainDataFileTest, TheSettingsRecordAlwaysHoldsAll34VolumesAndAUsableTypingSpeed) {
  avg::GameMenuSetting s;
  s.TextSpeed = 0;  // would type a line forever
  s.VolDic[static_cast<Item>(40)] = 0.25f;  // not a stored item
  avg::GameDataWriter w;
  s.Write(w);
  // That is 7 + 20 + 136 = 163 bytes. Item 40 adds nothing to the size, and the missing items 1 to
  // 34 are still written.
  EXPECT_EQ(w.Bytes().size(), 7u * 1 + 5u * 4 + 34u * 4) << "7 bools, 5 floats, 34 volumes";
  avg::GameMenuSetting back;
  avg::GameDataReader r(w.Bytes());
  back.Read(r);
  // Read must use up exactly what Write produced. In a whole file, a byte too many or too few
  // would shift everything after the settings.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(back.TextSpeed, 1.0f) << "raised to 1 when read";
  EXPECT_EQ(back.VolDic.size(), 34u);
  for (const auto& [item, volume] : back.VolDic) EXPECT_EQ(volume, 1.0f) << static_cast<int>(item);

  avg::GameMainDataManager manager;
  manager.SetGameMenuSetting(s);
  EXPECT_EQ(manager.GetGameMenuSetting()->TextSpeed, 1.0f) << "raised to 1 when set";
  // Changes the manager's settings after the set. If the manager shared state with s, the change
  // would show up in s as well.
  manager.GetGameMenuSetting()->DialogAlpha = 50;
  EXPECT_EQ(s.DialogAlpha, 0) << "a deep copy";
}

// Damaged copies of the golden file the reader must refuse.
std::vector<std::pair<std::string, Bytes>> DamagedFiles() {
  const GoldenFile g = Golden();
  std::vector<std::pair<std::string, Bytes>> out;
  auto cut = [&](std::size_t at) { return Bytes(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(at)); };
  out.emplace_back("empty", Bytes{});
  out.emplace_back("only part of the count", cut(2));
  // Runs from 1 to 7. Each cut ends cleanly between two sections while the count still promises
  // eight, so the reader has to notice the missing ones. Entry 8 is left out because cutting there
  // gives the whole, valid file.
  for (std::size_t i = 1; i + 1 < g.sectionStarts.size(); ++i)
    out.emplace_back("cut before section " + std::to_string(i), cut(g.sectionStarts[i]));
  // Eleven bytes are the length byte and the ten letters of UnlockData, so the file ends just
  // where that section's first list count should begin.
  out.emplace_back("cut after the last section's name", cut(g.sectionStarts[7] + 11));
  out.emplace_back("cut one byte short", cut(g.bytes.size() - 1));
  out.emplace_back("cut mid-string", cut(g.midString));
  Bytes longLength = cut(4);
  Put(longLength, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});  // a length prefix of six bytes
  // Offset 18 is the 4-byte count, the length byte and the 13 letters of m_TextReadDic. The
  // overlong prefix therefore stands in place of the first section's name, and the rest of the
  // file follows unchanged.
  longLength.insert(longLength.end(), g.bytes.begin() + 18, g.bytes.end());
  out.emplace_back("a length prefix over 5 bytes", longLength);
  for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
    Bytes b = g.bytes;
    // Stores the count low byte first, as the file does: 0x7FFFFFFF becomes FF FF FF 7F. Read as
    // signed numbers, the two counts are -1 and 2147483647, one below zero and one far beyond what
    // the file can hold.
    for (int k = 0; k < 4; ++k) b[g.firstCount + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(count >> (8 * k));
    out.emplace_back("element count " + std::to_string(static_cast<std::int32_t>(count)), b);
  }
  Bytes negative = g.bytes;
  // Byte 3 is the highest byte of the count, so 08 00 00 FE has the sign bit set.
  negative[3] = 0xFE;  // the section count, 8, becomes negative
  out.emplace_back("a negative section count", negative);
  Bytes unknown = g.bytes;
  // The length byte before the name stays 4, so the string itself still reads well and only the
  // name is wrong.
  unknown[g.flagName + 1] = 'o';  // "Flog"
  out.emplace_back("an unknown section name", unknown);
  for (std::uint8_t slots : {99, 101}) {
    Bytes b = g.bytes;
    // One byte is enough, as 100 and both replacements fit in the lowest byte of the count and the
    // other three are zero. The two values lie just below and just above the fixed number of
    // slots.
    b[g.slotCount] = slots;
    out.emplace_back("a summary count of " + std::to_string(slots), b);
  }
  Bytes trailing = g.bytes;
  // All eight sections read well here, so the refusal depends on a check for leftover bytes after
  // the last one.
  trailing.push_back(0);
  out.emplace_back("a byte after the last section", trailing);
  std::mt19937 rng(16);
  Bytes noise(300);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(rng());
  // A plausible section count gets the reader past the first four bytes, so the noise is met as
  // section data. The fixed seed gives the same noise on each run.
  noise[0] = 8;
  noise[1] = noise[2] = noise[3] = 0;
  out.emplace_back("random bytes", noise);
  return out;
}

TEST(MainDataFileTest, DamagedFilesAreRefusedWithTheBytePosition) {
  for (const auto& [what, bytes] : DamagedFiles()) {
    SCOPED_TRACE(what);
    GameMainData d;
    avg::GameDataReader r(bytes);
    EXPECT_THROW(d.Read(r), GameDataReadError);
    try {
      // EXPECT_THROW discards the exception, so the file is read a second time to look at it. A
      // new record and reader are used because the first pair stopped partway.
      GameMainData again;
      avg::GameDataReader r2(bytes);
      again.Read(r2);
    } catch (const GameDataReadError& e) {
      // The position may equal the size, as when data runs out at the very end. For the empty file
      // it can only be 0.
      EXPECT_LE(e.Position(), bytes.size());
      EXPECT_NE(std::string(e.what()).find("byte"), std::string::npos) << e.what();
    }
  }
}

TEST(MainDataFileTest, SeededMutationsOfTheGoldenFileEitherReadOrThrowTheReadError) {
  const Bytes golden = Golden().bytes;
  std::mt19937 rng(20261228);
  int read = 0;
  int refused = 0;
  for (int n = 0; n < 4000; ++n) {
    Bytes b = golden;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      // Earlier edits can leave the buffer empty, and a remainder by zero must not happen, so the
      // index is then 0. Only the cut and the insert work on an empty buffer; the other edits are
      // skipped.
      const std::size_t at = b.empty() ? 0 : rng() % b.size();
      switch (rng() % 5) {
        case 0: if (!b.empty()) b[at] = static_cast<std::uint8_t>(rng()); break;
        case 1: if (!b.empty()) b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
        case 2: b.resize(at); break;
        case 3: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
        case 4: if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
      }
    }
    // Only GameDataReadError counts as a refusal. Another exception, such as a failed allocation
    // from a huge count, leaves the loop and fails the test.
    try {
      GameMainData d;
      avg::GameDataReader r(b);
      d.Read(r);
      ++read;
    } catch (const GameDataReadError&) {
      ++refused;
    }
  }
  EXPECT_EQ(read + refused, 4000);
  // No minimum is set for copies that still read, but some must be refused, or the edits would not
  // be testing the checks.
  EXPECT_GT(refused, 0);
}

// The manager's operations on the record, with a function key set by hand.
class MainDataManagerTest : public ::testing::Test {
 protected:
  avg::GameMainDataManager m;
  std::string key = "prologue_start";
  // The lambda reads key at each call, so a test moves to another story function just by assigning
  // key.
  void SetUp() override { m.CurrentFunctionKey = [this] { return key; }; }
};

TEST_F(MainDataManagerTest, ReadProgressKeepsTheHighestIndexUntilTheFunctionIsRead) {
  EXPECT_EQ(m.GetReadTextNum(), -1) << "never played";
  EXPECT_FALSE(m.GetReadTextState());
  m.AddReadTextNum(4);
  m.AddReadTextNum(2);
  EXPECT_EQ(m.GetReadTextNum(), 4) << "a lower index keeps the stored one";
  m.AddReadTextNum(0);
  EXPECT_EQ(m.Data().TextReadDic.at("prologue_start"), 4);
  // Finishing a function takes two calls: one marks it read, the other drops its index. After that
  // even 9, higher than the stored 4, is not recorded.
  m.AddReadTextState(key, true);
  m.RemoveReadTextNum(key);
  m.AddReadTextNum(9);
  EXPECT_EQ(m.GetReadTextNum(), -1) << "nothing stored for a function already read";
  EXPECT_TRUE(m.GetReadTextState());
  m.AddReadTextState(key, false);
  EXPECT_TRUE(m.GetReadTextState()) << "an existing state is not replaced";
  key = "other_f";
  EXPECT_EQ(m.GetReadTextNum(), -1);
}

TEST_F(MainDataManagerTest, ChoicesUnlocksFlagsAndSummaries) {
  EXPECT_FALSE(m.HasSelectionState(0, 1));
  m.AddSelectionState(0, 1);
  EXPECT_TRUE(m.HasSelectionState(0, 1));
  EXPECT_EQ(m.Data().SelectionStateList, (std::vector<std::string>{"prologue_start_0_1"}));
  key = "b_c";
  EXPECT_FALSE(m.HasSelectionState(0, 1)) << "the key holds the function";

  // Pointers to members let one loop put the five unlock lists through the same checks. A new list
  // of this kind needs only one more row.
  struct Unlock {
    void (avg::GameMainDataManager::*add)(std::uint32_t);
    bool (avg::GameMainDataManager::*has)(std::uint32_t) const;
    std::vector<std::uint32_t> avg::GameMainData::*list;
  };
  const std::vector<Unlock> unlocks = {
      {&avg::GameMainDataManager::UnlockMovie, &avg::GameMainDataManager::IsMovieUnlock, &GameMainData::UnlockMovieList},
      {&avg::GameMainDataManager::UnlockBGM, &avg::GameMainDataManager::isBGMUnlock, &GameMainData::UnlockBgmList},
      {&avg::GameMainDataManager::UnlockCG, &avg::GameMainDataManager::IsCGUnlock, &GameMainData::UnlockCgList},
      {&avg::GameMainDataManager::UnlockDictionryItem, &avg::GameMainDataManager::IsDictionaryItemUnlock,
       &GameMainData::UnlockDicList},
      {&avg::GameMainDataManager::UnlockDictionaryNewItem, &avg::GameMainDataManager::IsDictionaryNewItemUnlock,
       &GameMainData::UnlockDicNewList},
  };
  for (const Unlock& u : unlocks) {
    EXPECT_FALSE((m.*u.has)(7));
    (m.*u.add)(7);
    (m.*u.add)(7);
    EXPECT_TRUE((m.*u.has)(7));
    EXPECT_EQ(m.Data().*u.list, (std::vector<std::uint32_t>{7})) << "one entry";
  }
  // Uses 5 because the loop has already put 7 in both dictionary lists. The transfer reports false
  // until the item is in the new list, then moves it: it leaves that list and counts as opened.
  EXPECT_FALSE(m.TransferDictionaryNewItemToItem(5));
  m.UnlockDictionaryNewItem(5);
  EXPECT_TRUE(m.TransferDictionaryNewItemToItem(5));
  EXPECT_TRUE(m.IsDictionaryItemUnlock(5));
  EXPECT_FALSE(m.IsDictionaryNewItemUnlock(5));

  EXPECT_EQ(m.GetMainFlagData("x"), -1);
  m.AddMainFlagData("x", 3);
  // A flag takes the latest value, unlike read progress, which keeps the highest.
  m.AddMainFlagData("x", 4);
  EXPECT_EQ(m.GetMainFlagData("x"), 4);
  EXPECT_EQ(m.Data().FlagDic.at("x"), 4) << "the flag map is the record's";

  avg::GameSaveShowData summary;
  summary.FileName = "7";
  m.AddSaveInfo(7, summary);
  m.AddSaveInfo(2, summary);
  // Slots run from 0 to 99, so 100 is one past the end and is ignored without an error.
  m.AddSaveInfo(100, summary);
  EXPECT_FALSE(m.GetSaveInfo(100));
  ASSERT_TRUE(m.GetSaveInfo(7));
  // The summary passed in sets only the file name; the manager fills in the slot number and the
  // date itself.
  EXPECT_EQ(m.GetSaveInfo(7)->Index, 7);
  EXPECT_FALSE(m.GetSaveInfo(7)->Date.empty());
  // Slot 7 was added before slot 2, so the list follows slot order, not the order of saving.
  EXPECT_EQ(m.GetSaveDataIndexList(), (std::vector<std::int32_t>{2, 7}));
}

TEST(MainDataDateTest, TheDateStampHasNoLeadingZerosButTheMinutes) {
  EXPECT_EQ(avg::GameMainDataManager::FormatDate(2019, 3, 7, 9, 5), "2019/3/7 9:05");
  EXPECT_EQ(avg::GameMainDataManager::FormatDate(2026, 12, 28, 23, 59), "2026/12/28 23:59");
  // At midnight the hour is a single 0, while the minutes keep two digits.
  EXPECT_EQ(avg::GameMainDataManager::FormatDate(2026, 1, 1, 0, 0), "2026/1/1 0:00");
}

}  // namespace
}  // namespace statetest
