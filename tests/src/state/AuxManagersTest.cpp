// The flag system, the stage-command recorder and the two save-list holders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/assets/tables/S_GameFlag_DB.h"
#include "src/assets/tables/T_DB.h"
#include "src/core/LuaModule.h"
#include "src/state/GameCommandDataManager.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameFlagSystem.h"
#include "src/state/GameLoadSaveManager.h"
#include "src/story/runner/GameLoadSaveDataSystem.h"
#include "tests/support/TestSupport.h"

namespace {

using avg::ENUM_SAVE_COMMAND;
using avg::GameCommandDataManager;
using avg::GameDataReader;
using avg::GameDataReadError;
using avg::GameDataWriter;
using avg::GameFlagSystem;
using Bytes = std::vector<std::uint8_t>;

// --- Stage-command recorder --------------------------------------------------

TEST(GameCommandDataManagerTest, AddCommandInfoAppendsTheReplaySuffixesOfEachKind) {
  struct Case {
    ENUM_SAVE_COMMAND kind;
    const char* expected;
  };
  const Case cases[] = {
      {ENUM_SAVE_COMMAND::SlideTween, "SlideTween_a t:0 imme:true"},
      {ENUM_SAVE_COMMAND::FG, "FG_a alpha:1 imme:true"},
      {ENUM_SAVE_COMMAND::BGM, "BGM_a imme:true"},
      {ENUM_SAVE_COMMAND::Item, "Item_a imme:true"},
      {ENUM_SAVE_COMMAND::MainCamera, "MainCamera_a imme:true"},
  };
  for (const Case& c : cases) {
    // A recorder of its own for each case keeps the list at one entry, so the comparison covers
    // the whole list.
    GameCommandDataManager m;
    m.AddCommandInfo(c.kind, "a");
    EXPECT_EQ(m.GetCommandList(), std::vector<std::string>{c.expected});
  }
}

TEST(GameCommandDataManagerTest, CommandListGoesKindsLoopSoundsFadeOutsEffectsAndLeavesRolesOut) {
  GameCommandDataManager m;
  // The entries go in out of their listed order, so the result can only come from the grouping: f1
  // is added first yet follows x and y. Within the fade-outs the order of adding holds, f1 before
  // f2.
  m.AddFadeOutCommandInfo("layer1", "f1");
  m.AddEffectCommandInfo(4, "e");
  m.AddRoleCommandInfo(2, "r");
  m.AddLoopSECommandInfo("loop1", "y");
  m.AddCommandInfo(ENUM_SAVE_COMMAND::BGM, "x");
  m.AddFadeOutCommandInfo("layer2", "f2");
  EXPECT_EQ(m.GetCommandList(),
            (std::vector<std::string>{"BGM_x imme:true", "loopse_y", "fadeout_f1", "fadeout_f2", "effect_e"}));
  EXPECT_EQ(m.GetRoleCommandInfo(2), "r");
  EXPECT_EQ(m.GetRoleCommandInfo(3), "");
}

TEST(GameCommandDataManagerTest, KindsKeepTheirPlaceAndANewKindFillsTheLatestRemovedPlace) {
  GameCommandDataManager m;
  m.AddCommandInfo(ENUM_SAVE_COMMAND::VOICE, "v");
  m.AddCommandInfo(ENUM_SAVE_COMMAND::BGM, "b");
  m.AddCommandInfo(ENUM_SAVE_COMMAND::FG, "f");
  m.AddCommandInfo(ENUM_SAVE_COMMAND::TalkType, "t");
  m.AddCommandInfo(ENUM_SAVE_COMMAND::VOICE, "v2");  // replaced in its place
  // The places so far are VOICE 0, BGM 1, FG 2 and TalkType 3. Removing BGM and then TalkType
  // frees 1 and 3, and the place freed last is filled first: Item goes to 3, TextPos to 1, and
  // CutIn, with none left free, to 4. The list is read by place, so TextPos stands before FG
  // although it was added later.
  m.RemoveCommandInfo(ENUM_SAVE_COMMAND::BGM);
  m.RemoveCommandInfo(ENUM_SAVE_COMMAND::TalkType);
  m.RemoveCommandInfo(ENUM_SAVE_COMMAND::Shake);  // absent: nothing
  m.AddCommandInfo(ENUM_SAVE_COMMAND::Item, "i");     // takes TalkType's place
  m.AddCommandInfo(ENUM_SAVE_COMMAND::TextPos, "p");  // takes BGM's place
  m.AddCommandInfo(ENUM_SAVE_COMMAND::CutIn, "c");    // appended
  EXPECT_EQ(m.GetCommandList(), (std::vector<std::string>{"VOICE_v2 imme:true", "TextPos_p imme:true",
                                                          "FG_f alpha:1 imme:true", "Item_i imme:true",
                                                          "CutIn_c imme:true"}));
}

TEST(GameCommandDataManagerTest, KeyedEntriesReplaceAndRemoveAndFadeOutsStack) {
  // Loop sounds and roles are held by key, so a second text under the same key replaces the first:
  // ch1 ends as a2 and role 5 as r2. Fade-outs pile up even under one key, so k gives f1, f2 and
  // f3, and each removal takes one off the end.
  GameCommandDataManager m;
  m.AddLoopSECommandInfo("ch1", "a");
  m.AddLoopSECommandInfo("ch2", "b");
  m.AddLoopSECommandInfo("ch1", "a2");
  m.RemoveLoopSECommandInfo("ch2");
  m.RemoveLoopSECommandInfo("none");
  m.AddEffectCommandInfo(1, "e1");
  m.AddEffectCommandInfo(2, "e2");
  m.RemoveEffectCommandInfo(1);
  m.AddRoleCommandInfo(5, "r");
  m.UpdateRoleCommandInfo(5, "r2");
  EXPECT_EQ(m.GetRoleCommandInfo(5), "r2");
  m.RemoveRoleCommandInfo(5);
  EXPECT_EQ(m.GetRoleCommandInfo(5), "");
  m.AddFadeOutCommandInfo("k", "f1");
  m.AddFadeOutCommandInfo("k", "f2");
  m.AddFadeOutCommandInfo("k", "f3");
  m.RemoveFadeOutCommandInfo("other");  // the newest goes, whatever the key
  EXPECT_EQ(m.GetCommandList(), (std::vector<std::string>{"loopse_a2", "fadeout_f1", "fadeout_f2", "effect_e2"}));
  // Two fade-outs are left, so the third removal meets an empty stack and must pass without
  // effect.
  for (int i = 0; i < 3; ++i) m.RemoveFadeOutCommandInfo("k");  // one more than there is
  EXPECT_EQ(m.GetCommandList(), (std::vector<std::string>{"loopse_a2", "effect_e2"}));
}

// --- Flag system -------------------------------------------------------------

avg::S_GameFlag_DB FlagRow(std::uint32_t id, const char* name, avg::ENUM_FLAG_TYPE type) {
  avg::S_GameFlag_DB row;
  row.id = id;
  row.FlagName = name;
  row.FlagType = type;
  return row;
}

TEST(GameFlagSystemTest, InitFlagListSortsNamesByTypeInTableOrder) {
  avg::T_DB<avg::S_GameFlag_DB> table;
  // The ids go in as 3, 1, 2, 4, 5, yet save_a (2) is expected before save_b (3): the lists follow
  // the table's order by id, not the order of insertion.
  table.Insert(FlagRow(3, "save_b", avg::ENUM_FLAG_TYPE::SaveData));
  table.Insert(FlagRow(1, "main_a", avg::ENUM_FLAG_TYPE::Global));
  table.Insert(FlagRow(2, "save_a", avg::ENUM_FLAG_TYPE::SaveData));
  table.Insert(FlagRow(4, "odd", static_cast<avg::ENUM_FLAG_TYPE>(7)));  // passed over
  table.Insert(FlagRow(5, "main_b", avg::ENUM_FLAG_TYPE::Global));
  GameFlagSystem flags;
  flags.InitFlagList(table);
  EXPECT_EQ(flags.MainDataFlagList(), (std::vector<std::string>{"main_a", "main_b"}));
  EXPECT_EQ(flags.SaveDataFlagList(), (std::vector<std::string>{"save_a", "save_b"}));
  // Filled afresh, not appended to.
  flags.InitFlagList(avg::T_DB<avg::S_GameFlag_DB>());
  EXPECT_TRUE(flags.MainDataFlagList().empty());
  EXPECT_TRUE(flags.SaveDataFlagList().empty());
}

TEST(GameFlagSystemTest, AddSetsTheFlagWithAWarningAndRemoveDoesNothing) {
  testsupport::LogCapture log;
  GameFlagSystem flags;
  ASSERT_NE(flags.GameSaveDataFlagDic(), nullptr) << "a new system has an empty map";
  flags.AddSaveDataFlag("switch", 2);
  flags.AddSaveDataFlag("switch", 5);
  // This call leaves the map as it is, so the 5 from the second add is still found below. Emptying
  // the map is done by ClearGameSaveDataFlagDic.
  flags.RemoveSaveDataFlag("switch");
  EXPECT_EQ(flags.GameSaveDataFlagDic()->at("switch"), 5);
  EXPECT_EQ(log.Count("SaveDataFlag is Add, key is switch,value is 2"), 1);
  EXPECT_EQ(log.Count("SaveDataFlag is Add, key is switch,value is 5"), 1);

  // Having no map is a state of its own, apart from an empty map: GameSaveDataFlagDic then returns
  // null, so callers have to test the pointer before using it.
  flags.SetGameSaveDataFlagDic(std::nullopt);
  flags.AddSaveDataFlag("late", 1);  // a taken map is made anew
  EXPECT_EQ(*flags.GameSaveDataFlagDic(), (GameFlagSystem::FlagMap{{"late", 1}}));
}

TEST(GameFlagSystemTest, WriteWithoutAMapIsOnlyACountOfZero) {
  GameFlagSystem flags;
  flags.SetGameSaveDataFlagDic(std::nullopt);
  GameDataWriter w;
  flags.WriteSaveDataFlag(w);
  // The four-byte count is written even without a map, so a reader still finds the count that it
  // starts with.
  EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().end()), (Bytes{0, 0, 0, 0}));
}

