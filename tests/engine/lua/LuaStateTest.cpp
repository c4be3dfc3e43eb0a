// Running scripts, calling into Lua by name, reading tables, keeping handles,
// and loading modules through the game's resolver.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/lua/LuaFixture.h"

using engine::LuaFunction;
using engine::LuaState;
using engine::LuaTable;
using engine::LuaValue;
using luatest::LuaTest;

namespace {

TEST_F(LuaTest, RunReturnsEveryValueOfTheChunk) {
  // The nil in fourth place must count as a value of its own, or the list would come back shorter
  // and 2.5 would move up.
  auto values = Must("return 1, 'two', true, nil, 2.5");
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values[0], LuaValue(1));
  EXPECT_EQ(values[1], LuaValue("two"));
  EXPECT_EQ(values[2], LuaValue(true));
  EXPECT_TRUE(values[3].IsNil());
  EXPECT_EQ(values[4], LuaValue(2.5));
  // A chunk without a return succeeds with an empty list, which is not the same as the empty
  // optional of a failed run.
  EXPECT_TRUE(Must("local x = 1").empty());
  // The standard libraries are open.
  EXPECT_EQ(One("return string.format('%d-%s', 7, table.concat({'a', 'b'}))"), LuaValue("7-ab"));
}

TEST_F(LuaTest, RunSkipsAByteOrderMarkAndRefusesPrecompiledChunks) {
  // The first three bytes are the UTF-8 byte order mark. They are not Lua source and must be gone
  // before compiling, while the bytes inside the quoted text have to stay as they are.
  EXPECT_EQ(One("\xEF\xBB\xBFreturn '\xE4\xBD\xA0\xE5\xA5\xBD'"), LuaValue("\xE4\xBD\xA0\xE5\xA5\xBD"));
  // string.dump returns a function in compiled form. The result is checked for content first,
  // because an empty chunk is valid Lua and would run.
  auto bytes = One("return string.dump(function() return 1 end)").AsString();
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(lua.Run(bytes, "dumped"));
  EXPECT_TRUE(errors.Contains("binary chunk")) << errors.Last();
}

TEST_F(LuaTest, ALoadErrorIsLoggedWithTheChunkName) {
  EXPECT_FALSE(lua.Run("return +", "Story/broken"));
  EXPECT_TRUE(errors.Contains("Story/broken")) << errors.Last();
}

TEST_F(LuaTest, NativeCodeCallsGlobalAndNestedFunctionsByPath) {
  Must(R"(
    function add(a, b) return a + b end
    t = { f = function(x) return x * 2 end }
    a = { b = { c = function(s, n) return s .. string.rep('!', n) end } }
    function pair() return 'left', 'right' end
    function note(s) noted = s end
  )");
  EXPECT_EQ(lua.Call<int>("add", 2, 3), 5);
  EXPECT_EQ(lua.Call<int>("t.f", 21), 42);
  // The path is walked from the globals, one table at each dot: a, then b in it, then the function
  // c.
  EXPECT_EQ(lua.Call<std::string>("a.b.c", "hi", 3), "hi!!!");
  // Call without a result type tells just whether the call succeeded, so the effect is read from
  // the global that note sets.
  EXPECT_TRUE(lua.Call("note", std::string("done")));
  EXPECT_EQ(lua.Get<std::string>("noted"), "done");

  auto both = lua.CallAll("pair");
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  EXPECT_EQ((*both)[1], LuaValue("right"));

  // CallArgs takes its arguments as a list of dynamic values, for callers that learn their number
  // and types at run time.
  auto spread = lua.CallArgs("add", {LuaValue(40), LuaValue(2)});
  ASSERT_TRUE(spread);
  EXPECT_EQ(spread->at(0), LuaValue(42));
  EXPECT_TRUE(errors.lines.empty()) << errors.Last();
}

