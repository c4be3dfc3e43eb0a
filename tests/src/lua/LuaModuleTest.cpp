// The Lua host: script names and paths, running scripts from the packed
// folder only, what a script's result is, imports and their cache, failures,
// the host as the scripts see it, and the flag maps handed to scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/Debuger.h"
#include "src/core/LuaModule.h"
#include "tests/src/lua/LuaHostFixture.h"

namespace luahost {
namespace {

using avg::LuaModule;
using avg::LuaScriptResult;
using engine::LuaValue;

// The suffix has to go before the dots are turned: the other order would make AVG/Story/a.lua into
// AVG/Story/a/lua, with no suffix left to cut. Slashes already in a name are kept, and an empty
// name stays empty.
TEST(LuaModuleNames, FormatLuaModuleNameCutsTheLuaSuffixAndTurnsDotsIntoSlashes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"UI.Login", "UI/Login"},
      {"UI/Login", "UI/Login"},
      {"AVG/Story/a.lua", "AVG/Story/a"},
      {"AVG.Story.a.lua", "AVG/Story/a"},
      {"Init", "Init"},
      {"a.lua.lua", "a/lua"},  // only the last ".lua" goes; the rest are dots
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaModule::FormatLuaModuleName(c.in), c.out) << c.in;
}

// The folder is matched with its case and its slash, so lua/Init and a bare Lua come back whole.
// It is cut once and not repeatedly: Lua/Lua/x keeps its second Lua/.
TEST(LuaModuleNames, GetLuaFilebaseDropsOneLeadingLuaFolder) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"Lua/Init.lua.bytes", "Init.lua.bytes"},
      {"Lua/Lua/x", "Lua/x"},
      {"lua/Init", "lua/Init"},
      {"Init", "Init"},
      {"Lua", "Lua"},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaModule::GetLuaFilebase(c.in), c.out) << c.in;
}