TEST(GameFlagSystemTest, FlagsWrittenReadBackEqual) {
  GameFlagSystem out;
  out.AddSaveDataFlag("a", 1);
  out.AddSaveDataFlag("switch", -3);
  out.AddSaveDataFlag("", 0);
  GameDataWriter w;
  out.WriteSaveDataFlag(w);
  // The layout is a four-byte little-endian count, then for each pair the name with its length in
  // front and a four-byte little-endian value. -3 is stored as FD FF FF FF, and the empty name is
  // just a length of 0.
  const Bytes bytes(w.Bytes().begin(), w.Bytes().end());
  // count 3, then "" 0, "a" 1, "switch" -3 (the map's order).
  const Bytes expected{3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'a', 1, 0, 0, 0,
                       6, 's', 'w', 'i', 't', 'c', 'h', 0xFD, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(bytes, expected);

  GameFlagSystem in;
  in.AddSaveDataFlag("stale", 9);  // replaced, not merged
  GameDataReader r(bytes);
  in.ReadSaveDataFlag(r);
  // The reader has to use up exactly what the writer wrote; a byte too few or too many would shift
  // whatever is read after the flags.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(*in.GameSaveDataFlagDic(), *out.GameSaveDataFlagDic());
}

TEST(GameFlagSystemTest, DamagedFlagBytesThrowAndLeaveTheMapInForce) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each array breaks the layout at another point. The count of 2^31-1 is followed by a single
  // pair, so the reader has to fail on running out of bytes, whatever the count promises. In the
  // last case five length bytes with the high bit set call for a sixth, while a 32-bit length in
  // groups of seven bits needs five at most.
  const Case cases[] = {
      {"empty", {}},
      {"count cut short", {1, 0}},
      {"count of -1", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"count of 2^31-1", {0xFF, 0xFF, 0xFF, 0x7F, 1, 'a', 0, 0, 0, 0}},
      {"name cut short", {1, 0, 0, 0, 3, 'a'}},
      {"value cut short", {1, 0, 0, 0, 1, 'a', 7, 0}},
      {"second pair missing", {2, 0, 0, 0, 1, 'a', 7, 0, 0, 0}},
      {"length over five bytes", {1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    GameFlagSystem flags;
    // This flag shows whether a failed read touched the map. With the second pair missing, a = 7
    // has already been read in full when the bytes end, so pairs must not reach the live map
    // before the last one is in.
    flags.AddSaveDataFlag("kept", 4);
    GameDataReader r(c.bytes);
    EXPECT_THROW(flags.ReadSaveDataFlag(r), GameDataReadError) << c.what;
    EXPECT_EQ(*flags.GameSaveDataFlagDic(), (GameFlagSystem::FlagMap{{"kept", 4}})) << c.what;
  }
}

TEST(GameFlagSystemTest, UpdateTakesACopyAndClearEmptiesOnlyAnExistingMap) {
  GameFlagSystem flags;
  GameFlagSystem::FlagMap source{{"x", 1}};
  flags.UpdateGameSaveDataFlagDic(source);
  source["x"] = 2;
  EXPECT_EQ(flags.GameSaveDataFlagDic()->at("x"), 1) << "a copy, not the caller's map";
  flags.ClearGameSaveDataFlagDic();
  ASSERT_NE(flags.GameSaveDataFlagDic(), nullptr);
  EXPECT_TRUE(flags.GameSaveDataFlagDic()->empty());
  flags.SetGameSaveDataFlagDic(std::nullopt);
  flags.ClearGameSaveDataFlagDic();
  EXPECT_EQ(flags.GameSaveDataFlagDic(), nullptr) << "no map is made by clearing";

  // A null map is copied as an empty one, so the result can be used without a test for null.
  EXPECT_EQ(GameFlagSystem::DeepCopyData(nullptr), GameFlagSystem::FlagMap());
  EXPECT_EQ(GameFlagSystem::DeepCopyData(&source), source);
  // This call is static and is given no map, and it returns no value at all, which differs from
  // the empty map that DeepCopyData makes of null.
  EXPECT_FALSE(GameFlagSystem::CopySaveFlagData().has_value());
}

TEST(GameFlagSystemTest, TheScriptsGetTheLiveMapAfterReadUpdateAndClear) {
  // The flag system is never handed the host and finds it by itself, so the host has to be open
  // before the first update whose script call is counted.
  avg::LuaModule* host = avg::LuaModule::Open();
  ASSERT_NE(host, nullptr);
  // The script function counts its calls, copies t.a to a global and writes t.fromlua. These show
  // how often it ran, which values it was given, and whether its writes reach the map on the C++
  // side.
  ASSERT_TRUE(host->LuaEnv()
                  .Run("calls = 0\n"
                       "function UpdateSavePermanentDataValue(t) calls = calls + 1; seen = t.a; t.fromlua = 8 end",
                       "test")
                  .has_value());
  // A script that fails or returns nothing gives -100, a value no check expects, so a failed
  // lookup cannot pass for a count or a flag.
  auto global = [host](const char* name) {
    auto r = host->LuaEnv().Run(std::string("return ") + name, "test");
    return r && !r->empty() ? r->front().AsInteger(-100) : -100;
  };

  GameFlagSystem flags;
  flags.UpdateGameSaveDataFlagDic(GameFlagSystem::FlagMap{{"a", 5}});
  EXPECT_EQ(global("calls"), 1);
  EXPECT_EQ(global("seen"), 5);
  EXPECT_EQ(flags.GameSaveDataFlagDic()->at("fromlua"), 8) << "the scripts write into the map itself";

  GameDataWriter w;
  GameFlagSystem other;
  // Filling and writing this second system calls no script: calls is 1 before this block and 2
  // after the read, so the one new call comes from ReadSaveDataFlag.
  other.AddSaveDataFlag("a", 6);
  other.WriteSaveDataFlag(w);
  const Bytes bytes(w.Bytes().begin(), w.Bytes().end());
  GameDataReader r(bytes);
  flags.ReadSaveDataFlag(r);
  EXPECT_EQ(global("calls"), 2);
  EXPECT_EQ(global("seen"), 6);

  // The scripts are given the map after it is emptied, and the function above writes fromlua
  // again, so with a host open a cleared map need not stay empty.
  flags.ClearGameSaveDataFlagDic();
  EXPECT_EQ(global("calls"), 3);
  flags.SetGameSaveDataFlagDic(std::nullopt);
  flags.UpdateGameSaveDataFlagDic();  // no map: the scripts are not called
  EXPECT_EQ(global("calls"), 3);
  // The flag system outlives the host here. An update after this point has to cope with the host
  // being gone and still take the new map.
  avg::LuaModule::Close();

  flags.UpdateGameSaveDataFlagDic(GameFlagSystem::FlagMap{{"a", 1}});  // no host: nothing to call
  EXPECT_EQ(flags.GameSaveDataFlagDic()->at("a"), 1);
}

// --- Save-list holders -------------------------------------------------------

avg::GameSaveData Record(const char* file) {
  avg::GameSaveData d;
  d.FileName = file;
  return d;
}

TEST(GameLoadSaveManagerTest, RecordsByIndexAndTheLastOne) {
  avg::GameLoadSaveManager m;
  EXPECT_TRUE(m.SaveList().empty());
  EXPECT_EQ(m.CurSaveData(), nullptr);
  EXPECT_EQ(m.GetLastSaveData(), nullptr) << "empty list";

  m.SaveList().push_back(Record("0"));
  ASSERT_NE(m.GetLastSaveData(), nullptr) << "a list of one has a last record";
  EXPECT_EQ(m.GetLastSaveData()->FileName, "0");
  m.SaveList().push_back(Record("1"));
  m.SaveList().push_back(Record("2"));
  EXPECT_EQ(m.GetLastSaveData()->FileName, "2");

  struct Case {
    int index;
    const char* file;  // null: none
  };
  // The list holds three records whose file names equal their positions, so a name shows which
  // record came back. Indexes 0 to 2 are valid; -1 and 3 lie just past either end, and both give
  // null instead of throwing.
  const Case cases[] = {{-1, nullptr}, {0, "0"}, {2, "2"}, {3, nullptr}, {1000, nullptr}};
  for (const Case& c : cases) {
    const avg::GameSaveData* d = m.GetSaveData(c.index);
    if (!c.file) {
      EXPECT_EQ(d, nullptr) << c.index;
      continue;
    }
    ASSERT_NE(d, nullptr) << c.index;
    EXPECT_EQ(d->FileName, c.file);
  }
  m.ClearSaveDataList();
  EXPECT_TRUE(m.SaveList().empty());
}

TEST(GameLoadSaveManagerTest, CreateSaveDataMakesAFreshCurrentRecord) {
  avg::GameLoadSaveManager m;
  m.CreateSaveData("Aki");
  ASSERT_NE(m.CurSaveData(), nullptr);
  EXPECT_EQ(m.CurSaveData()->RoleName, "Aki");
  // The name is set by hand so that a leftover would show: if the next call only reset RoleName,
  // the 3 would still be there.
  m.CurSaveData()->FileName = "3";
  m.CreateSaveData();
  EXPECT_EQ(m.CurSaveData()->RoleName, "");
  EXPECT_EQ(m.CurSaveData()->FileName, "") << "a new default record, not the old one";
  EXPECT_TRUE(m.SaveList().empty()) << "creating adds nothing to the list";
}

TEST(GameLoadSaveDataSystemTest, OneInstanceWhoseOperationsDoNothing) {
  avg::GameLoadSaveDataSystem& a = avg::GameLoadSaveDataSystem::Instance();
  EXPECT_EQ(&a, &avg::GameLoadSaveDataSystem::Instance());
  // The record carries a known name, so a load or save that wrote into it would show in the last
  // check. CreateSaveData also has to accept null.
  avg::GameSaveData d = Record("5");
  a.LoadSaveData(d, true);
  a.SaveData(d, 5);
  a.CreateStartSaveData();
  a.CreateSaveData(nullptr);
  EXPECT_EQ(d.FileName, "5");
}

}  // namespace
