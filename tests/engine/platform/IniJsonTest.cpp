/*
 * Feeds small texts to the INI and JSON readers and checks both the values and the log lines. INI
 * parsing is forgiving: a bad line costs a warning and the rest is still read. JSON parsing gives
 * a whole value or nothing, with one error logged per rejected text. The same readers are then
 * tried through files in a temporary folder.
 */
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/File.h"
#include "engine/platform/Ini.h"
#include "engine/platform/Json.h"

using engine::IniFile;

namespace platformtest {
namespace {

// One text holds the forms the parser must take: a key before any section, both separators "=" and
// ":", a CR LF line end, both comment signs, a comment after a value, and a key with no value.
constexpr const char* kAppConfigs =
    "; application configuration\n"
    "top = before any section\n"
    "[GameDefineConfig]\n"
    "ScreenWidth = 1280\n"
    "ScreenHeight=720\r\n"
    "# a comment line\n"
    "[SelkConfig]\n"
    "SoundAcf = avg_sound.acf ; inline comment\n"
    "SoundBgm: bgm\n"
    "Empty =\n"
    "[SDKInfo_Selk_Android_TW]\n"
    "ServerName = Desktop Server\n";

TEST(Ini, SectionsKeysAndValuesAsWritten) {
  IniFile ini = IniFile::Parse(kAppConfigs, "AppConfigs");
  struct Case {
    const char *section, *key, *value;
  };
  const Case cases[] = {
      {"", "top", "before any section"},
      {"GameDefineConfig", "ScreenWidth", "1280"},
      {"GameDefineConfig", "ScreenHeight", "720"},
      {"SelkConfig", "SoundAcf", "avg_sound.acf"},
      {"SelkConfig", "SoundBgm", "bgm"},
      {"SelkConfig", "Empty", ""},
      {"SDKInfo_Selk_Android_TW", "ServerName", "Desktop Server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_TRUE(ini.Has(c.section, c.key));
    EXPECT_EQ(ini.Get(c.section, c.key, "fallback"), c.value);
  }
  // Names come back in byte order, not file order: "SDKInfo_Selk_Android_TW" precedes "SelkConfig"
  // because 'D' sorts before 'e'. Keys before the first header belong to the section named "".
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"", "GameDefineConfig", "SDKInfo_Selk_Android_TW", "SelkConfig"}));
  EXPECT_EQ(ini.Keys("GameDefineConfig"), (std::vector<std::string>{"ScreenHeight", "ScreenWidth"}));
  EXPECT_TRUE(ini.HasSection("SelkConfig"));
}

TEST(Ini, AbsentKeysGiveTheFallback) {
  IniFile ini = IniFile::Parse(kAppConfigs);
  struct Case {
    const char *section, *key;
  };
  // The first case differs from a real key in letter case alone, so lookup is case sensitive.
  const Case cases[] = {{"GameDefineConfig", "screenwidth"}, {"Nope", "ScreenWidth"}, {"SelkConfig", "SoundVoice"}, {"", ""}};
  for (const Case& c : cases) {
    EXPECT_FALSE(ini.Has(c.section, c.key));
    EXPECT_EQ(ini.Get(c.section, c.key, "dflt"), "dflt");
    // A null result marks absence, which Get cannot show for a key whose value equals the
    // fallback.
    EXPECT_EQ(ini.Find(c.section, c.key), nullptr);
  }
  EXPECT_EQ(ini.Get("Nope", "x"), "");
}

TEST(Ini, RepeatedAndContinuedKeysJoinTheirValues) {
  // A repeated key adds to its value with a line feed between, and an indented line continues the
  // key above it. A later line therefore does not override an earlier one.
  IniFile ini = IniFile::Parse("[s]\nlist = a\nlist = b\nlong = first\n  second\n");
  EXPECT_EQ(ini.Get("s", "list"), "a\nb");
  EXPECT_EQ(ini.Get("s", "long"), "first\nsecond");
}

