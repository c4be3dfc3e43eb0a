// The input script parser: each step's good forms, and every kind of bad
// line rejected with the file and line it is on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/InputScript.h"

namespace {

using app::ScriptStepKind;

// One row of the good table: a line and every field its step must come out with. The test compares
// all the fields whatever the kind, so those a kind doesn't use are given as 0, kNoKey or "", and
// a parser that writes into another kind's field fails.
struct GoodLine {
  const char* text;
  ScriptStepKind kind;
  int frames;
  float x, y;
  double seconds;
  engine::KeyCode key;
  // Compared with the step's text for every kind, so it also holds what a type step types, and is
  // "" for steps that carry no text.
  const char* word;  // path or file
};

// GoogleTest finds this by the type of its argument, so it has to stay in GoodLine's namespace.
// Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const GoodLine& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// "3_tap": the case's place and its first word, for readable test names.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  // The index comes first because GoogleTest needs unique names within a suite and many rows begin
  // with the same word. It also allows only ASCII letters, digits and underscores there, which is
  // why nothing but letters is taken from the text.
  std::string name = std::to_string(info.index) + "_";
  bool inWord = false;
  // Skips to the first run of letters, copies it and stops at its end: "  tap   10.5 0  " at index
  // 4 becomes "4_tap", and the bad row that begins with "# intro" at index 38 becomes "38_intro".
  for (const char* p = info.param.text; *p; ++p) {
    const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
    if (letter) name += *p;
    else if (inWord) break;
    // Tells a non-letter before the word, which is skipped, from the one right after it, which
    // ends the loop.
    inWord = letter;
  }
  return name;
}

// Holds no state; it ties the Steps table to ParseToOneStep, so a new row there needs no new test
// code.
class GoodLines : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ParseToOneStep) {
  const GoodLine& c = GetParam();
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(app::ParseInputScript(c.text, "s.txt", script, error)) << error;
  // Has to be fatal, since steps[0] is read next and an empty list has no such element.
  ASSERT_EQ(script.steps.size(), 1u);
  const app::ScriptStep& s = script.steps[0];
  EXPECT_EQ(s.kind, c.kind);
  // Lines are counted from 1, and each row of this table is a single line.
  EXPECT_EQ(s.line, 1);
  EXPECT_EQ(s.frames, c.frames);
  EXPECT_FLOAT_EQ(s.point.x, c.x);
  EXPECT_FLOAT_EQ(s.point.y, c.y);
  EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
  EXPECT_EQ(s.key, c.key);
  EXPECT_EQ(s.text, c.word);
}

// Stands for a step without a key. The text "key None" is rejected in the bad table, so a script
// cannot ask for this value by name.
constexpr auto kNoKey = engine::KeyCode::None;

