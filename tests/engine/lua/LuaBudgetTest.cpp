// The instruction budget of a call into Lua, and the place a Lua error is
// raised at.
#include <cstdint>
#include <string>

#include "tests/engine/lua/LuaFixture.h"

using engine::LuaState;
using engine::LuaValue;
using luatest::LuaTest;

namespace {

constexpr std::uint64_t kBudget = 100000;

class LuaBudgetTest : public LuaTest {
 protected:
  void SetUp() override { lua.SetInstructionBudget(kBudget); }

  void ExpectStoppedAt(int line) {
    EXPECT_NE(lua.LastError().find("stopped after 100000 Lua instructions"), std::string::npos) << lua.LastError();
    EXPECT_EQ(lua.LastErrorPlace().source, "loops");
    EXPECT_EQ(lua.LastErrorPlace().line, line) << lua.LastError();
    EXPECT_NE(lua.LastError().find("loops:" + std::to_string(line) + ": stopped"), std::string::npos)
        << lua.LastError();
  }
};

TEST_F(LuaBudgetTest, EndlessLoopsAreStoppedWhereTheyRunAndTheStateGoesOn) {
  struct Case {
    const char* what;
    const char* code;  // defines f; the loop runs on line 3
  };
  const Case cases[] = {
      {"a while loop", "function f()\n  local n = 0\n  while true do n = n + 1 end\nend"},
      {"a repeat loop", "function f()\n  local n = 0\n  repeat n = n + 1 until false\nend"},
      {"endless recursion in a tail call", "function f()\n  local function g(n)\n    return g(n + 1)\n  end\n  return g(1)\nend"},
      {"a loop that catches the stop with pcall",
       "function f()\n  local function spin() while true do end end\n  while true do pcall(spin) end\nend"},
      {"a loop that catches it with xpcall and a handler",
       "function f()\n  local function spin() while true do end end\n  while true do xpcall(spin, function(e) return e end) end\nend"},
      {"a loop that resumes endless coroutines",
       "function f()\n  local function spin() while true do end end\n"
       "  while true do coroutine.resume(coroutine.create(spin)) end\nend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(lua.Run(std::string(c.code), "loops"));
    EXPECT_FALSE(lua.Call("f"));
    // The line of the loop, or of the outer loop the stop escaped from.
    ExpectStoppedAt(3);
    EXPECT_TRUE(errors.Contains("Lua error in 'f'")) << errors.Last();
    EXPECT_EQ(One("return 6 * 7"), LuaValue(42)) << "the state works after the stop";
  }
}

TEST_F(LuaBudgetTest, EachCallFromNativeCodeHasAWholeBudget) {
  // About two thirds of the budget per call (two instructions a turn): many
  // calls in a row all finish.
  Must("function work() local s = 0 for i = 1, 30000 do s = s + 1 end return s end");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lua.Call<int>("work"), 30000) << "call " << i;
  // A handle's call and a script run count the same way.
  auto work = lua.Get<engine::LuaFunction>("work");
  ASSERT_TRUE(work);
  EXPECT_EQ(work->Call<int>(), 30000);
  EXPECT_EQ(work->Call<int>(), 30000);
  EXPECT_TRUE(lua.Run("local s = 0 for i = 1, 30000 do s = s + 1 end", "again"));
  EXPECT_FALSE(lua.Run("local s = 0 for i = 1, 100000 do s = s + 1 end", "loops"));
  ExpectStoppedAt(1);
}

TEST_F(LuaBudgetTest, CallsBackIntoLuaFromNativeCodeShareTheOuterCallsBudget) {
  // The native function calls back into Lua; both halves together go past
  // the budget, and the stop reaches through the native call to the top.
  lua.Function("native.again", [this] { return lua.Call<int>("work").value_or(-1); });
  Must("function work() local s = 0 for i = 1, 30000 do s = s + 1 end return s end");
  ASSERT_TRUE(lua.Run("function f()\n  local a = native.again()\n  local b = native.again()\n  return a + b\nend",
                      "loops"));
  EXPECT_FALSE(lua.Call<int>("f"));
  EXPECT_NE(lua.LastError().find("stopped after 100000 Lua instructions"), std::string::npos) << lua.LastError();
  // Each alone still fits.
  EXPECT_EQ(lua.Call<int>("native.again"), 30000);
  EXPECT_EQ(lua.Call<int>("work"), 30000);
}

TEST_F(LuaBudgetTest, ACoroutineSuspendedBeforeAStopResumesLaterUnderAFreshBudget) {
  ASSERT_TRUE(lua.Run("co = coroutine.wrap(function() while true do coroutine.yield(1) end end)\n"
                      "function f()\n  co()\n  while true do end\nend",
                      "loops"));
  EXPECT_FALSE(lua.Call("f"));
  ExpectStoppedAt(4);
  EXPECT_EQ(lua.Call<int>("co"), 1);
  Must("function work(n) local s = 0 for i = 1, n do s = s + co() end return s end");
  EXPECT_EQ(lua.Call<int>("work", 5000), 5000);
  // Its turns count against the call that resumes it.
  EXPECT_FALSE(lua.Call<int>("work", 100000));
  EXPECT_NE(lua.LastError().find("stopped after 100000 Lua instructions"), std::string::npos) << lua.LastError();
}

TEST(LuaBudget, IsGenerousByDefaultAndAtLeastOne) {
  LuaState lua;
  EXPECT_EQ(lua.InstructionBudget(), LuaState::kDefaultInstructionBudget);
  // A few million instructions are well within it.
  auto r = lua.Run("local s = 0 for i = 1, 3000000 do s = s + i % 7 end return s", "work");
  ASSERT_TRUE(r);
  lua.SetInstructionBudget(0);
  EXPECT_EQ(lua.InstructionBudget(), 1u);
  EXPECT_FALSE(lua.Run("for i = 1, 2000 do end", "loops"));
  EXPECT_NE(lua.LastError().find("stopped after 1 Lua instructions"), std::string::npos) << lua.LastError();
}

TEST_F(LuaTest, TheLastErrorsPlaceIsTheLuaLineThatRaisedIt) {
  lua.Function("native.Add", [](int a, int b) { return a + b; });
  struct Case {
    const char* what;
    const char* code;
    int line;
  };
  const Case cases[] = {
      {"error()", "local x = 1\nerror('no lantern')\n", 2},
      {"error() with a table", "local x = 1\n\nerror({})\n", 3},
      {"a call of nil", "local x = 1\nlocal y = 2\nmissing(x)\n", 3},
      {"a bad argument to a bound function", "\n\n\nnative.Add(1, 'two')\n", 4},
      {"an error in a function called from the chunk", "local function f()\n  local t = nil\n  return t.x\nend\nf()\n", 3},
      {"a syntax error", "local a = 1\nlocal b = = 2\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(lua.Run(c.code, "AVG/Story/t.lua.bytes"));
    EXPECT_EQ(lua.LastErrorPlace().source, "AVG/Story/t.lua.bytes");
    EXPECT_EQ(lua.LastErrorPlace().line, c.line) << lua.LastError();
  }
  // A call that fails before any Lua runs has no place.
  EXPECT_FALSE(lua.Call("no.such.function"));
  EXPECT_EQ(lua.LastErrorPlace().source, "");
  EXPECT_EQ(lua.LastErrorPlace().line, 0);
}

}  // namespace
