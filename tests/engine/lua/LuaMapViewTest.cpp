// A flag map handed to Lua as a live window: the script's reads, writes and
// walks reach the C++ map, and a table kept past its call no longer does.
#include <map>
#include <string>

#include "engine/lua/LuaMapView.h"
#include "tests/engine/lua/LuaFixture.h"

using engine::LuaIntMapView;
using engine::LuaValue;
using luatest::LuaTest;

namespace {

class LuaMapViewTest : public LuaTest {
 protected:
  // Listed out of key order, so a walk that gives lantern, met_rin, storm follows the map's own
  // sorting and not this list.
  LuaIntMapView::Map flags{{"met_rin", 1}, {"lantern", 0}, {"storm", 4}};
};

TEST_F(LuaMapViewTest, ScriptWritesReachTheMapItselfWhileTheCallRuns) {
  Must(R"(
    function Update(flags)
      seenRin = flags.met_rin
      seenNone = flags.nobody
      flags.lantern = 2          -- changes a flag
      flags.tide = 7             -- adds one
      flags.storm = nil          -- erases one
      flags.bell = 3.0           -- a float with an integral value counts as an integer
      seenTide = flags.tide
      count = #flags
    end
  )");
  {
    // The block ends the view before the map is compared, so the check covers what is left in the
    // map once the script has lost it.
    LuaIntMapView view(lua, flags);
    ASSERT_TRUE(lua.Call("Update", view.Table()));
  }
  // Three flags, less storm, plus tide and bell, make the four that the script counted with
  // #flags.
  const LuaIntMapView::Map want{{"met_rin", 1}, {"lantern", 2}, {"tide", 7}, {"bell", 3}};
  EXPECT_EQ(flags, want);
  EXPECT_EQ(lua.Get<int>("seenRin"), 1);
  // A key that is not in the map reads as nil, and a global set to nil holds no value, so Get
  // comes back empty.
  EXPECT_FALSE(lua.Get<int>("seenNone").has_value());
  EXPECT_EQ(lua.Get<int>("seenTide"), 7);
  EXPECT_EQ(lua.Get<int>("count"), 4);
}

TEST_F(LuaMapViewTest, PairsWalksTheMapInItsOrder) {
  Must(R"(
    function Walk(flags)
      local out = {}
      for k, v in pairs(flags) do out[#out + 1] = k .. '=' .. v end
      walked = table.concat(out, ' ')
    end
  )");
  LuaIntMapView view(lua, flags);
  ASSERT_TRUE(lua.Call("Walk", view.Table()));
  EXPECT_EQ(lua.Get<std::string>("walked"), "lantern=0 met_rin=1 storm=4");
}

TEST_F(LuaMapViewTest, ChangesMadeInCppShowInLuaWhileTheViewLives) {
  Must("function Keep(flags) kept = flags end function Read() return kept.storm end");
  LuaIntMapView view(lua, flags);
  ASSERT_TRUE(lua.Call("Keep", view.Table()));
  // Changed after Keep has returned and without telling the view. Reading 9 and not 4 shows that
  // the kept table looks in the map at each read.
  flags["storm"] = 9;
  EXPECT_EQ(lua.Call<int>("Read"), 9);
}

TEST_F(LuaMapViewTest, BadKeysAndValuesAreLuaErrorsAndLeaveTheMapAlone) {
  struct Case {
    const char* what;
    const char* code;
    const char* message;
  };
  // Lua integers have 64 bits, so 1 << 40 is the valid integer 1099511627776, and it is the 32-bit
  // range of the flags that refuses it.
  const Case cases[] = {
      {"a text value", "flags.lantern = 'lit'", "takes an integer, not string"},
      {"a fraction", "flags.lantern = 1.5", "takes an integer"},
      {"a boolean", "flags.lantern = true", "takes an integer, not boolean"},
      {"a number key", "flags[3] = 1", "flag keys are texts"},
      {"too large", "flags.lantern = 1 << 40", "does not fit in 32 bits"},
  };
  for (const Case& c : cases) {
    // Each turn defines Bad anew with the row's statement as its body.
    Must(std::string("function Bad(flags) ") + c.code + " end");
    LuaIntMapView view(lua, flags);
    EXPECT_FALSE(lua.Call("Bad", view.Table())) << c.what;
    EXPECT_TRUE(errors.Contains(c.message)) << c.what << ": " << errors.Last();
    // The rows share one map, so a write to lantern that slipped through would show here and spoil
    // the rows after it.
    EXPECT_EQ(flags.at("lantern"), 0) << c.what;
  }
  // Non-text keys read as nil rather than failing.
  Must("function Odd(flags) odd = flags[1] end");
  LuaIntMapView view(lua, flags);
  EXPECT_TRUE(lua.Call("Odd", view.Table()));
}

TEST_F(LuaMapViewTest, ATableKeptPastItsCallReadsACopyAndNoLongerWritesTheMap) {
  Must(R"(
    function Keep(flags) kept = flags end
    function Later() kept.lantern = 5; return kept.met_rin, kept.lantern end
  )");
  {
    LuaIntMapView view(lua, flags);
    ASSERT_TRUE(lua.Call("Keep", view.Table()));
  }
  flags["met_rin"] = 8;  // the map goes on without the script
  // The late write is logged but does not raise an error: the call still returns both values, and
  // the 5 stays in the script's copy while the map keeps 0.
  auto both = lua.CallAll("Later");
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[0], LuaValue(1));  // the copy taken when the view ended
  EXPECT_EQ((*both)[1], LuaValue(5));
  EXPECT_EQ(flags.at("lantern"), 0);
  EXPECT_TRUE(errors.Contains("written after its map was handed back")) << errors.Last();
}

TEST_F(LuaMapViewTest, TheMetatableCannotBeReplaced) {
  Must("function Swap(flags) return pcall(setmetatable, flags, {}) end");
  LuaIntMapView view(lua, flags);
  // pcall catches the error from setmetatable and returns false before the message, so the call
  // itself succeeds and the refusal is read from the first value.
  auto r = lua.CallAll("Swap", view.Table());
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0], LuaValue(false));
  EXPECT_EQ(One("return 1"), LuaValue(1));
}

TEST_F(LuaTest, LastErrorKeepsTheMessageOfTheLastFailedCall) {
  EXPECT_TRUE(lua.LastError().empty());
  Must("function boom()\n  error('the lantern went out')\nend");
  EXPECT_FALSE(lua.Call("boom"));
  // error() puts the chunk name and line before its text. Must names its chunk test and the call
  // stands on the second line, hence test:2.
  EXPECT_NE(lua.LastError().find("test:2: the lantern went out"), std::string::npos) << lua.LastError();
  EXPECT_NE(lua.LastError().find("stack traceback"), std::string::npos);
  // This fails while compiling, before any Lua runs, and its message still takes the place of the
  // one from boom.
  EXPECT_FALSE(lua.Run("return +", "Story/broken"));
  EXPECT_NE(lua.LastError().find("Story/broken"), std::string::npos) << lua.LastError();
}

}  // namespace
