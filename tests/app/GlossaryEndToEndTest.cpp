// End to end over the sample, headless with input scripts, three runs over
// one data folder. The first plays to the jetty: the line with two glossary
// words shows its glossary button, whose pop-up pages next and previous and
// closes with a tap beside it; the next line colours its three words. The
// second opens the glossary from the title: the types met in the story show
// their new marks, an entry opened loses its mark, a tab is switched, the
// slider moves the window, and the back key closes the screen. The third
// sees what the second left: the opened entry seen, the others still new.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"

namespace {

using avgtest::ReadPng;
using avgtest::Rgb;
using avgtest::At;

namespace fs = std::filesystem;

// The highlight colour 93 67 CF as drawn by the text (antialiased edges
// included): blue well above red, green lowest.
bool Highlight(Rgb c) { return c.b > 150 && c.r > 100 && c.r < 190 && c.g < 130 && c.b > c.r + 40; }
int HighlightPixels(const engine::Texture& t, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < t.Width(); ++x) n += Highlight(At(t, x, y));
  return n;
}
// The new mark's purple (B4 8B E8) at the left end of a slot's badge.
bool NewMarkOnSlot(const engine::Texture& t, int slot) {
  const int col = (slot - 1) % 4, row = (slot - 1) / 4;
  const Rgb c = At(t, 166 + col * 226 + 146, 146 + row * 166 + 20);
  return c.r > 150 && c.b > 200 && c.g < 170;
}
bool NewMarkOnTab(const engine::Texture& t, int tab) {
  const Rgb c = At(t, 166 + (tab - 1) * 194 + 180 + 14 - 58, 76 - 12 + 14);
  return c.r > 150 && c.b > 200 && c.g < 170;
}

class GlossaryRun : public avgtest::PlayerRunTest {
 protected:
  fs::path Shot(const char* name) const { return dir / "shots" / name; }
  std::string Screenshot(const char* name) const { return "screenshot " + Shot(name).string() + "\n"; }
  std::shared_ptr<engine::Texture> Frame(const char* name) const {
    std::shared_ptr<engine::Texture> frame = ReadPng(Shot(name));
    if (frame && (frame->Width() != 1280 || frame->Height() != 720)) return nullptr;
    return frame;
  }
};

// Each completes one line: the first tap finishes a typing still going (or
// completes the line), the second completes it (or finishes the next
// line's typing, which the next pair's first tap then completes).
std::string Lines(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "wait 100\ntap 640 620\nwait 15\ntap 640 620\n";
  return out;
}

