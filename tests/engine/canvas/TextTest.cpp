/*
 * Checks rich text parsing, text layout and colour parsing, mostly through tables of cases run in
 * a loop. The parser tests call free functions on strings and compare the runs, the stripped text
 * or a cut prefix. The layout tests put a Text in a rect of known size on the fixture's canvas and
 * read its Layout again after each setter, so the expected lines and coordinates follow from the
 * rect and the estimated letter widths. The metrics are shared outside the Text, so the test that
 * replaces them also puts the estimate back.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/TextMetrics.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// The colour written as #9367CF in the markup below, each hex byte divided by 255.
constexpr Color kPurple{0x93 / 255.0f, 0x67 / 255.0f, 0xCF / 255.0f, 1};

// Glues the runs back together, so a case can check the visible text apart from where the runs
// split.
std::string Joined(const std::vector<TextRun>& runs) {
  std::string s;
  for (auto& r : runs) s += r.text;
  return s;
}

TEST(RichTextTest, ColourTagsColourTheirTextAndAreNotPrinted) {
  Color base{1, 1, 1, 0.5f};
  // One tag pair in the middle gives three runs: before, inside and after. The third must return
  // to the base colour.
  auto runs = ParseRichText("Meet <color=#9367CF>Aoi</color> at noon", base, 20);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0], (TextRun{"Meet ", base, 0, 20}));
  EXPECT_EQ(runs[1].text, "Aoi");
  EXPECT_EQ(runs[1].color, (Color{kPurple.r, kPurple.g, kPurple.b, 0.5f}));  // the text's alpha still applies
  EXPECT_EQ(runs[2], (TextRun{" at noon", base, 0, 20}));
}

TEST(RichTextTest, TagsNestAndUnknownOrBrokenTagsStayText) {
  struct Case {
    const char* markup;
    const char* visible;
    // Text splits into a new run where its look changes. A tag left as text does not split, so
    // "crossed</b>" is one run: the </b> does not match the innermost open tag and prints in the
    // same style.
    std::size_t runs;
  } cases[] = {
      {"<color=red>a<b>b</b></color>c", "abc", 3},
      {"<color=#FF000080>x</color>", "x", 1},
      {"<size=30>big</size>", "big", 1},
      {"<i>lean</i>", "lean", 1},
      {"<color=\"blue\">q</color>", "q", 1},
      {"a <unknown>tag</unknown>", "a <unknown>tag</unknown>", 1},
      {"</color>stray", "</color>stray", 1},
      {"<color=#12>bad</color>", "<color=#12>bad</color>", 1},
      {"<color=#00FF00>never closed", "never closed", 1},
      {"<b><color=red>crossed</b></color>", "crossed</b>", 1},
      {"1 < 2 > 0", "1 < 2 > 0", 1},
      {"", "", 0},
  };
  for (auto& c : cases) {
    auto runs = ParseRichText(c.markup);
    EXPECT_EQ(Joined(runs), c.visible) << c.markup;
    // Stripping must agree with parsing on which tags are markup and which are text.
    EXPECT_EQ(StripRichText(c.markup), c.visible) << c.markup;
    EXPECT_EQ(runs.size(), c.runs) << c.markup;
  }
  // The runs are "a", "b" and "c". The second keeps the outer red and adds bold; the third is back
  // to the default white.
  auto nested = ParseRichText("<color=red>a<b>b</b></color>c");
  EXPECT_EQ(nested[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(nested[1].style, kFontBold);
  EXPECT_EQ(nested[2].color, Color::White());
  EXPECT_EQ(ParseRichText("<size=30>big</size>", Color::White(), 12)[0].size, 30);
}

TEST(RichTextTest, VisiblePrefixKeepsTagsBalancedForTyping) {
  const char* m = "I <color=#9367CF>said</color> hi";
  // Tags count for nothing: "I " is 2, "said" is 4 and " hi" is 3.
  EXPECT_EQ(RichTextVisibleLength(m), 9u);
  struct Case {
    // Counts visible characters. At 4 the cut falls inside the coloured word, so the closing tag
    // is added; at 2 the colour tag is not opened at all; 99 is past the end and gives the whole
    // string.
    std::size_t n;
    const char* prefix;
  } cases[] = {
      {0, ""},
      {2, "I "},
      {4, "I <color=#9367CF>sa</color>"},
      {6, "I <color=#9367CF>said</color>"},
      {9, "I <color=#9367CF>said</color> hi"},
      {99, "I <color=#9367CF>said</color> hi"},
  };
  for (auto& c : cases) EXPECT_EQ(RichTextVisiblePrefix(m, c.n), c.prefix) << c.n;
  // The count is in characters: each of these takes three bytes in UTF-8.
  EXPECT_EQ(RichTextVisiblePrefix("日本語", 2), "日本");
}

TEST(RichTextTest, Utf8Helpers) {
  // Characters of one, two, three and four bytes, so each pop must remove a different number of
  // bytes.
  std::string s = "aé日🙂";
  EXPECT_EQ(Utf8Length(s), 4u);
  Utf8PopBack(s);
  EXPECT_EQ(s, "aé日");
  Utf8PopBack(s);
  Utf8PopBack(s);
  EXPECT_EQ(s, "a");
  EXPECT_EQ(Utf8Decode("日", 0), U'日');
  // 0xFF can't begin a UTF-8 sequence, so it decodes to the replacement character.
  EXPECT_EQ(Utf8Decode("\xFF", 0), U'\uFFFD');
}

class TextLayoutTest : public CanvasTest {};

// With the estimate, a 20-pixel font is 10 pixels a Latin letter, 20 a CJK
// character, and 24 pixels a line.
TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndWrapAtTheRectWidth) {
  GameObject* o = Rect("t", canvasObject, {0, 0}, {100, 200});
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(20);
  struct Case {
    const char* text;
    // The space at a wrap is dropped, and \r\n is one break. In the mixed case 中文和 is 60 pixels
    // and English 70, so the word moves down whole; with 混 that line is 90, and 排 would make it
    // 110.
    std::vector<std::string> lines;
  } cases[] = {
      {"one\ntwo", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"aaa bbb ccc", {"aaa bbb", "ccc"}},           // 70 fits, 110 does not
      {"abcdefghijkl", {"abcdefghij", "kl"}},         // too long for a line: cut between letters
      {"日本語の文章です", {"日本語の文", "章です"}},   // CJK breaks anywhere
      {"中文和English混排", {"中文和", "English混", "排"}},
      {"<color=red>ab</color>cd ef", {"abcd ef"}},
  };
  for (auto& c : cases) {
    t->SetText(c.text);
    const TextLayout& l = t->Layout();
    std::vector<std::string> got;
    // A line with markup holds several runs, such as "ab" and "cd ef", so they are joined before
    // comparing.
    for (auto& line : l.lines) {
      std::string s;
      for (auto& r : line.runs) s += r.text;
      got.push_back(s);
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(TextLayoutTest, RunsCarryColoursAndAlignmentPlacesLines) {
  // The rect spans x from -100 to 100 and y from -50 to 50, with y up. The text is 40 by 24
  // pixels, so centred it starts at -20, right aligned at 60, and at the bottom its top is -50 +
  // 24 = -26.
  GameObject* o = Rect("t", canvasObject, {0, 0}, {200, 100});
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("ab<color=#9367CF>cd</color>");
  t->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
  struct Case {
    TextAnchor a;
    float left, top;
  } cases[] = {
      {TextAnchor::UpperLeft, -100, 50},    {TextAnchor::UpperCenter, -20, 50}, {TextAnchor::UpperRight, 60, 50},
      {TextAnchor::MiddleCenter, -20, 12}, {TextAnchor::LowerRight, 60, -26},
  };
  for (auto& c : cases) {
    t->SetAlignment(c.a);
    const TextLayout& l = t->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].runs.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].runs[0].x, c.left) << static_cast<int>(c.a);
    // The second run starts after two letters of 10 pixels.
    EXPECT_FLOAT_EQ(l.lines[0].runs[1].x, c.left + 20) << static_cast<int>(c.a);
    EXPECT_FLOAT_EQ(l.lines[0].top, c.top) << static_cast<int>(c.a);
    EXPECT_EQ(l.lines[0].runs[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(l.lines[0].runs[1].color, kPurple);
  }
  t->SetSupportRichText(false);
  // With tags as plain text the string is 27 letters, 270 pixels in a 200 pixel rect. Without
  // overflow it would wrap and the first run would not hold it whole.
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_EQ(t->Layout().lines[0].runs[0].text, "ab<color=#9367CF>cd</color>");
}

TEST_F(TextLayoutTest, TruncateDropsLinesThatDoNotFitAndPreferredSizeCountsThemAll) {
  GameObject* o = Rect("t", canvasObject, {0, 0}, {100, 50});
  auto* t = o->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("a\nb\nc");
  EXPECT_EQ(t->Layout().lines.size(), 2u);  // 48 of 50 pixels
  // Three lines of 24 pixels, counting the one that was dropped from the layout.
  EXPECT_FLOAT_EQ(t->PreferredHeight(), 72);
  EXPECT_FLOAT_EQ(t->PreferredWidth(), 10);
  t->SetVerticalOverflow(VerticalWrapMode::Overflow);
  EXPECT_EQ(t->Layout().lines.size(), 3u);
  t->SetAlignment(12);  // refused
  EXPECT_EQ(t->Alignment(), TextAnchor::UpperLeft);
}

TEST_F(TextLayoutTest, InstalledMetricsReplaceTheEstimate) {
  struct Wide : TextMetrics {
    // Charges 50 pixels a byte whatever the font: "ab" is exactly 100 and fits the rect, "ab cd"
    // is 250 and must wrap.
    float Width(const Font*, int, unsigned, std::string_view s) const override { return 50.0f * static_cast<float>(s.size()); }
    float LineHeight(const Font*, int) const override { return 10; }
  };
  GameObject* o = Rect("t", canvasObject, {0, 0}, {100, 100});
  auto* t = o->AddComponent<Text>();
  t->SetText("ab cd");
  EXPECT_EQ(t->Layout().lines.size(), 1u);
  SetTextMetrics(std::make_shared<Wide>());
  // No setter was called on the text, so the layout has to notice the new metrics by itself.
  EXPECT_EQ(t->Layout().lines.size(), 2u);
  // Null brings the estimate back, which the layout tests above count on.
  SetTextMetrics(nullptr);
  EXPECT_EQ(t->Layout().lines.size(), 1u);
}

TEST(ColorTextTest, ParsesHexAndNames) {
  struct Case {
    const char* text;
    // No value means the text must be refused. Three digits are the short form, an eighth-digit
    // pair is alpha, so #ff000000 is red with alpha 0, and names match in any case.
    std::optional<Color> color;
  } cases[] = {
      {"#FF0000", Color{1, 0, 0, 1}}, {"#ff000000", Color{1, 0, 0, 0}}, {"#F00", Color{1, 0, 0, 1}},
      {"white", Color::White()},      {"RED", Color{1, 0, 0, 1}},      {"#GG0000", std::nullopt},
      {"nocolour", std::nullopt},      {"", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(ParseColorText(c.text), c.color) << c.text;
}

}  // namespace