// What is refused is a whole segment of two dots, not two dots in a row, so a..b/c passes while
// AVG/.. fails although it would climb no higher than the base folder. An empty path, a leading
// slash, a drive prefix and a backslash are refused as well.
TEST(LuaModuleNames, RelativeDataPathsStayInsideTheirFolder) {
  struct Case {
    const char* path;
    bool ok;
  };
  const Case cases[] = {
      {"AVG/Story/prologue", true}, {"Init", true},         {"a..b/c", true},       {"", false},
      {"../Init", false},           {"AVG/../../x", false}, {"AVG/..", false},      {"/etc/passwd", false},
      {"C:/Windows", false},        {"AVG\\Story", false},  {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaModule::IsRelativeDataPath(c.path), c.ok) << c.path;
  // The length is given so that the string holds all three characters. Built from the literal
  // alone it would stop at the zero and test just "a", which is a good path.
  EXPECT_FALSE(LuaModule::IsRelativeDataPath(std::string("a\0b", 3)));
}

TEST_F(LuaHostTest, GetScriptPathJoinsTheLuaPathTheNameAndTheBundleExtension) {
  EXPECT_EQ(LuaModule::GetScriptPath("Init"), "Lua/Init.lua.bytes");
  EXPECT_EQ(LuaModule::GetScriptPath("AVG/Story/prologue"), "Lua/AVG/Story/prologue.lua.bytes");
}

TEST_F(LuaHostTest, WithLuaPathLuaAndExtensionAbTheInitScriptIsLuaInitLuaabNamedInitLuaab) {
  // The fixture has already opened a host with its own settings, so that one goes before another
  // is opened with the extension ab. gtest calls TearDown once more after the body, for the second
  // host.
  TearDown();
  Open("Lua", "ab");
  EXPECT_EQ(LuaModule::GetScriptPath("Init"), "Lua/Init.luaab");
  // The global is set on the first line and the error raised on the second, so the checks can tell
  // that the chunk ran and that the message counts lines from 1.
  Script("Init", "initRan = true\nerror('stop here')\n");
  EXPECT_THROW(host->CallScript("Init"), avg::LuaScriptError);
  // Nothing is rolled back when a script fails: what it set before the error is still there.
  EXPECT_EQ(Lua().Get<bool>("initRan"), true);
  // The chunk is named after the path without its "Lua/" folder.
  EXPECT_GE(log->Count("Init.luaab:2: stop here"), 1);
}

// Exactly one returned value gives a plain result and any other number gives a list, so a script
// that returns nothing yields an empty list, not a nil value. Callers should ask IsList first,
// since Value on the two-value result reads as nil.
TEST_F(LuaHostTest, AScriptsResultIsItsOneValueOrTheListOfItsValues) {
  Script("One", "return { name = 'Rin' }");
  Script("Two", "return 'lantern', 7");
  Script("None", "local x = 1");
  Script("Number", "return 3");

  LuaScriptResult one = host->CallScript("One");
  EXPECT_FALSE(one.IsList());
  ASSERT_EQ(one.Value().GetKind(), LuaValue::Kind::Table);  // the table itself, not a list holding it
  EXPECT_EQ(one.Value().AsTable().Get<std::string>("name"), "Rin");

  LuaScriptResult two = host->CallScript("Two");
  EXPECT_TRUE(two.IsList());
  // ASSERT, not EXPECT: indexing a shorter vector in the next checks would be undefined behaviour.
  ASSERT_EQ(two.Values().size(), 2u);
  EXPECT_EQ(two.Values()[0], LuaValue("lantern"));
  EXPECT_EQ(two.Values()[1], LuaValue(7));
  EXPECT_TRUE(two.Value().IsNil());

  LuaScriptResult none = host->CallScript("None");
  EXPECT_TRUE(none.IsList());
  EXPECT_TRUE(none.Values().empty());

  EXPECT_EQ(host->CallScript("Number").Value(), LuaValue(3));
}

TEST_F(LuaHostTest, ExecuteScriptRunsTextUnderTheFileBaseAndItsOutFormReportsSuccess) {
  LuaScriptResult result;
  EXPECT_TRUE(host->ExecuteScript("return 1, 2", "Lua/Inline.lua", result));
  EXPECT_EQ(result.Values().size(), 2u);
  EXPECT_THROW(host->ExecuteScript("error('inline')", "Lua/Inline.lua"), avg::LuaScriptError);
  EXPECT_GE(log->Count("Inline.lua:1: inline"), 1);
}

TEST_F(LuaHostTest, ImportingTheSameNameTwiceRunsTheScriptOnceAndReturnsTheSameValue) {
  // The counter is a global, so it lasts from run to run: the first run makes it 0 + 1 = 1, and an
  // unwanted second run would show as 2.
  Script("UI/Login", "runs = (runs or 0) + 1\nreturn { opened = false }");
  LuaScriptResult first = host->Import("UI/Login");
  LuaScriptResult second = host->Import("UI/Login");
  EXPECT_EQ(Lua().Get<int>("runs"), 1);
  EXPECT_EQ(first.Value(), second.Value());  // one table, by identity
  EXPECT_EQ(host->CacheCount(), 1u);
}

// The cache is keyed by the name as the caller wrote it, while the path is built from the
// formatted name. Both spellings read the same file, yet each runs it once and keeps its own
// table. The third import finds the first entry, so runs is 2 and not 3. A module imported under
// two spellings therefore has two separate states.
TEST_F(LuaHostTest, UILoginAndUISlashLoginRunTheSameFileButCacheTwoEntries) {
  Script("UI/Login", "runs = (runs or 0) + 1\nreturn {}");
  host->Import("UI.Login");
  host->Import("UI/Login");
  host->Import("UI.Login");
  EXPECT_EQ(Lua().Get<int>("runs"), 2);
  EXPECT_EQ(host->CacheCount(), 2u);
}

TEST_F(LuaHostTest, ClearCacheForgetsOneNameAndClearAllCacheEveryName) {
  Script("A", "runs = (runs or 0) + 1\nreturn 1");
  Script("B", "return 2");
  host->Import("A");
  host->Import("B");
  // The return value tells whether there was an entry to drop, so a second call for A and a name
  // that was not imported both give false. B keeps its entry throughout.
  EXPECT_TRUE(host->ClearCache("A"));
  EXPECT_FALSE(host->ClearCache("A"));
  EXPECT_FALSE(host->ClearCache("never"));
  EXPECT_EQ(host->CacheCount(), 1u);
  host->Import("A");
  EXPECT_EQ(Lua().Get<int>("runs"), 2);  // ran again after its entry went
  host->ClearAllCache();
  EXPECT_EQ(host->CacheCount(), 0u);
}

// Neither Import nor TryImport stores its result while the mode is off, so the two calls run the
// script twice. The mode is static and is set without going through a host object.
TEST_F(LuaHostTest, WithTheCacheModeOffImportsRunEveryTimeAndNothingIsKept) {
  Script("A", "runs = (runs or 0) + 1\nreturn 1");
  EXPECT_TRUE(LuaModule::CacheMode());
  LuaModule::SetCacheMode(false);
  host->Import("A");
  LuaScriptResult result;
  EXPECT_TRUE(host->TryImport("A", result));
  EXPECT_EQ(result.Value(), LuaValue(1));
  EXPECT_EQ(Lua().Get<int>("runs"), 2);
  EXPECT_EQ(host->CacheCount(), 0u);
  // A new host starts with the cache on.
  LuaModule::Close();
  // Close ends the host this pointer named, so it has to be taken anew from Open before anything
  // uses it again.
  host = LuaModule::Open();
  EXPECT_TRUE(LuaModule::CacheMode());
}

// A script that cannot be found is an assertion failure, while one that is found but does not
// compile or run is a LuaScriptError, so callers that catch only one of them miss the other. No
// case leaves a cache entry behind.
TEST_F(LuaHostTest, FailedScriptsAreLoggedRaiseAndCacheNothing) {
  Script("Broken", "local t = nil\nreturn t.field");
  Script("Syntax", "return +");
  struct Case {
    const char* name;
    const char* logged;
    bool assertion;  // else a Lua error
  };
  const Case cases[] = {
      {"Missing", "Something wrong or Not exist Lua: Lua/Missing.lua.bytes", true},
      {"Broken", "Broken.lua.bytes:2: attempt to index a nil value", false},
      {"Syntax", "cannot load 'Syntax.lua.bytes'", false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a message left by the case before cannot satisfy the count.
    log->lines.clear();
    if (c.assertion)
      EXPECT_THROW(host->Import(c.name), avg::AssertFailed) << c.name;
    else
      EXPECT_THROW(host->Import(c.name), avg::LuaScriptError) << c.name;
    EXPECT_GE(log->Count(c.logged), 1) << c.name;
    if (c.assertion) {
      EXPECT_GE(log->Count("[ERROR]"), 1) << c.name;
      EXPECT_GE(log->Count("Assert Failed! "), 1) << c.name;
    }
  }
  EXPECT_EQ(host->CacheCount(), 0u);
}

TEST_F(LuaHostTest, ScriptsRunOnlyFromThePackedFolder) {
  // A script dropped into the writable folder is never run, not even to
  // shadow the packed one of the same name.
  PersistentScript("Planted", "planted = true");
  EXPECT_FALSE(host->HasScript("Planted"));
  EXPECT_THROW(host->CallScript("Planted"), avg::AssertFailed);
  // Get gives an empty optional for a global that was not set, which shows that no line of the
  // script ran.
  EXPECT_EQ(Lua().Get<bool>("planted"), std::nullopt);

  Script("Chapter", "from = 'packed'");
  PersistentScript("Chapter", "from = 'persistent'");
  EXPECT_TRUE(host->HasScript("Chapter"));
  host->CallScript("Chapter");
  EXPECT_EQ(Lua().Get<std::string>("from"), "packed");

  // require() reads through the same rules.
  PersistentScript("Only", "return 1");
  // The dotted name given to require is turned into the path Lib/Util, just as for an import.
  Script("Lib/Util", "return { twice = function(n) return 2 * n end }");
  EXPECT_EQ(Run("return require('Lib.Util').twice(21)"), LuaValue(42));
  // Lua().Run reports a failed chunk by a result that tests false, which suits a require that is
  // expected to fail.
  EXPECT_FALSE(Lua().Run("return require('Only')", "test"));
}

TEST_F(LuaHostTest, NamesThatLeaveTheLuaFolderAreRefused) {
  // The file is written beside the Lua folder and not in it, so that ../Secret names something
  // that exists. Without it the refusals would pass merely because there was nothing to find.
  testsupport::WriteFile(packed + "/Secret.lua.bytes", "leaked = true");
  const char* names[] = {"../Secret", "AVG/../../Secret", "/etc/hostname", "..\\Secret"};
  for (const char* name : names) {
    EXPECT_FALSE(host->HasScript(name)) << name;
    EXPECT_THROW(host->CallScript(name), avg::AssertFailed) << name;
  }
  EXPECT_FALSE(Lua().Run("return require('../Secret')", "test"));
  EXPECT_EQ(Lua().Get<bool>("leaked"), std::nullopt);
}

TEST_F(LuaHostTest, ScriptsReachTheHostThroughLuaModuleInstance) {
  Script("UI/Login", "runs = (runs or 0) + 1\nreturn { title = 'Lantern Isle' }");
  Script("Two", "return 1, 2");
  // These three calls use the same spelling, so they share one cache entry and the script runs
  // once for all of them.
  EXPECT_EQ(Run("return LuaModule.Instance:Import('UI.Login').title"), LuaValue("Lantern Isle"));
  EXPECT_EQ(Run("return LuaModule.Instance:DoImportScript('UI.Login').title"), LuaValue("Lantern Isle"));
  EXPECT_EQ(Run("return LuaModule.Instance:TryImport('UI.Login').title"), LuaValue("Lantern Isle"));
  EXPECT_EQ(Lua().Get<int>("runs"), 1);
  // Several values reach the script as one table, so the length is 2. A single value arrives as
  // itself, which is why title can be read straight from an import.
  EXPECT_EQ(Run("return #LuaModule.Instance:CallScript('Two')"), LuaValue(2));
  EXPECT_EQ(Run("return LuaModule.Instance:HasScript('UI/Login')"), LuaValue(true));
  EXPECT_EQ(Run("return LuaModule.Instance:ClearCache('UI.Login')"), LuaValue(true));
  // Opening the host and importing scripts does not count as initialising it: IsInited is still
  // false and the progress still 0.
  EXPECT_EQ(Run("LuaModule.Instance:ClearAllCache() return LuaModule.Instance.IsInited"), LuaValue(false));
  EXPECT_EQ(Run("return LuaModule.Instance.InitProgress"), LuaValue(0.0));
  EXPECT_EQ(Run("return LuaModule.Instance.CacheMode"), LuaValue(true));
  // Functions that need no instance are called with a dot on the LuaModule table. The instance
  // methods take a colon, which passes the instance as the first argument.
  EXPECT_EQ(Run("return LuaModule.FormatLuaModuleName('UI.Login')"), LuaValue("UI/Login"));
  EXPECT_EQ(Run("return LuaModule.GetLuaFilebase('Lua/Init')"), LuaValue("Init"));
  EXPECT_EQ(Run("return LuaModule.GetScriptPath('Init')"), LuaValue("Lua/Init.lua.bytes"));
  // A failure is a Lua error the script can catch, never a C++ exception.
  EXPECT_EQ(Run("local ok, err = pcall(function() return LuaModule.Instance:CallScript('Missing') end)\n"
                "return (not ok) and err:find('Not exist Lua', 1, true) ~= nil"),
            LuaValue(true));
  // The assignment goes through to the switch that C++ reads; it does not merely leave a field on
  // the Lua side.
  EXPECT_EQ(Run("LuaModule.Instance.CacheMode = false return LuaModule.Instance.CacheMode"), LuaValue(false));
  EXPECT_FALSE(LuaModule::CacheMode());
}

// Bindings are kept by name apart from any host, and each Open applies them again. The counter
// follows this: 1 when the binding is added to the open host, still 1 when its replacement is
// added, 2 when the next host applies the replacement, and still 2 after the removal.
TEST_F(LuaHostTest, BindingsAddedOnceReachTheOpenHostAndEveryNewOne) {
  // Static, so the bindings can count without capturing it. The reset below matters when the test
  // is repeated in one process.
  static int applied = 0;
  applied = 0;
  // The binding outlives the host, so the destructor removes it even if an exception leaves the
  // body early and later tests do not inherit it. On a normal run the explicit removal has come
  // first, and this second one finds no such name.
  struct Remove {
    ~Remove() { LuaModule::RemoveBinding("test.greeting"); }
  } remove;
  LuaModule::AddBinding("test.greeting", [](engine::LuaState& lua) {
    ++applied;
    lua.Function("Greeting.Say", [] { return std::string("good evening"); });
  });
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(Run("return Greeting.Say()"), LuaValue("good evening"));
  LuaModule::AddBinding("test.greeting", [](engine::LuaState& lua) {
    ++applied;
    lua.Function("Greeting.Say", [] { return std::string("good night"); });
  });
  EXPECT_EQ(applied, 1);  // the open host has that name already
  LuaModule::Close();
  host = LuaModule::Open();
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(Run("return Greeting.Say()"), LuaValue("good night"));
  LuaModule::RemoveBinding("test.greeting");
  LuaModule::Close();
  host = LuaModule::Open();
  EXPECT_EQ(applied, 2);
  EXPECT_TRUE(Run("return Greeting").IsNil());
}

// The script writes into the caller's own map: met_rin goes from 1 to 2 and lantern_lit is added.
// The return value tells whether the function was there to call. The script also keeps the map in
// a global, which is read after the call to show what such a kept reference gives.
TEST_F(LuaHostTest, TheFlagMapHandedToAFunctionIsTheMapItself) {
  Run(R"(
    function UpdateSavePermanentDataValue(flags)
      SaveFlags = flags
      flags.met_rin = flags.met_rin + 1
      flags.lantern_lit = 1
    end
  )");
  LuaModule::FlagMap flags{{"met_rin", 1}};
  EXPECT_TRUE(host->CallWithFlagMap("UpdateSavePermanentDataValue", flags));
  // The whole map is compared, so a stray key left by the call would fail here too.
  EXPECT_EQ(flags, (LuaModule::FlagMap{{"lantern_lit", 1}, {"met_rin", 2}}));
  // A script without the function is not called, silently.
  log->lines.clear();
  EXPECT_FALSE(host->CallWithFlagMap("UpdateMainPermanentDataValue", flags));
  EXPECT_EQ(log->lines.size(), 0u);
  // What the script kept reads the values as they were when the call ended.
  EXPECT_EQ(Run("return SaveFlags.met_rin"), LuaValue(2));
}

}  // namespace
}  // namespace luahost

namespace luahost {
namespace {

// The os, package and debug tables must still exist for the dotted names to read as nil: if debug
// were gone altogether, the chunk would stop with an index error.
TEST_F(LuaHostTest, ScriptsGetNoFileProcessOrDebugAccessAndLoadTakesTextOnly) {
  const char* absent[] = {"io", "dofile", "loadfile", "os.execute", "os.remove", "os.rename", "os.exit",
                          "os.getenv", "os.tmpname", "package.loadlib", "debug.getupvalue", "debug.setmetatable"};
  for (const char* name : absent) EXPECT_TRUE(Run(std::string("return ") + name).IsNil()) << name;
  EXPECT_EQ(Run("return type(os.time())"), engine::LuaValue("number"));
  EXPECT_EQ(Run("return load('return 6 * 7')()"), engine::LuaValue(42));
  // string.dump gives the binary form of a function. load has to turn it down the way it does text
  // it cannot compile, by returning nil and a message, not by raising an error.
  EXPECT_EQ(Run("local f, err = load(string.dump(function() return 1 end)) return f == nil and err ~= nil"),
            engine::LuaValue(true));
}

}  // namespace
}  // namespace luahost
