// Command argument texts and the helpers commands read them with.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/ExecutionTrace.h"
#include "src/story/talk/TalkAction.h"
#include "tests/support/TestSupport.h"

namespace storytest {
namespace {

using avg::AVGUtils;
using Dict = AVGUtils::StringDict;
using Numbers = AVGUtils::NumberDict;
using Strings = std::vector<std::string>;

int ArgumentErrors(const testsupport::LogCapture& log) { return log.Count("脚本参数错误: "); }

TEST(ArgumentTextTest, TextsParseFromTheEndWithTheFirstOccurrenceOfAKeyWinning) {
  struct Case {
    std::string what;
    std::string text;
    Dict dict;
    Strings logged;  // tokens reported as argument errors
  };
  const std::vector<Case> cases = {
      {"values with blanks", "name:A content:Hello world texttype:1",
       {{"name", "A"}, {"content", "Hello world"}, {"texttype", "1"}}, {}},
      {"a word after the last value belongs to it", "a:1 b", {{"a", "1 b"}}, {}},
      {"first occurrence wins", "x:1 x:2", {{"x", "1"}}, {}},
      {"two colons in a token", "content:12:30 name:B", {{"name", "B"}}, {"content:12:30"}},
      {"two colons at the end", "a:1 b:2:3", {{"a", "1"}}, {"b:2:3"}},
      {"double blank", "a:1  b:2", {{"a", "1"}, {"b", "2"}}, {}},
      {"empty key", ":5", {{"", "5"}}, {}},
      {"parts are not trimmed", "a: 1", {{"a", " 1"}}, {}},
      {"a key cut from the end keeps an empty value", "name:A content:", {{"name", "A"}, {"content", ""}}, {}},
      {"a full-width colon is text", "name:甲：乙 t:1", {{"name", "甲：乙"}, {"t", "1"}}, {}},
      {"a leading blank is not a separator", " a:1", {{"a", "1"}}, {}},
      {"trailing blanks", "a:1   ", {{"a", "1"}}, {}},
      {"no colon at all", "hello world", {}, {"hello world"}},
      {"empty text", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::LogCapture log;
    EXPECT_EQ(AVGUtils::str2dict(c.text), c.dict) << "«" << c.text << "»";
    EXPECT_EQ(ArgumentErrors(log), static_cast<int>(c.logged.size()));
    for (const std::string& token : c.logged) EXPECT_EQ(log.Count("脚本参数错误: " + token), 1) << token;
  }
}

TEST(ArgumentTextTest, TheNumberFormPutsEachValueIntoOneOfTheTwoDictionaries) {
  struct Case {
    std::string what;
    std::string text;
    bool withStrings, withNumbers;
    Dict strings;
    Numbers numbers;
  };
  const std::vector<Case> cases = {
      {"both", "t:1.5 name:A", true, true, {{"name", "A"}}, {{"t", 1.5f}}},
      {"blanks around a number", "t: 2 ", true, true, {}, {{"t", 2.0f}}},
      {"signs and exponents", "a:-0.25 b:+3 c:1e3", true, true, {}, {{"a", -0.25f}, {"b", 3.0f}, {"c", 1000.0f}}},
      {"no number dictionary: every value is text", "t:1.5 name:A", true, false, {{"t", "1.5"}, {"name", "A"}}, {}},
      {"no string dictionary: text values are dropped", "t:1.5 name:A", false, true, {}, {{"t", 1.5f}}},
      {"not quite a number", "t:1.5s", true, true, {{"t", "1.5s"}}, {}},
      {"empty text", "", true, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dict strings;
    Numbers numbers;
    AVGUtils::str2dict(c.text, c.withStrings ? &strings : nullptr, c.withNumbers ? &numbers : nullptr);
    EXPECT_EQ(strings, c.strings);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST(ArgumentTextTest, TheNumberFormOverwritesWithoutClearing) {
  Dict strings = {{"keep", "me"}, {"name", "old"}};
  Numbers numbers = {{"n", 9.0f}};
  AVGUtils::str2dict("name:new t:2", &strings, &numbers);
  EXPECT_EQ(strings, (Dict{{"keep", "me"}, {"name", "new"}}));
  EXPECT_EQ(numbers, (Numbers{{"n", 9.0f}, {"t", 2.0f}}));
}

TEST(ArgumentTextTest, DictionariesWriteInTheirOwnOrderAndReadBackToTheSameEntries) {
  const std::vector<std::pair<std::string, std::string>> inserted = {{"b", "x"}, {"a", "1"}};
  EXPECT_EQ(AVGUtils::dict2str(inserted), "b:x a:1 ");
  EXPECT_EQ(AVGUtils::dict2str(Dict{{"a", "1"}, {"b", "x"}}), "a:1 b:x ");
  EXPECT_EQ(AVGUtils::dict2str(Dict{}), "");
  EXPECT_EQ(AVGUtils::dict2str(Numbers{{"a", 1.0f}, {"b", 0.5f}}), "a:1 b:0.5 ");

  const Numbers numbers = {{"a", 0.1f}, {"b", 1e-7f}, {"c", 123456.79f}, {"d", -3.0f}, {"e", 16777216.0f}};
  Numbers back;
  AVGUtils::str2dict(AVGUtils::dict2str(numbers), nullptr, &back);
  EXPECT_EQ(back, numbers);
  const Dict strings = {{"name", "A"}, {"content", "Hello world"}};
  EXPECT_EQ(AVGUtils::str2dict(AVGUtils::dict2str(strings)), strings);
}

TEST(ArgumentTextTest, ColoursReadFromHexTextAndWriteBackInLowerCase) {
  struct Case {
    std::string text;
    float alpha;
    std::optional<engine::Color> colour;  // empty: a format error
  };
  const std::vector<Case> cases = {
      {"#FF000080", 1.0f, engine::Color(1, 0, 0, 128 / 255.0f)},
      {"#00FF00", 0.5f, engine::Color(0, 1, 0, 0.5f)},
      {"#abcdef", 1.0f, engine::Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1)},
      {"#FF00008", 1.0f, std::nullopt},  // the mark and seven digits
      {"FF0000", 1.0f, std::nullopt},    // no mark
      {"FF000000", 1.0f, std::nullopt},  // no mark, nine characters' worth of digits
      {"#GG0000", 1.0f, std::nullopt},
      {"#-F0000", 1.0f, std::nullopt},
      {"", 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AVGUtils::tryHex2color(c.text, c.alpha), c.colour);
    if (c.colour) {
      EXPECT_EQ(AVGUtils::hex2color(c.text, c.alpha), *c.colour);
    } else {
      try {
        AVGUtils::hex2color(c.text, c.alpha);
        ADD_FAILURE() << "no error";
      } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "color format error:" + c.text);
      }
    }
  }
  EXPECT_EQ(AVGUtils::color2hex(engine::Color::White()), "#ffffffff");
  EXPECT_EQ(AVGUtils::color2hex(engine::Color(0.5f, 0, 0, 1)), "#800000ff");  // 127.5: half to even
  EXPECT_EQ(AVGUtils::color2hex(engine::Color(1.5f, -0.2f, 0, 0)), "#ff000000");  // kept within a byte
  EXPECT_EQ(AVGUtils::color2hex(AVGUtils::hex2color("#12AB34CD", 1)), "#12ab34cd");
}

TEST(ArgumentTextTest, VectorsTakeTheNamedFieldsOverTheirDefaults) {
  const Numbers dict = {{"x", 3}, {"y", 4}, {"z", 5}, {"", 7}};
  EXPECT_EQ(AVGUtils::getVec2FromDict({{"x", 3}}, "x y", 1, 2), engine::Vec2(3, 2));
  EXPECT_EQ(AVGUtils::getVec2FromDict(dict, "y x", 1, 2), engine::Vec2(4, 3));
  EXPECT_EQ(AVGUtils::getVec2FromDict(dict, "x", 1, 2), engine::Vec2(3, 2));
  EXPECT_EQ(AVGUtils::getVec2FromDict(dict, "q x z", 1, 2), engine::Vec2(1, 3));  // only two names count
  EXPECT_EQ(AVGUtils::getVec2FromDict(dict, " y", 1, 2), engine::Vec2(7, 4));     // an empty name keeps its place
  EXPECT_EQ(AVGUtils::getVec3FromDict(dict, "x y z", 0, 0, 0), engine::Vec3(3, 4, 5));
  EXPECT_EQ(AVGUtils::getVec3FromDict(dict, "z  x", 1, 2, 3), engine::Vec3(5, 7, 3));
  EXPECT_EQ(AVGUtils::getVec3FromDict({}, "x y z", 1, 2, 3), engine::Vec3(1, 2, 3));
}

TEST(ArgumentTextTest, ExecutionTracesNameTheirScriptPosition) {
  using avg::CallScriptType;
  const avg::ExecutionTrace inFile(CallScriptType::CallFuncInFile, "AVG/Story/chapter1.lua", "main", 3);
  EXPECT_EQ(inFile.file, "chapter1");
  EXPECT_EQ(inFile.field(), "chapter1:main");
  EXPECT_EQ(inFile.ToString(), "CallFuncInFile:chapter1:main:3");
  const avg::ExecutionTrace wholeFile(CallScriptType::CallFile, "intro.lua", "", 0);
  EXPECT_EQ(wholeFile.field(), "intro");
  EXPECT_EQ(wholeFile.ToString(), "CallFile:intro::0");
  const avg::ExecutionTrace noPath(CallScriptType::CallFunc, "", "f", 12);
  EXPECT_EQ(noPath.file, "");
  EXPECT_EQ(noPath.ToString(), "CallFunc::f:12");
  EXPECT_EQ(avg::ExecutionTrace().ToString(), "None:::0");
}

class PlainAction : public avg::ActionBase {};

TEST(ArgumentTextTest, ANewCommandIsUnnumberedNotStartedAndReady) {
  PlainAction action;
  EXPECT_EQ(action.Index, -1);
  EXPECT_EQ(action.GetState(), avg::ActionState::NotStart);
  EXPECT_EQ(action.GetLoadingState(), avg::LoadingState::Complete);
  EXPECT_EQ(action.ClassName(), "PlainAction");

  const auto dict = action.SetArgs("name:hero pos:1", avg::SaveCond::Latest);
  ASSERT_TRUE(dict.has_value());
  EXPECT_EQ(dict->at("pos"), "1");
  EXPECT_EQ(action.target, "hero");
  EXPECT_EQ(action.args, "name:hero pos:1");
  EXPECT_EQ(action.ditry(), avg::SaveCond::Latest);

  action.SetArgs("pos:1");
  EXPECT_EQ(action.target, "PlainAction");
  EXPECT_FALSE(action.SetArgs("name:hero", avg::SaveCond::Remove, "bg").has_value());
  EXPECT_EQ(action.target, "bg");
  EXPECT_EQ(action.args, "name:hero");
}

TEST(ArgumentTextTest, ACommandReReadsItsOwnTextWhateverItsLength) {
  // Short texts live inside the string; longer ones on the heap, where
  // replacing the text frees the buffer a view of it points into.
  for (const std::string text : {"ax:1 bx:2", "name:hero ax:10000 bx:20000 pos:3"}) {
    SCOPED_TRACE(text);
    PlainAction action;
    action.SetArgs(text);
    const auto dict = action.SetArgs(action.args);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(action.args, text);
    EXPECT_EQ(dict->at("ax"), text.size() > 15 ? "10000" : "1");
    EXPECT_EQ(action.target, text.size() > 15 ? "hero" : "PlainAction");
  }
}

TEST(ArgumentTextTest, ALineWithMissingKeysIsLoggedAndMadeWithEmptyValues) {
  struct Case {
    std::string text;
    std::string name, content;
    int talkType;
    bool selText;
    bool logged;
  };
  const std::vector<Case> cases = {
      {"name:A content:Hello world texttype:1", "A", "Hello world", 1, false, false},
      {"name:A content:Hi seltext:1", "A", "Hi", -1, true, false},
      {"name:A content:Hi texttype:x seltext:0", "A", "Hi", -1, false, false},
      {"content:Hi", "", "Hi", -1, false, true},
      {"name:A", "A", "", -1, false, true},
      {"", "", "", -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::LogCapture log;
    avg::TalkAction line(c.text);
    EXPECT_EQ(line.m_SpeakerName, c.name);
    EXPECT_EQ(line.m_Content, c.content);
    EXPECT_EQ(line.m_TalkType, c.talkType);
    EXPECT_EQ(line.IsSelText(), c.selText);
    EXPECT_EQ(log.Count("TalkAction: a line needs a name and a content"), c.logged ? 1 : 0);
  }
}

TEST(ArgumentTextTest, WholeNumbersReadWithBlanksAndNeverThrow) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const std::vector<Case> cases = {
      {"3", 3}, {" 12 ", 12}, {"-4", -4}, {"", std::nullopt}, {"abc", std::nullopt},
      {"99999999999999999999", std::nullopt},  // does not fit: no exception out of a queueing command
  };
  for (const Case& c : cases) EXPECT_EQ(avg::AVGUtils::ParseInt(c.text), c.value) << c.text;
  const avg::AVGUtils::StringDict dict = {{"texttype", "2"}, {"seltext", "x"}};
  EXPECT_EQ(avg::AVGUtils::IntValue(dict, "texttype"), 2);
  EXPECT_EQ(avg::AVGUtils::IntValue(dict, "seltext"), std::nullopt);
  EXPECT_EQ(avg::AVGUtils::IntValue(dict, "missing"), std::nullopt);
  EXPECT_NO_THROW(avg::TalkAction("name:A content:B texttype:99999999999999999999"));
}

}  // namespace
}  // namespace storytest
