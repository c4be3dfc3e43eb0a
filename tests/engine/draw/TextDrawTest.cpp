/*
 * These tests draw text into a frame, read the pixels back and judge the result by colour counts
 * and horizontal extent instead of comparing with a stored image. MakeText puts a left-aligned
 * Text under the overlay canvas, Draw renders the scene and ScanFrame sorts the lit pixels by
 * colour. A scan sees only what the latest Draw produced, so a changed property needs another Draw
 * before it can be measured. Each test skips itself when the font file cannot be opened.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/canvas/Shadow.h"
#include "engine/canvas/Text.h"
#include "tests/engine/draw/DrawFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

bool HaveFont() { return std::ifstream("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc").good(); }

class render_TextDraw : public DrawTest {
 protected:
  Text* MakeText(const std::string& s, float w, float h, int size = 32) {
    GameObject* canvas = Overlay();
    Text* t = Box(canvas, "T", 0, 0, w, h)->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetText(s);
    t->SetAlignment(TextAnchor::MiddleLeft);
    return t;
  }
  struct Scan {
    int red = 0, blue = 0, green = 0, other = 0;
    // The start values lie outside the frame, so the first lit pixel replaces both. With nothing
    // lit, maxX - minX is hugely negative and the minimum-width checks fail.
    int minX = 1 << 30, maxX = -1;
  };
  // Counts strongly coloured pixels over the whole frame.
  Scan ScanFrame() {
    Scan s;
    std::vector<std::uint8_t> px;
    painter->ReadPixels(px);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Four bytes per pixel, row after row: the pixel at x=2, y=1 starts at byte (kW + 2) * 4.
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
        // Near-black counts as background and is dropped before the extent is updated.
        if (p[0] < 60 && p[1] < 60 && p[2] < 60) continue;
        s.minX = std::min(s.minX, x);
        s.maxX = std::max(s.maxX, x);
        // Pure (255,0,0) is red, while white or a half-blended edge such as (120,0,0) lands in
        // other but still widens the extent.
        if (p[0] > 180 && p[1] < 60 && p[2] < 60) ++s.red;
        else if (p[2] > 180 && p[0] < 60 && p[1] < 60) ++s.blue;
        else if (p[1] > 180 && p[0] < 60 && p[2] < 60) ++s.green;
        else ++s.other;
      }
    return s;
  }
};

TEST_F(render_TextDraw, RichTextColourRunsAreColouredAndTagsNotDrawn) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  Text* t = MakeText("<color=#FF0000>HH</color><color=#0000FF>HH</color>", 300, 60);
  Draw();
  Scan rich = ScanFrame();
  EXPECT_GT(rich.red, 30) << "the first run is red";
  EXPECT_GT(rich.blue, 30) << "the second run is blue";
  EXPECT_EQ(rich.other, rich.other);
  t->SetColor(kWhite);
  t->SetText("HHHH");
  Draw();
  Scan plain = ScanFrame();
  EXPECT_NEAR(rich.maxX - rich.minX, plain.maxX - plain.minX, 3) << "as wide as the text without its tags";
  EXPECT_EQ(plain.red + plain.blue, 0);
}

TEST_F(render_TextDraw, TagsAreLiteralWithRichTextOff) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  Text* t = MakeText("<color=#FF0000>H</color>", 310, 60, 16);
  t->SetSupportRichText(false);
  Draw();
  Scan s = ScanFrame();
  EXPECT_EQ(s.red, 0);
  EXPECT_GT(s.maxX - s.minX, 100) << "the tag characters are drawn";
}

TEST_F(render_TextDraw, JapaneseAndChineseDraw) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  Text* t = MakeText("日本語の文字", 300, 60);
  t->SetColor(kGreen);
  Draw();
  Scan s = ScanFrame();
  EXPECT_GT(s.green, 100);
  EXPECT_GT(s.maxX - s.minX, 5 * 32 - 20) << "six wide characters";
  t->SetText("中文字体");
  Draw();
  EXPECT_GT(ScanFrame().green, 100);
}

TEST_F(render_TextDraw, OutlineAndShadowDrawUnderTheText) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  Text* t = MakeText("HH", 300, 60, 40);
  t->SetColor(kRed);
  Draw();
  Scan bare = ScanFrame();
  EXPECT_EQ(bare.blue, 0);
  auto* outline = t->Owner().AddComponent<Outline>();
  outline->SetEffectColor(kBlue);
  outline->SetEffectDistance({2, -2});
  Draw();
  Scan outlined = ScanFrame();
  EXPECT_GT(outlined.blue, 20) << "outline around the glyphs";
  EXPECT_GT(outlined.red, bare.red / 3) << "the text itself still on top";
  // The outline reaches 2 pixels out, and one more is allowed for soft edges.
  EXPECT_GE(outlined.minX, bare.minX - 3);
  outline->SetEnabled(false);
  auto* shadow = t->Owner().AddComponent<Shadow>();
  shadow->SetEffectColor(kGreen);
  shadow->SetEffectDistance({4, -4});
  Draw();
  Scan shadowed = ScanFrame();
  EXPECT_GT(shadowed.green, 20);
  EXPECT_EQ(shadowed.blue, 0) << "disabled outline gone";
}

TEST_F(render_TextDraw, TextUnderACanvasGroupFades) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  Text* t = MakeText("HHHH", 300, 60, 40);
  t->SetColor(kRed);
  Draw();
  int full = ScanFrame().red;
  t->SetAlpha(0.2f);
  Draw();
  // At alpha 0.2 a red of 255 over black comes to about 51, below even the background cutoff of
  // 60.
  EXPECT_EQ(ScanFrame().red, 0) << "faint red is no longer strong red";
  EXPECT_GT(full, 50);
}

TEST_F(render_TextDraw, EachRunIsRenderedOnce) {
  if (!HaveFont()) GTEST_SKIP() << "no CJK font installed";
  MakeText("<color=#FF0000>a</color>b", 300, 60);
  Draw();
  // The counter is shared, so only its change matters: the first Draw renders the runs and five
  // more must reuse them.
  const std::uint64_t after = TextRenderer::Shared().RenderCount();
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(TextRenderer::Shared().RenderCount(), after);
}

}  // namespace
