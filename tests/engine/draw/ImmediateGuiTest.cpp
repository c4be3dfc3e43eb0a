// The immediate-mode overlay: what OnGUI asks for is drawn over the frame
// it was asked in and gone in the next; a button answers a release inside
// it once; labels wrap at words; a scroll view clips and shifts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/draw/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/draw/DrawFixture.h"

namespace {

using engine::Gui;
using rendertest::kBlack;

// Runs whatever function a test has put in paint when OnGUI is called; an empty one asks for
// nothing.
class Painting : public engine::Component {
 public:
  std::function<void()> paint;
  void OnGUI() override {
    if (paint) paint();
  }
};

class ImmediateGuiTest : public rendertest::DrawTest {
 protected:
  ImmediateGuiTest() {
    // Input has to be in the runtime before frames are stepped, so that an injected tap reaches
    // the buttons of the next frame.
    engine::Input::Install(*rt);
    painting = engine::GameObject::Create("gui")->AddComponent<Painting>();
  }
  // The order matters: the step runs OnGUI, which collects the requests, and Draw then composes
  // them over the frame.
  void Frame() {
    rt->Step(1.0 / 60);
    Draw();
  }
  // Pixel (x, y) of the frame, top-left origin.
  engine::Color Pixel(int x, int y) { return painter->ReadPixel(x, y); }
  Painting* painting = nullptr;
};

TEST_F(ImmediateGuiTest, WhatAFrameAsksForIsDrawnOverItAndGoneTheFrameAfter) {
  painting->paint = [] { Gui::Button({10, 10, 100, 40}, ""); };
  Frame();
  const engine::Color box = Pixel(20, 20);
  EXPECT_GT(box.r, 0.1f) << "the button's box is drawn";
  EXPECT_EQ(Gui::CurrentFrame().size(), 2u) << "a box and its (empty) label";
  rendertest::ExpectPixel(*painter, 200, 100, kBlack, "outside the box the frame is as it was");

  painting->paint = nullptr;
  Frame();
  EXPECT_TRUE(Gui::CurrentFrame().empty());
  rendertest::ExpectPixel(*painter, 20, 20, kBlack, "a frame that asks for nothing shows nothing");
}

TEST_F(ImmediateGuiTest, AButtonAnswersAReleaseInsideItOnce) {
  std::vector<bool> answers;
  painting->paint = [&] { answers.push_back(Gui::Button({10, 10, 100, 40}, "clear")); };
  Frame();
  engine::Input::InjectTap({200, 150});  // outside
  Frame();
  engine::Input::InjectTap({50, 30});
  Frame();
  Frame();
  // One answer per frame, in order: no tap, a tap outside the box (x 10..110, y 10..50), a tap
  // inside it, and the frame after. Having exactly four entries also shows that OnGUI runs once
  // per step.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true, false}));
}

TEST_F(ImmediateGuiTest, AScrollViewClipsItsContentAndShiftsItByTheScroll) {
  engine::Vec2 scroll{0, 0};
  painting->paint = [&] {
    // The returned scroll is stored and passed in again next frame, so the test can set it between
    // frames. Content at y = 100..140 is drawn at y minus the scroll: past the view's end at 90
    // when unscrolled, at 20..60 once scrolled by 80.
    scroll = Gui::BeginScrollView({0, 0, 160, 90}, scroll, {0, 0, 160, 400});
    Gui::Button({0, 100, 160, 40}, "");  // below the view until scrolled
    Gui::EndScrollView();
  };
  Frame();
  rendertest::ExpectPixel(*painter, 20, 120, kBlack, "content outside the view is clipped");
  scroll = {0, 80};
  Frame();
  EXPECT_GT(Pixel(20, 40).r, 0.1f) << "scrolled by 80, the box stands at 20..60";
  scroll = {0, 5000};
  Frame();
  EXPECT_EQ(scroll.y, 400 - 90) << "the scroll stops at the content's end";
}

TEST_F(ImmediateGuiTest, LabelsSplitAtLineFeedsAndWrapAtWords) {
  engine::TextRenderer& text = engine::TextRenderer::Shared();
  if (!text.DefaultFont()) GTEST_SKIP() << "no font on this machine";
  // Widths are given in measured words rather than pixels, so the cases do not depend on which
  // font is present: 2.5 words leave room for two and a space, but not for three.
  const float word = text.Width(nullptr, 20, 0, "word");
  struct Case {
    const char* what;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"no wrapping: one line per paragraph", "word word\nword", 0, {"word word", "word"}},
      {"wrapping at words", "word word word", word * 2.5f, {"word word", "word"}},
      {"a word wider than the width stands alone", "wordwordword word", word, {"wordwordword", "word"}},
      {"an empty text is one empty line", "", 100, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Gui::WrapLines(text, 20, c.text, c.width), c.lines);
  }
  engine::GuiStyle style;
  style.fontSize = 20;
  style.wordWrap = true;
  // At this width the text wraps into two lines, as in the second case above, hence two line
  // heights.
  EXPECT_FLOAT_EQ(Gui::CalcHeight(style, "word word word", word * 2.5f), 2 * text.LineHeight(nullptr, 20));
  style.fontSize = 0;
  EXPECT_EQ(Gui::CalcHeight(style, "word", 100), 0) << "a zero font size takes no room";
}

}  // namespace