TEST_F(LuaTest, CallsOfMissingFunctionsFailWithALoggedReason) {
  Must("t = { n = 1 }");
  // The rows tell a failure on the way from one at the end. With t = { n = 1 }, the path
  // t.n.deeper stops at a number it cannot walk into, while t.n is found and then cannot be
  // called.
  struct Case {
    const char* path;
    const char* logged;
  } cases[] = {
      {"nothing", "function 'nothing' not found"},
      {"branch.start", "'branch' not found"},
      {"t.missing", "function 't.missing' not found"},
      {"t.n", "'t.n' is a number, not a function"},
      {"t.n.deeper", "'t.n' is a number, not a table"},
  };
  for (const auto& c : cases) {
    errors.lines.clear();
    EXPECT_FALSE(lua.Call<int>(c.path)) << c.path;
    EXPECT_TRUE(errors.Contains(c.logged)) << c.path << ": " << errors.Last();
  }
}

TEST_F(LuaTest, ALuaErrorIsLoggedWithItsTracebackAndTheNextCallWorks) {
  // boom stores the result of inner before returning it. Written as return inner(), it would be a
  // tail call, which gives up boom's own stack frame, and the traceback would lose that level.
  Must(R"(
    local function inner() local t = nil; return t.field end
    function boom() local v = inner() return v end
    function fine() return 7 end
  )");
  // The height of the Lua stack before the failing call. It must be the same afterwards, or each
  // failure would leave values behind that pile up over many calls.
  const int top = engine::lua_detail::GetTop(lua.Raw());
  EXPECT_FALSE(lua.Call<int>("boom"));
  // The message and its traceback make one log entry, not one per line of text.
  ASSERT_EQ(errors.lines.size(), 1u);
  const std::string& line = errors.lines[0];
  EXPECT_NE(line.find("boom"), std::string::npos) << line;
  EXPECT_NE(line.find("attempt to index"), std::string::npos) << line;
  EXPECT_NE(line.find("stack traceback"), std::string::npos) << line;
  EXPECT_NE(line.find("inner"), std::string::npos) << line;
  EXPECT_EQ(engine::lua_detail::GetTop(lua.Raw()), top);

  EXPECT_EQ(lua.Call<int>("fine"), 7);
  // An error value that is a table has no text of its own, so the log names its type instead.
  EXPECT_FALSE(lua.Run("error({code = 1})", "object error"));
  EXPECT_TRUE(errors.Contains("error object is a table value")) << errors.Last();
  EXPECT_EQ(lua.Call<int>("fine"), 7);
}

TEST_F(LuaTest, AResultOfTheWrongTypeIsLoggedAndEmpty) {
  Must("function name() return 'text' end function nothing() end");
  // The function itself runs without error here. It is the conversion of its result that fails,
  // and the caller gets the same empty value as from a failed call.
  EXPECT_FALSE(lua.Call<int>("name"));
  EXPECT_TRUE(errors.Contains("integer expected, got string")) << errors.Last();
  // No result reads as nil: fine for a value, false for a truth test.
  EXPECT_EQ(lua.Call<LuaValue>("nothing"), LuaValue());
  EXPECT_EQ(lua.Call<bool>("nothing"), false);
}

TEST_F(LuaTest, NestedFieldsReadAndWriteByPath) {
  Must(R"(
    config = { title = 'Story', window = { width = 1280, scale = 1.5 } }
    choice = { time = 3, defFn = 'branch_a', funcs = { 'f1', 'f2' } }
  )");
  EXPECT_EQ(lua.Get<int>("config.window.width"), 1280);
  EXPECT_EQ(lua.Get<double>("config.window.scale"), 1.5);
  EXPECT_EQ(lua.Get<std::string>("config.title"), "Story");
  // The handle refers to the table itself and not to a copy, so what is set through it further
  // down shows up in the global choice.
  auto choice = lua.Get<LuaTable>("choice");
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->Get<double>("time"), 3.0);
  EXPECT_EQ(choice->Get<std::string>("defFn"), "branch_a");
  EXPECT_EQ(choice->Get<std::vector<std::string>>("funcs"), (std::vector<std::string>{"f1", "f2"}));
  // choice has named fields but no element 1 yet, so this is empty until the Set near the end of
  // the test puts 9 there.
  EXPECT_EQ(choice->Get<std::string>(std::int64_t{1}), std::nullopt);
  // Integer keys count from 1 as in Lua, so 2 is the second name.
  EXPECT_EQ(lua.Get<LuaTable>("choice.funcs")->Get<std::string>(std::int64_t{2}), "f2");
  EXPECT_EQ(lua.Get<LuaTable>("choice.funcs")->Length(), 2u);

  // Missing values are empty without a fuss; wrong types are logged.
  EXPECT_FALSE(lua.Get<int>("config.window.height"));
  EXPECT_FALSE(lua.Get<int>("nothing.at.all"));
  EXPECT_TRUE(errors.Contains("'nothing' not found"));  // walking through nil is an error
  errors.lines.clear();
  EXPECT_FALSE(lua.Get<int>("config.title"));
  EXPECT_TRUE(errors.Contains("config.title")) << errors.Last();

  // Neither save nor save.flags exists yet, so Set has to create the tables on the way to the last
  // name.
  EXPECT_TRUE(lua.Set("save.flags.seen", true));
  EXPECT_TRUE(lua.Set("config.window.width", 640));
  EXPECT_EQ(One("return save.flags.seen and config.window.width"), LuaValue(640));
  EXPECT_TRUE(choice->Set("chooseValue", "b"));
  EXPECT_TRUE(choice->Set(std::int64_t{1}, 9));
  // The .. operator turns the integer 9 into text, which gives b9.
  EXPECT_EQ(One("return choice.chooseValue .. choice[1]"), LuaValue("b9"));
}