TEST_F(GlossaryRun, TheStoryHighlightsItsWordsAndTheGlossaryKeepsTheirStates) {
  fs::create_directories(dir / "shots");
  // Run 1: the lines before the jetty's "tide tables" (the seventh types
  // slowly and takes a pair of its own), then its pop-up.
  std::string story = "click BtnPreClick\nclick BtnList/BtnStart\nwait 60\n" + Lines(8) +
                      "click btncidian 900\nwait 40\n" + Screenshot("popup1.png") +
                      "click next\nwait 20\n" + Screenshot("popup2.png") +
                      "click previous\nwait 20\n" + Screenshot("popup3.png") +
                      "tap 60 60\nwait 20\n" + Screenshot("closed.png") +
                      // The line with three words.
                      "tap 640 620\nwait 10\ntap 640 620\nwait 120\ntap 640 620\nwait 10\n" + Screenshot("three.png") +
                      "click btncidian 300\nwait 40\nclick next\nwait 20\nclick next\nwait 20\n" +
                      Screenshot("popup_last.png");
  avgtest::PlayerResult run = Run(3000, story, {"--verbose"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();
  for (const char* form : {"[UICidianDetail]", "[UICiDian]", "[Glossary]", "[DictionarySystem]"})
    EXPECT_FALSE(run.Has(form)) << form << " complained:\n" << run.Describe();

  std::shared_ptr<engine::Texture> popup1 = Frame("popup1.png"), popup2 = Frame("popup2.png"),
                                   popup3 = Frame("popup3.png"), closed = Frame("closed.png"),
                                   three = Frame("three.png"), last = Frame("popup_last.png");
  for (const auto& f : {popup1, popup2, popup3, closed, three, last}) ASSERT_NE(f, nullptr) << run.Describe();
  // The talk window's text row: the three words in the highlight colour.
  const int coloured = HighlightPixels(*three, 530, 620);
  EXPECT_GT(coloured, 150) << "the three words are drawn in the highlight colour";
  // The pop-up: first and third shots are the same page, the second another.
  int differ12 = 0, differ13 = 0;
  for (int y = 150; y < 430; y += 2)
    for (int x = 400; x < 1060; x += 2) {
      const Rgb a = At(*popup1, x, y), b = At(*popup2, x, y), c = At(*popup3, x, y);
      differ12 += a.r != b.r || a.g != b.g || a.b != b.b;
      differ13 += a.r != c.r || a.g != c.g || a.b != c.b;
    }
  EXPECT_GT(differ12, 500) << "next shows another term";
  EXPECT_EQ(differ13, 0) << "previous shows the first again";

  // Run 2: the glossary from the title.
  std::string screen = "click BtnPreClick\nclick BtnList/BtnDictionary\nwait 60\n" + Screenshot("glossary.png") +
                       // The Salt Marsh, second slot of the first type.
                       "tap 497 221\nwait 40\n" + Screenshot("detail.png") +
                       "click Content/back\nwait 10\n" + Screenshot("opened.png") +
                       "tap 450 101\nwait 20\n" + Screenshot("things.png") +
                       "tap 256 101\nwait 20\ntap 1100 622\nwait 20\n" + Screenshot("moved.png") +
                       "key Escape\nwait 40\n" + Screenshot("title.png");
  run = Run(900, screen, {"--verbose"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();
  EXPECT_FALSE(run.Has("The glossary is not available")) << run.Describe();
  std::shared_ptr<engine::Texture> glossary = Frame("glossary.png"), detail = Frame("detail.png"),
                                   opened = Frame("opened.png"), things = Frame("things.png"),
                                   moved = Frame("moved.png"), title = Frame("title.png");
  for (const auto& f : {glossary, detail, opened, things, moved, title}) ASSERT_NE(f, nullptr) << run.Describe();
  // Met in run 1: the marsh (slot 2), the turn (7) and the fourth bell (8)
  // of the first type, new; the first slot is locked.
  EXPECT_FALSE(NewMarkOnSlot(*glossary, 1));
  EXPECT_TRUE(NewMarkOnSlot(*glossary, 2));
  EXPECT_TRUE(NewMarkOnSlot(*glossary, 7));
  EXPECT_TRUE(NewMarkOnSlot(*glossary, 8));
  EXPECT_TRUE(NewMarkOnTab(*glossary, 1));
  EXPECT_TRUE(NewMarkOnTab(*glossary, 2));
  EXPECT_FALSE(NewMarkOnTab(*glossary, 3)) << "nobody of the third type was met";
  EXPECT_FALSE(NewMarkOnSlot(*opened, 2)) << "opened, the marsh is seen";
  EXPECT_TRUE(NewMarkOnSlot(*opened, 7));

  // Run 3: the states as run 2 left them.
  run = Run(900, "click BtnPreClick\nclick BtnList/BtnDictionary\nwait 60\n" + Screenshot("again.png"));
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  std::shared_ptr<engine::Texture> again = Frame("again.png");
  ASSERT_NE(again, nullptr) << run.Describe();
  EXPECT_FALSE(NewMarkOnSlot(*again, 2));
  EXPECT_TRUE(NewMarkOnSlot(*again, 7));
  EXPECT_TRUE(NewMarkOnSlot(*again, 8));
  EXPECT_TRUE(NewMarkOnTab(*again, 1));
}

}  // namespace