// Blanks and tabs around the words and a closing CR are dropped, except in a type step: there one
// blank or tab ends the word "type" and the rest is text, so "type  padded " keeps its second
// blank and its last one. A wait or a hold may be 0, while a click's frame count must be at least
// 1. A click without a count gets kDefaultClickTimeoutFrames.
INSTANTIATE_TEST_SUITE_P(
    Steps, GoodLines,
    testing::Values(GoodLine{"wait 5", ScriptStepKind::Wait, 5, 0, 0, 0, kNoKey, ""},
                    GoodLine{"wait 0", ScriptStepKind::Wait, 0, 0, 0, 0, kNoKey, ""},
                    GoodLine{"wait 007", ScriptStepKind::Wait, 7, 0, 0, 0, kNoKey, ""},
                    GoodLine{"tap 640 360", ScriptStepKind::Tap, 0, 640, 360, 0, kNoKey, ""},
                    GoodLine{"  tap   10.5 0  ", ScriptStepKind::Tap, 0, 10.5f, 0, 0, kNoKey, ""},
                    GoodLine{"\ttap\t1\t2\r", ScriptStepKind::Tap, 0, 1, 2, 0, kNoKey, ""},
                    GoodLine{"hold 100 200 1.5", ScriptStepKind::Hold, 0, 100, 200, 1.5, kNoKey, ""},
                    GoodLine{"hold 0 0 0", ScriptStepKind::Hold, 0, 0, 0, 0, kNoKey, ""},
                    GoodLine{"key Escape", ScriptStepKind::Key, 0, 0, 0, 0, engine::KeyCode::Escape, ""},
                    GoodLine{"key Return", ScriptStepKind::Key, 0, 0, 0, 0, engine::KeyCode::Return, ""},
                    GoodLine{"key Space", ScriptStepKind::Key, 0, 0, 0, 0, engine::KeyCode::Space, ""},
                    GoodLine{"key F1", ScriptStepKind::Key, 0, 0, 0, 0, engine::KeyCode::F1, ""},
                    GoodLine{"click BtnPreClick", ScriptStepKind::Click, app::kDefaultClickTimeoutFrames, 0, 0, 0,
                             kNoKey, "BtnPreClick"},
                    GoodLine{"click BtnList/BtnStart 60", ScriptStepKind::Click, 60, 0, 0, 0, kNoKey,
                             "BtnList/BtnStart"},
                    GoodLine{"screenshot out/title.png", ScriptStepKind::Screenshot, 0, 0, 0, 0, kNoKey,
                             "out/title.png"},
                    // A typed text is the rest of the line after one blank:
                    // inner and outer blanks, '#' and non-ASCII kept as written.
                    GoodLine{"type Мира", ScriptStepKind::Type, 0, 0, 0, 0, kNoKey, "Мира"},
                    GoodLine{"type two  words", ScriptStepKind::Type, 0, 0, 0, 0, kNoKey, "two  words"},
                    GoodLine{"type  padded ", ScriptStepKind::Type, 0, 0, 0, 0, kNoKey, " padded "},
                    GoodLine{"  type\t#1\r", ScriptStepKind::Type, 0, 0, 0, 0, kNoKey, "#1"},
                    GoodLine{"type ｍ１", ScriptStepKind::Type, 0, 0, 0, 0, kNoKey, "ｍ１"}),
    CaseName<GoodLine>);

