// The run-time globals: their start values, the per-function switch table
// and the back-log counter.
#include <gtest/gtest.h>

#include <string>

#include "src/state/GameGlobalData.h"

namespace {

using avg::GameGlobalData;

TEST(GameGlobalDataTest, StartsWithEverythingOffEmptyAndZero) {
  GameGlobalData g;
  EXPECT_FALSE(g.IsPlayOpenMovie);
  EXPECT_FALSE(g.IsPlayBGMInHome);
  EXPECT_FALSE(g.IsFreezeUI);
  EXPECT_FALSE(g.IsRestrictMenu);
  EXPECT_FALSE(g.IsUnlockAll);
  EXPECT_TRUE(g.PreloadUIType.empty());
  EXPECT_TRUE(g.JumpScriptName.empty());
  EXPECT_TRUE(g.JumpFuncName.empty());
  EXPECT_TRUE(g.FuncStartFlagSwitchNum.empty());
  EXPECT_EQ(g.HistoryIndex, 0);
}

TEST(GameGlobalDataTest, FunctionSwitchFlagIsTheRecordedValueOrZero) {
  GameGlobalData g;
  g.InitData();
  g.SetFunctionSwitchFlag("prologue", "start", 3);
  g.FuncStartFlagSwitchNum["prologue|end"] = -2;  // stored by the key form directly
  struct Case {
    const char* script;
    const char* func;
    int expected;
  };
  const Case cases[] = {
      {"prologue", "start", 3},
      {"prologue", "end", -2},
      {"prologue", "middle", 0},  // a function that recorded nothing
      {"chapter1", "start", 0},   // same function name, other script
      {"", "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.GetFunctionSwitchFlag(c.script, c.func), c.expected) << c.script << "|" << c.func;

  // A later record of the same function overwrites; the table only grows.
  g.SetFunctionSwitchFlag("prologue", "start", 7);
  EXPECT_EQ(g.GetFunctionSwitchFlag("prologue", "start"), 7);
  EXPECT_EQ(g.FuncStartFlagSwitchNum.size(), 2u);
  EXPECT_EQ(GameGlobalData::FunctionSwitchKey("a", "b"), "a|b");
}

TEST(GameGlobalDataTest, InitDataStartsTheSwitchTableEmpty) {
  GameGlobalData g;
  g.SetFunctionSwitchFlag("s", "f", 1);
  g.InitData();
  EXPECT_TRUE(g.FuncStartFlagSwitchNum.empty());
  EXPECT_EQ(g.GetFunctionSwitchFlag("s", "f"), 0);
}

TEST(GameGlobalDataTest, HistoryIndexIsZeroThenMinusOneAfterResetThenCountsEntries) {
  GameGlobalData g;
  EXPECT_EQ(g.HistoryIndex, 0) << "before the back-log is first reset";
  g.ResetHistoryIndex();
  EXPECT_EQ(g.HistoryIndex, -1);
  g.AddHistoryIndex();
  EXPECT_EQ(g.HistoryIndex, 0) << "the first entry";
  g.AddHistoryIndex();
  g.AddHistoryIndex();
  EXPECT_EQ(g.HistoryIndex, 2);
  g.ResetHistoryIndex();
  EXPECT_EQ(g.HistoryIndex, -1);
}

}  // namespace
