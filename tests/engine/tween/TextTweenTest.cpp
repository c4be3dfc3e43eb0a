/*
 * Checks typed-out text at two levels: how TypingText cuts a rich text by visible characters, and
 * how tweens feed such cuts to a setter frame by frame. The text fixture's tweens read and write
 * one string, shown, and log each written value in changes, so a test can inspect both the current
 * text and the setter's history. Steps are 1/30 s, so a linear one-second tween is half done after
 * 15 frames. Loops that start several tweens call KillAll after each, because a tween left running
 * would go on writing to the same string.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TypingText.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// The text is appended to the caller's string, so each call hands in an empty one and the result
// holds this prefix alone.
std::string Prefix(const TypingText& t, std::size_t n) {
  std::string out;
  t.AppendPrefix(n, out);
  return out;
}

std::string Suffix(const TypingText& t, std::size_t n) {
  std::string out;
  t.AppendSuffix(n, out);
  return out;
}

// Tags add nothing to the count: only a, b, c, d and e are visible. At 2 the cut falls before the
// colour tag and leaves it out; at 3 it falls inside, so a closing tag is supplied.
TEST(TypingText, TagsAppearWholeAndAreClosedWhileOpen) {
  const TypingText text("ab<color=#9367CF>cd</color>e", true);
  EXPECT_EQ(text.VisibleCount(), 5u);
  const char* expected[] = {
      "", "a", "ab", "ab<color=#9367CF>c</color>", "ab<color=#9367CF>cd</color>", "ab<color=#9367CF>cd</color>e",
  };
  for (std::size_t n = 0; n <= 5; ++n) EXPECT_EQ(Prefix(text, n), expected[n]) << n;
  // A count past the end is not an error and yields the whole text.
  EXPECT_EQ(Prefix(text, 99), text.Text());
}

TEST(TypingText, VisibleCharactersByCase) {
  struct Case {
    const char* what;
    const char* text;
    bool rich;
    std::size_t visible;
    std::size_t count;
    const char* prefix;
  };
  // Markup that is not accepted as a tag counts character by character: the size tag with 0 has 8
  // characters, the letter 1 and its end tag 7, which makes 16. An end tag out of order does the
  // same: x, y, the four characters of the b end tag and z make 7. Supplied end tags are
  // lower-case, whatever case opened them.
  const Case cases[] = {
      {"nested tags close inside out", "<b>x<color=red>yz</color></b>", true, 3, 2, "<b>x<color=red>y</color></b>"},
      {"size and italics", "<size=40><i>big</i></size>!", true, 4, 1, "<size=40><i>b</i></size>"},
      {"rich text off: tags are characters", "<b>x</b>", false, 8, 2, "<b"},
      {"an open tag never closed lasts to the end", "<b>xy", true, 2, 1, "<b>x</b>"},
      {"an end tag that is not the innermost is text", "<b>x<i>y</b>z</i>", true, 7, 3, "<b>x<i>y<</i></b>"},
      {"an unknown colour is text", "<color=bogus>x</color>", true, 22, 2, "<c"},
      {"names in any case, quoted values", "<COLOR=\"#fff\">ab</Color>", true, 2, 1, "<COLOR=\"#fff\">a</color>"},
      {"a size must be a positive number", "<size=0>a</size>", true, 16, 1, "<"},
      {"a close never opened is text", "x</b>", true, 5, 3, "x</"},
      {"not a known tag", "1 <3 <u>x</u>", true, 13, 4, "1 <3"},
      {"multi-byte characters count once", "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x81", true, 3, 2,
       "\xE4\xBD\xA0\xE5\xA5\xBD"},
      {"a broken sequence counts byte by byte", "a\xE4\xBD", true, 3, 2, "a\xE4"},
      {"a lone '<' at the end", "ab<", true, 3, 3, "ab<"},
      {"empty", "", true, 0, 0, ""},
  };
  for (const auto& c : cases) {
    const TypingText text(c.text, c.rich);
    EXPECT_EQ(text.VisibleCount(), c.visible) << c.what;
    EXPECT_EQ(Prefix(text, c.count), c.prefix) << c.what;
  }
}

// The argument is how many visible characters to drop. At 2 the cut lies before the opening tag,
// which simply remains; at 3 the tag has to be written again ahead of the d; at 5 nothing is left,
// not even an end tag.
TEST(TypingText, SuffixReopensTheTagsOpenAtTheCut) {
  const TypingText text("ab<color=#9367CF>cd</color>e", true);
  EXPECT_EQ(Suffix(text, 0), text.Text());
  EXPECT_EQ(Suffix(text, 2), "<color=#9367CF>cd</color>e");
  EXPECT_EQ(Suffix(text, 3), "<color=#9367CF>d</color>e");
  EXPECT_EQ(Suffix(text, 4), "<color=#9367CF></color>e") << "well-formed even with nothing inside";
  EXPECT_EQ(Suffix(text, 5), "");
}

// Holds the string the tweens act on, standing in for a widget's text.
class TextTweenTest : public TweenTest {
 protected:
  std::string shown;
  // Every value the setter received, in order; a test that reuses the fixture for several tweens
  // clears it itself.
  std::vector<std::string> changes;
  // Linear easing makes the typed count proportional to the frame count, which the expected values
  // depend on. The lambdas capture the fixture, so the tween must end before it does; TearDown
  // kills whatever is left.
  Tween Type(const std::string& text, float duration, TextOptions options = {}) {
    return Tween::Text(
               nullptr, [this] { return shown; },
               [this](const std::string& s) {
                 shown = s;
                 changes.push_back(s);
               },
               text, duration, options)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TextTweenTest, TypingThroughARichTextTag) {
  // Five characters in one second: one every six frames.
  Type("ab<color=#9367CF>cd</color>e", 1);
  // Frame numbers add up from row to row: 5, 6, 18, 24, 30. After 5 frames 0.83 of a character is
  // due, which shows nothing; the sixth frame completes the first one.
  const std::pair<int, const char*> steps[] = {
      {5, ""},
      {1, "a"},
      {12, "ab<color=#9367CF>c</color>"},
      {6, "ab<color=#9367CF>cd</color>"},
      {6, "ab<color=#9367CF>cd</color>e"},
  };
  for (const auto& [frames, expected] : steps) {
    Frames(frames);
    EXPECT_EQ(shown, expected);
  }
  // Thirty steps give only six calls, the first of them with the empty text.
  const std::vector<std::string> all = {
      "", "a", "ab", "ab<color=#9367CF>c</color>", "ab<color=#9367CF>cd</color>", "ab<color=#9367CF>cd</color>e"};
  EXPECT_EQ(changes, all) << "the setter runs once per new character";
}

TEST_F(TextTweenTest, TypingFromTheCurrentTextOverwritesIt) {
  struct Case {
    const char* what;
    const char* current;
    const char* text;
    int frames;
    const char* expected;
  };
  // The result is the typed part followed by the old text without as many visible characters.
  // After 15 frames "abcd" has typed 2, so "xxxx" gives "ab" and "xx". For "Hello world" 5.5
  // characters are due and 5 are shown. At the end any longer remainder of the old text is gone.
  const Case cases[] = {
      {"continues a line", "Hello", "Hello world", 15, "Hello"},
      {"continues a line, later", "Hello", "Hello world", 24, "Hello wo"},
      {"overwrites another text", "xxxx", "abcd", 15, "abxx"},
      {"keeps the old text's tags whole", "<b>wxyz</b>", "abcd", 15, "ab<b>yz</b>"},
      {"at the end only the new text", "a much longer old text", "abcd", 30, "abcd"},
  };
  for (const auto& c : cases) {
    // Set before the tween is made, as the old text reaches it through the getter.
    shown = c.current;
    Type(c.text, 1, {true, true});
    Frames(c.frames);
    EXPECT_EQ(shown, c.expected) << c.what;
    TweenManager::KillAll();
  }
}

// One frame is enough to replace "old" with an empty text, since no character is due yet. The
// duration equals 15 frames and 16 are run.
TEST_F(TextTweenTest, DefaultTypingStartsFromNothingAndEndsExactly) {
  shown = "old";
  Tween t = Type("<b>ok</b>", 0.5f);
  Frames(1);
  EXPECT_EQ(shown, "");
  Frames(15);
  EXPECT_EQ(shown, "<b>ok</b>");
  EXPECT_FALSE(t.IsActive());
}

// Thirty frames cover eleven numbers, so most steps bring no new one and must not call the setter.
// The start value 0 is reported too.
TEST_F(TweenTest, CounterCountsAndSetsOnlyNewNumbers) {
  std::vector<int> values;
  Tween::Counter(
      nullptr, 0, 10, [&](int v) { values.push_back(v); }, 1)
      .SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(values.back(), 5);
  Frames(15);
  EXPECT_EQ(values.back(), 10);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(values, expected);
}

}  // namespace

namespace scramble {

// Splits a UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    // Bytes of the form 10xxxxxx belong to the character before them: E2 98 85 gives n = 3.
    // Starting at one guarantees progress.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace scramble

TEST_F(TextTweenTest, ScrambledTypingFillsTheRestWithCharactersOfItsSet) {
  struct Case {
    const char* what;
    ScrambleMode mode;
    const char* custom;
    const char* set;
  };
  const Case cases[] = {
      {"upper-case", ScrambleMode::Uppercase, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"lower-case", ScrambleMode::Lowercase, "", "abcdefghijklmnopqrstuvwxyz"},
      {"digits", ScrambleMode::Numerals, "", "0123456789"},
      {"letters and digits", ScrambleMode::All, "",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"},
      {"a custom set of whole characters", ScrambleMode::Custom, "\xE2\x98\x85\xE2\x98\x86#", "\xE2\x98\x85\xE2\x98\x86#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    changes.clear();
    TextOptions options;
    options.scramble = c.mode;
    options.scrambleChars = c.custom;
    // Six characters in one second: one every five frames.
    Tween t = Type("hello!", 1, options);
    Frames(12);  // two typed
    const std::vector<std::string> chars = scramble::Characters(shown);
    // The length stays at six characters from the start: two typed and four drawn from the set.
    // Counting bytes would fail for the custom set, which has three-byte characters.
    ASSERT_EQ(chars.size(), 6u) << shown;
    EXPECT_EQ(shown.substr(0, 2), "he");
    const std::vector<std::string> set = scramble::Characters(c.set);
    for (std::size_t i = 2; i < chars.size(); ++i)
      EXPECT_NE(std::find(set.begin(), set.end(), chars[i]), set.end()) << "'" << chars[i] << "' in " << shown;
    // Frame 13 brings no new typed character (2.6 are due), so another setter call can only come
    // from redrawing the rest.
    const std::size_t before = changes.size();
    Frames(1);
    EXPECT_GT(changes.size(), before) << "the scrambled part is drawn again every frame";
    Frames(30);
    EXPECT_EQ(shown, "hello!");
    EXPECT_FALSE(t.IsActive());
    TweenManager::KillAll();
  }
}

// With nothing to draw from, the untyped rest is left out instead of filled: 2.4 of six characters
// are due, so two are shown.
TEST_F(TextTweenTest, NoScrambleOrAnEmptyCustomSetTypesPlainly) {
  for (ScrambleMode mode : {ScrambleMode::None, ScrambleMode::Custom}) {
    TextOptions options;
    options.scramble = mode;
    Type("abcdef", 1, options);
    Frames(12);
    EXPECT_EQ(shown, "ab");
    TweenManager::KillAll();
  }
  EXPECT_EQ(ScrambleCharacters(ScrambleMode::None), "");
  EXPECT_EQ(ScrambleCharacters(ScrambleMode::Custom, "xy"), "xy");
}

TEST_F(TextTweenTest, TheSameSeedScramblesTheSameWay) {
  std::vector<std::string> runs[2];
  for (auto& run : runs) {
    TextOptions options;
    options.scramble = ScrambleMode::All;
    // The seed belongs to the tween's options, so both runs match although the manager's own seed
    // is not reset between them.
    options.scrambleSeed = 7;
    Type("scrambled", 1, options);
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      run.push_back(shown);
    }
    TweenManager::KillAll();
  }
  EXPECT_EQ(runs[0], runs[1]);
}