// One row of the bad table. Its text may span several lines, so the expected line number is given
// with it.
struct BadLine {
  const char* text;
  int line;           // where the error is
  const char* names;  // a part of the message
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class BadLines : public testing::TestWithParam<BadLine> {};

// The checks are not fatal, so a wrong line number and a wrong message in the same row are both
// reported.
TEST_P(BadLines, FailWithFileAndLine) {
  const BadLine& c = GetParam();
  app::InputScript script;
  std::string error;
  EXPECT_FALSE(app::ParseInputScript(c.text, "s.txt", script, error));
  EXPECT_TRUE(error.starts_with("s.txt:" + std::to_string(c.line) + ": ")) << error;
  EXPECT_NE(error.find(c.names), std::string::npos) << error;
}

// Step names are case-sensitive. A '#' starts a comment only as the first thing on its line, so
// after "tap 1 2" it is an extra word. A position is plain digits with an optional fraction that
// has digits on both sides of the point, which excludes signs, exponents, hex and "inf". A whole
// number too large to hold gets the same message as one that isn't a number. "type " has its
// separator but no text, so it fails like a bare "type".
INSTANTIATE_TEST_SUITE_P(
    Errors, BadLines,
    testing::Values(BadLine{"jump 1 2", 1, "unknown step \"jump\""},
                    BadLine{"Wait 5", 1, "unknown step \"Wait\""},
                    BadLine{"wait", 1, "missing a value (wait FRAMES)"},
                    BadLine{"wait -1", 1, "\"-1\" is not a whole number"},
                    BadLine{"wait +1", 1, "\"+1\" is not a whole number"},
                    BadLine{"wait 1.5", 1, "\"1.5\" is not a whole number"},
                    BadLine{"wait x", 1, "\"x\" is not a whole number"},
                    BadLine{"wait 99999999999", 1, "is not a whole number"},
                    BadLine{"wait 5 6", 1, "extra \"6\""},
                    BadLine{"tap 1", 1, "missing a value (tap X Y)"},
                    BadLine{"tap 1 2 3", 1, "extra \"3\""},
                    BadLine{"tap 1 2 # the middle", 1, "extra \"#\""},
                    BadLine{"tap -1 2", 1, "\"-1\" is not a pixel position"},
                    BadLine{"tap 1 y", 1, "\"y\" is not a pixel position"},
                    BadLine{"tap 1e3 2", 1, "\"1e3\" is not a pixel position"},
                    BadLine{"tap 1. 2", 1, "\"1.\" is not a pixel position"},
                    BadLine{"tap .5 2", 1, "\".5\" is not a pixel position"},
                    BadLine{"tap 0x10 2", 1, "\"0x10\" is not a pixel position"},
                    BadLine{"tap inf 2", 1, "\"inf\" is not a pixel position"},
                    BadLine{"hold 1 2", 1, "missing a value (hold X Y SECONDS)"},
                    BadLine{"hold 1 2 x", 1, "\"x\" is not a number of seconds"},
                    BadLine{"hold 1 2 3 4", 1, "extra \"4\""},
                    BadLine{"key", 1, "missing a value (key NAME)"},
                    BadLine{"key Bogus", 1, "unknown key \"Bogus\""},
                    BadLine{"key None", 1, "unknown key \"None\""},
                    BadLine{"key Escape Return", 1, "extra \"Return\""},
                    BadLine{"click", 1, "missing a value (click PATH [FRAMES])"},
                    BadLine{"click /BtnStart", 1, "not an object path"},
                    BadLine{"click BtnList/", 1, "not an object path"},
                    BadLine{"click BtnList//BtnStart", 1, "not an object path"},
                    BadLine{"click BtnStart 0", 1, "\"0\" is not a whole number of frames from 1"},
                    BadLine{"click BtnStart soon", 1, "\"soon\" is not a whole number"},
                    BadLine{"click BtnStart 10 20", 1, "extra \"20\""},
                    BadLine{"screenshot", 1, "missing a value (screenshot FILE)"},
                    BadLine{"screenshot a b", 1, "extra \"b\""},
                    BadLine{"type", 1, "missing a value (type TEXT)"},
                    BadLine{"type ", 1, "missing a value (type TEXT)"},
                    BadLine{"typed Мира", 1, "unknown step \"typed\""},
                    // The line number counts blank and comment lines, in either line ending.
                    BadLine{"# intro\n\nwait 5\n  # indented\ntap 1\n", 5, "tap X Y"},
                    BadLine{"wait 1\r\n\r\nwait 2\r\nbogus\r\n", 4, "unknown step \"bogus\""}),
    CaseName<BadLine>);

// A binary file given as the script: its bytes are echoed escaped, never
// raw, so the message cannot drive the terminal; text stays as written.
TEST(InputScriptParse, MessagesEchoControlAndNonTextBytesEscaped) {
  // The line is a std::string and not a C string because one row contains zero bytes, which would
  // end it early.
  struct Case {
    std::string line;
    std::string echoed;  // a part of the message
  };
  // The ELF row gives its length, 9, so that the two closing zero bytes are kept. Its literal is
  // split after \x7f because the E would be read as another hex digit of the escape; the "1" after
  // \x9b is split off for the same reason. In the last row the backslash is an ordinary printable
  // character, echoed as written and not decoded.
  const Case cases[] = {
      {"\x1b[2J\x1b[31m", "unknown step \"\\x1b[2J\\x1b[31m\""},
      {std::string("\x7f" "ELF\x02\x01\x01\0\0", 9), "unknown step \"\\x7fELF\\x02\\x01\\x01\\x00\\x00\""},
      {"wait \x07\x08", "\"\\x07\\x08\" is not a whole number"},
      {"key \r\x1b", "unknown key \"\\x0d\\x1b\""},  // a CR inside a line is no line end
      {"click a/b c\x9b", "\"c\\x9b\" is not a whole number"},  // no UTF-8: a lone byte
      {"click a/b \xc2\x9b" "1", "\"\\xc2\\x9b1\""},        // the C1 control CSI
      {"click a/b \xe2\x80", "\"\\xe2\\x80\""},             // cut short
      {"caf\xc3\xa9 \xe6\xbd\xae", "unknown step \"caf\xc3\xa9\""},  // UTF-8 text as it is
      {"t\\x41p 1 2", "unknown step \"t\\x41p\""},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the bytes, so the trace of a failing case doesn't send them raw to the
    // terminal either.
    SCOPED_TRACE(testing::PrintToString(c.line));
    app::InputScript script;
    std::string error;
    EXPECT_FALSE(app::ParseInputScript(c.line, "bin", script, error));
    EXPECT_NE(error.find(c.echoed), std::string::npos) << error;
    for (char ch : error) {
      // Plain char may be signed. The byte 0xc3 of "é" would then be -61, pass as below 0x20 and
      // fail the row whose UTF-8 text must stay as it is.
      const auto b = static_cast<unsigned char>(ch);
      EXPECT_FALSE(b < 0x20 || b == 0x7f) << "a raw control byte " << int(b) << " in: " << error;
    }
  }
}

TEST(InputScriptParse, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  const char* text =
      "# Title screen\n"
      "\n"
      "click BtnPreClick\n"
      "   \t\n"
      "#click Skipped\n"
      "click BtnList/BtnStart\n"
      "wait 30\n"
      "screenshot title.png";  // no final line break
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(app::ParseInputScript(text, "title.txt", script, error)) << error;
  EXPECT_EQ(script.file, "title.txt");
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[1].line, 6);
  EXPECT_EQ(script.steps[1].text, "BtnList/BtnStart");
  EXPECT_EQ(script.steps[2].line, 7);
  EXPECT_EQ(script.steps[3].line, 8);
  EXPECT_EQ(script.steps[3].kind, ScriptStepKind::Screenshot);
}