TEST_F(LuaTest, HandlesKeepFunctionsAndTablesForLaterCalls) {
  Must(R"(
    function counter() n = (n or 0) + 1 return n end
    window = { OnOpen = function(self, arg) self.opened = arg return true end }
  )");
  auto fn = lua.Get<LuaFunction>("counter");
  auto win = lua.Get<LuaTable>("window");
  ASSERT_TRUE(fn && win);
  // With both globals gone and a full collection run, just the handles keep the function and the
  // table alive. If they held no reference, the calls below would reach collected objects.
  Must("counter = nil window = nil collectgarbage()");
  EXPECT_EQ(fn->Call<int>(), 1);
  LuaFunction copy = *fn;
  // The copy calls the same function, so the count goes on from 1 to 2.
  EXPECT_EQ(copy.Call<int>(), 2);
  // The table is not passed as self by the call, so it has to be given as the first argument.
  EXPECT_EQ(win->Call<bool>("OnOpen", *win, "first"), true);
  EXPECT_EQ(win->Get<std::string>("opened"), "first");

  auto results = win->CallArgs("OnOpen", {LuaValue(*win), LuaValue("again")});
  ASSERT_TRUE(results);
  EXPECT_EQ(win->Get<std::string>("opened"), "again");

  // Handles compare by identity.
  EXPECT_TRUE(lua.Set("again", *win));
  EXPECT_EQ(LuaValue(*win), LuaValue(*lua.Get<LuaTable>("again")));
  EXPECT_FALSE(LuaValue(*win) == LuaValue(lua.NewTable()));
}

TEST(LuaHandles, OutliveTheirStateWithoutHarm) {
  luatest::ErrorLog errors;
  // Declared outside the block, so the handles are still there when the state is destroyed and are
  // themselves destroyed after it.
  LuaFunction fn;
  LuaTable table;
  std::function<int(int)> callback;
  {
    LuaState lua;
    lua.Run("function f(x) return x + 1 end t = { v = 1 }", "setup");
    fn = *lua.Get<LuaFunction>("f");
    table = *lua.Get<LuaTable>("t");
    callback = *lua.Get<std::function<int(int)>>("f");
    EXPECT_EQ(callback(1), 2);
    EXPECT_TRUE(fn.Valid());
  }
  EXPECT_FALSE(fn.Valid());
  EXPECT_FALSE(table.Valid());
  EXPECT_FALSE(fn.Call<int>(1));
  EXPECT_FALSE(table.Get<int>("v"));
  // A plain int result has no way to say that the call failed, so the wrapped function returns 0
  // where Call<int> returns an empty optional.
  EXPECT_EQ(callback(1), 0);
  EXPECT_TRUE(errors.Contains("closed"));
  LuaFunction copy = fn;  // copying and destroying inert handles is fine
  EXPECT_FALSE(copy.Valid());
}

