/*
 * Exercises TextRenderer through real glyph rendering: pictures with coverage in alpha, reuse of
 * cached pictures, their ageing by frame, text measurement and unusable font data. Each test
 * builds its own renderer, so render and cache counts start fresh, and skips itself when the
 * system font at the fixed path can't be opened. A null font asks for the default one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"

using namespace engine;

namespace {

const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool HaveFont() { return std::ifstream(kFontPath).good(); }

int CoveredPixels(const Texture& t) {
  int n = 0;
  // Starts at byte 3 and steps by 4 to read alpha alone; each comparison adds 0 or 1.
  for (std::size_t i = 3; i < t.Pixels().size(); i += 4) n += t.Pixels()[i] > 128;
  return n;
}

TEST(render_TextRenderer, RendersJapaneseAndChineseWithCoverageInAlpha) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  TextRenderer text;
  for (const char* s : {"こんにちは", "你好世界", "Hello"}) {
    auto pic = text.Render(nullptr, 24, 0, s);
    ASSERT_TRUE(pic) << s;
    EXPECT_GT(pic->Width(), 24) << s;
    EXPECT_GT(CoveredPixels(*pic), 20) << s << ": glyphs drawn, not boxes of nothing";
    EXPECT_EQ(pic->GetPixel(0, 0).r, 1.0f) << "white, tinted when drawn";
  }
}

TEST(render_TextRenderer, RendersOncePerTextFontSizeAndStyle) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  TextRenderer text;
  auto a = text.Render(nullptr, 20, 0, "same");
  auto b = text.Render(nullptr, 20, 0, "same");
  EXPECT_EQ(a, b);
  EXPECT_EQ(text.RenderCount(), 1u);
  text.Render(nullptr, 21, 0, "same");
  text.Render(nullptr, 20, 1, "same");
  text.Render(nullptr, 20, 0, "other");
  // One render from the repeated pair, plus one each for the changed size, style and text: 1 + 3 =
  // 4.
  EXPECT_EQ(text.RenderCount(), 4u);
}

TEST(render_TextRenderer, UnusedPicturesAgeOut) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  TextRenderer text;
  text.Render(nullptr, 20, 0, "old");
  for (int i = 0; i < 400; ++i) {
    text.Render(nullptr, 20, 0, "kept");
    // Age advances by frame: "kept" is asked for again before each of the 400 calls, "old" never
    // is, so one picture remains.
    text.EndFrame();
  }
  EXPECT_EQ(text.CachedPictures(), 1u);
}

TEST(render_TextRenderer, MeasuresWidthsThatGrowWithTheText) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  TextRenderer text;
  float one = text.Width(nullptr, 20, 0, "漢");
  float two = text.Width(nullptr, 20, 0, "漢字");
  EXPECT_GT(one, 10);
  EXPECT_NEAR(two, 2 * one, 2);
  EXPECT_GT(text.LineHeight(nullptr, 20), 20);
  EXPECT_EQ(text.Width(nullptr, 20, 0, ""), 0);
}

TEST(render_TextRenderer, BadFontDataFallsBackAndIsLogged) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  TextRenderer text;
  Font empty;
  empty.name = "broken";
  int before = Log::Count(LogLevel::Warning);
  auto pic = text.Render(&empty, 20, 0, "abc");
  EXPECT_TRUE(pic) << "the default font stands in";
  EXPECT_GT(Log::Count(LogLevel::Warning), before);

  Font garbage;
  garbage.name = "garbage";
  garbage.bytes = std::make_shared<const FontBytes>(std::string("not a font"));
  // Log counts outlive a renderer, so compare against a count taken just beforehand.
  int errors = Log::Count(LogLevel::Error);
  EXPECT_FALSE(text.Render(&garbage, 20, 0, "abc"));
  EXPECT_EQ(text.Width(&garbage, 20, 0, "abc"), 0);
  // Render and Width both hit the bad bytes, yet together add one error.
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1) << "logged once, not per call";
}

}  // namespace