// A script with nothing to do is valid, whether the text is empty or holds only blank lines and
// comments.
TEST(InputScriptParse, EmptyScriptHasNoSteps) {
  app::InputScript script;
  std::string error;
  EXPECT_TRUE(app::ParseInputScript("", "e.txt", script, error));
  EXPECT_TRUE(app::ParseInputScript("\n# nothing\n\n", "e.txt", script, error));
  EXPECT_TRUE(script.steps.empty());
}

TEST(InputScriptParse, StopsAtTheFirstBadLine) {
  app::InputScript script;
  std::string error;
  EXPECT_FALSE(app::ParseInputScript("wait 1\nwait x\nbogus\n", "s.txt", script, error));
  EXPECT_TRUE(error.starts_with("s.txt:2: ")) << error;
}

TEST(InputScriptParse, LoadsAFileAndNamesItInErrors) {
  const std::filesystem::path dir = testing::TempDir();
  const std::string good = (dir / "input_script_good.txt").string();
  const std::string bad = (dir / "input_script_bad.txt").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is loaded below.
  std::ofstream(good) << "wait 2\nkey Escape\n";
  std::ofstream(bad) << "wait 2\n\ntap 1 2 3\n";
  app::InputScript script;
  std::string error;
  ASSERT_TRUE(app::LoadInputScript(good, script, error)) << error;
  EXPECT_EQ(script.steps.size(), 2u);
  EXPECT_FALSE(app::LoadInputScript(bad, script, error));
  EXPECT_TRUE(error.starts_with(bad + ":3: ")) << error;
  // A file that cannot be opened is a failed load whose message names it, not an empty script.
  EXPECT_FALSE(app::LoadInputScript((dir / "no_such_script.txt").string(), script, error));
  EXPECT_NE(error.find("no_such_script.txt"), std::string::npos) << error;
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

}  // namespace