TEST(LuaHandles, FromAnotherStateReadAsNil) {
  luatest::ErrorLog errors;
  LuaState a;
  LuaState b;
  a.Run("t = {}", "a");
  b.Run("function kind(x) return type(x) end", "b");
  auto t = a.Get<LuaTable>("t");
  // The table lives in state a and means nothing in b, so b's function receives nil, and the
  // mistake is logged.
  EXPECT_EQ(b.Call<std::string>("kind", *t), "nil");
  EXPECT_TRUE(errors.Contains("does not belong"));
}

class LuaModules : public LuaTest {
 protected:
  void SetUp() override {
    // Stands in for the game's files: it notes each path asked for, then returns the source text,
    // or nullopt when there is no such script.
    lua.SetResolver([this](std::string_view path) -> std::optional<std::string> {
      asked.emplace_back(path);
      auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
};

TEST_F(LuaModules, RequireLoadsThroughTheResolverOnce) {
  files["AVG/Story/intro"] = "loads = (loads or 0) + 1 return { name = 'intro', args = select('#', ...) }";
  files["UI/Login/Login"] = R"(
    local intro = require('AVG.Story.intro')
    local again = require('AVG/Story/intro')
    return { dep = intro.name, same = intro == again }
  )";
  auto login = lua.Require("UI/Login/Login");
  ASSERT_TRUE(login);
  LuaTable t = login->AsTable();
  EXPECT_EQ(t.Get<std::string>("dep"), "intro");
  EXPECT_EQ(t.Get<bool>("same"), true);
  EXPECT_EQ(lua.Get<int>("loads"), 1);
  // Both spellings lead to the path AVG/Story/intro, so the second require finds the module
  // already loaded: its body ran once and the resolver was asked for it once.
  EXPECT_EQ(asked, (std::vector<std::string>{"UI/Login/Login", "AVG/Story/intro"}));
  // Only the preload table and the resolver are searched.
  EXPECT_EQ(One("return #package.searchers"), LuaValue(2));
}

TEST_F(LuaModules, MissingAndBrokenModulesAreLogged) {
  // Three different failures: no source at all, source that does not compile, and source that
  // compiles but raises an error when run. Each must leave its own words in the log.
  files["UI/Broken"] = "return {";
  files["UI/Throws"] = "error('at load')";
  EXPECT_FALSE(lua.Require("UI.Missing"));
  EXPECT_TRUE(errors.Contains("no script 'UI/Missing'")) << errors.Last();
  EXPECT_FALSE(lua.Require("UI.Broken"));
  EXPECT_TRUE(errors.Contains("error loading module 'UI/Broken'")) << errors.Last();
  EXPECT_TRUE(errors.Contains("UI/Broken.lua")) << errors.Last();
  EXPECT_FALSE(lua.Require("UI.Throws"));
  EXPECT_TRUE(errors.Contains("at load")) << errors.Last();
  // A script catching the failure goes on.
  EXPECT_EQ(One("return (pcall(require, 'UI.Missing'))"), LuaValue(false));
}

TEST_F(LuaModules, RunModuleRunsAfreshEachTime) {
  files["AVG/Story/a"] = "runs = (runs or 0) + 1 return runs";
  // runs goes from 1 to 2, so the module's result is not kept between calls as it is with Require,
  // and the path works with or without its .lua ending.
  EXPECT_EQ(lua.RunModule("AVG/Story/a.lua")->at(0), LuaValue(1));
  EXPECT_EQ(lua.RunModule("AVG/Story/a")->at(0), LuaValue(2));
  EXPECT_FALSE(lua.RunModule("AVG/Story/none"));
  EXPECT_TRUE(errors.Contains("no script 'AVG/Story/none'"));
}

// Dots turn into slashes, except in a .lua ending, which is dropped: AVG/Story/a.lua gives
// AVG/Story/a and not AVG/Story/a/lua.
TEST(LuaModulePath, NormalisesModuleNames) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"UI.Login", "UI/Login"},
      {"AVG/Story/a.lua", "AVG/Story/a"},
      {"AVG/Story/a", "AVG/Story/a"},
      {"Init", "Init"},
      {"UI.Login.Login", "UI/Login/Login"},
  };
  for (const auto& c : cases) EXPECT_EQ(LuaState::ModulePath(c.name), c.path) << c.name;
}

}  // namespace