TEST(Ini, LongLinesAreReadWhole) {
  std::string value(5000, 'v');
  IniFile ini = IniFile::Parse("[Pylorn.Lua]\nPaths = " + value + "\nAfter = 1\n");
  EXPECT_EQ(ini.Get("Pylorn.Lua", "Paths"), value);
  // The next key shows that the reader resumed at the right line after the 5000 characters.
  EXPECT_EQ(ini.Get("Pylorn.Lua", "After"), "1");
}

TEST(Ini, MalformedLinesAreLoggedAndSkipped) {
  // These tests have no fixture to zero the shared counts, so earlier warnings must be cleared
  // here.
  engine::Log::ResetCounts();
  IniFile ini = IniFile::Parse("[ok]\na = 1\nthis line has no separator\n[broken\nb = 2\n", "bad.ini");
  EXPECT_GT(engine::Log::Count(engine::LogLevel::Warning), 0);
  // The name passed to Parse has no effect on the values; it tells the reader of the log which
  // text was bad.
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Warning).find("bad.ini"), std::string::npos);
  EXPECT_EQ(ini.Get("ok", "a"), "1");
  EXPECT_TRUE(IniFile::Parse("").Empty());
  EXPECT_TRUE(IniFile::Parse(std::string("[a]\nk=1\0[b]\nj=2\n", 17)).Has("a", "k"));
}

class IniFileTest : public TempDirTest {};

TEST_F(IniFileTest, LoadReadsAFileAndAMissingFileGivesNothing) {
  ASSERT_TRUE(engine::File::WriteText(PathOf("AppConfigs.ini"), kAppConfigs));
  EXPECT_EQ(IniFile::Load(PathOf("AppConfigs.ini")).Get("GameDefineConfig", "ScreenWidth"), "1280");
  EXPECT_TRUE(IniFile::Load(PathOf("missing.ini")).Empty());
}

TEST(Json, ParseGivesAValueOrNothing) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {R"({"callbackType": 1003, "result": "10010"})", true},
      {"[1, 2.5, null, true]", true},
      {"  42 ", true},
      {"{\"a\": ", false},
      {"", false},
      {"{'single': 1}", false},
      {"{} trailing", false},
      {std::string("\"\xff\""), false},  // invalid UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case so that the check below can demand exactly one error, or none.
    engine::Log::ResetCounts();
    auto json = engine::ParseJson(c.text, "answer");
    EXPECT_EQ(json.has_value(), c.ok);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), c.ok ? 0 : 1);
  }
  auto json = engine::ParseJson(R"({"callbackType": 1003, "accessKey": "k"})");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["callbackType"].get<int>(), 1003);
  EXPECT_EQ(json->value("accessKey", ""), "k");
}

TEST(Json, TextOutputSurvivesInvalidUtf8) {
  // The byte 0xff cannot occur in UTF-8. ParseJson rejects such text, so parsing the output again
  // proves that JsonText wrote valid UTF-8.
  engine::Json j = {{"name", std::string("bad \xff byte")}, {"n", 1}};
  std::string text = engine::JsonText(j);
  EXPECT_NE(text.find("\"n\":1"), std::string::npos);
  auto back = engine::ParseJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["n"], 1);
  // With an indent of 2, members start on their own lines after two spaces.
  EXPECT_NE(engine::JsonText(j, 2).find("\n  "), std::string::npos);
}

TEST_F(IniFileTest, JsonFilesLoadOrLogTheirPath) {
  ASSERT_TRUE(engine::File::WriteText(PathOf("a.json"), R"({"x": [1, 2]})"));
  ASSERT_TRUE(engine::File::WriteText(PathOf("bad.json"), "{"));
  EXPECT_EQ((*engine::LoadJsonFile(PathOf("a.json")))["x"][1], 2);
  // Clears the counts after the good load, so the last error can be tied to the bad file.
  engine::Log::ResetCounts();
  EXPECT_FALSE(engine::LoadJsonFile(PathOf("bad.json")));
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("bad.json"), std::string::npos);
  EXPECT_FALSE(engine::LoadJsonFile(PathOf("none.json")));
}

}  // namespace
}  // namespace platformtest
