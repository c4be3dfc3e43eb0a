// End to end over the sample, headless with an input script: the talk
// window's menu button opens the in-game menu, its save button saves into
// slot 2, its title button asks before returning to the title; continue
// then loads slot 2 and the same stage stands again. A long press opens the
// quick menu on the side pressed, and its "skip all" runs the lines on.
// The saved frames show both forms drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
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

bool Gold(Rgb c) { return std::abs(c.r - 0xC9) < 20 && std::abs(c.g - 0xA8) < 20 && std::abs(c.b - 0x5C) < 20; }

std::size_t CountOf(const std::string& text, const std::string& what, std::size_t from = 0) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MenuRun : public avgtest::PlayerRunTest {};

// The frame count of "avgplayer: stopped after N frames", or -1.
long StoppedAfter(const avgtest::PlayerResult& run) {
  const std::string mark = "avgplayer: stopped after ";
  const std::size_t at = run.Find(mark);
  return at == std::string::npos ? -1 : std::strtol(run.output.c_str() + at + mark.size(), nullptr, 10);
}

// The title's quit button asks whether to quit: yes ends the program at
// once with status 0, no leaves the title running to the frame limit.
TEST_F(MenuRun, TheTitlesQuitButtonAsksAndYesQuits) {
  struct Case {
    const char* answer;
    bool quits;
  };
  for (const Case& c : {Case{"Sure", true}, Case{"Cancel", false}}) {
    SCOPED_TRACE(c.answer);
    avgtest::PlayerRequest request;
    request.frames = 1500;
    request.script = "click BtnPreClick\n"
                     "wait 90\n"
                     "click BtnList/BtnQuit\n"
                     "wait 20\n"
                     "click " + std::string(c.answer) + "\n";
    const avgtest::PlayerResult run = Run(request);
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
    const long frames = StoppedAfter(run);
    if (c.quits) {
      EXPECT_GT(frames, 0) << run.Describe();
      EXPECT_LT(frames, 1500) << run.Describe();
    } else {
      EXPECT_EQ(frames, 1500) << run.Describe();
    }
  }
}

TEST_F(MenuRun, SaveFromTheMenuReturnToTitleAndLoadGiveTheSameStageAndTheQuickMenuSkips) {
  const fs::path before = dir / "before.png", menu = dir / "menu.png", question = dir / "question.png",
                 after = dir / "after.png", quick = dir / "quick.png";
  avgtest::PlayerRequest request;
  request.frames = 3600;
  request.args = {"--verbose"};
  // The first line types out inside 400 frames; a tap completes it and the
  // second (Zub's, on the ledger) stands whole 450 frames later. Slot 2 is
  // the third cell of the save list (cells 144 apart from 124 below the top).
  request.script = "click BtnPreClick\n"
                   "wait 90\n"
                   "click BtnList/BtnStart\n"
                   "wait 400\n"
                   "tap 640 360\n"
                   "wait 450\n"
                   "screenshot " + before.string() + "\n"
                   "click btnmenu\n"
                   "wait 30\n"
                   "screenshot " + menu.string() + "\n"
                   "click panel/BtnList/Save\n"
                   "wait 30\n"
                   "tap 600 478\n"
                   "wait 30\n"
                   "click UISaveLoad/back\n"
                   "wait 20\n"
                   "click panel/BtnList/Title\n"
                   "wait 20\n"
                   "screenshot " + question.string() + "\n"
                   "click Sure\n"
                   "wait 120\n"
                   "click BtnPreClick\n"
                   "wait 90\n"
                   "click BtnList/BtnContinue\n"
                   "click item/BtnClick\n"
                   "wait 450\n"
                   "screenshot " + after.string() + "\n"
                   "hold 900 360 0.6\n"
                   "wait 10\n"
                   "screenshot " + quick.string() + "\n"
                   "click group/force\n"
                   "wait 150\n";
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
  EXPECT_TRUE(fs::exists(DataDir() / "bytefiles" / "android" / "2.bytes")) << "slot 2 was saved";

  // The question comes first: the title process starts again only after yes.
  const std::size_t yes = run.Find("(click Sure): taps");
  ASSERT_NE(yes, std::string::npos) << run.Describe();
  const std::size_t firstTitle = run.Find("Process 8 entered");
  ASSERT_NE(firstTitle, std::string::npos);
  EXPECT_LT(firstTitle, yes);
  EXPECT_NE(run.Find("Process 8 entered", firstTitle + 1), std::string::npos);
  EXPECT_GT(run.Find("Process 8 entered", firstTitle + 1), yes);

  // Kept in the test's build folder for a look.
  for (const fs::path& shot : {before, menu, question, after, quick}) {
    std::error_code ignored;
    fs::copy_file(shot, fs::current_path() / ("menu_e2e_" + shot.filename().string()),
                  fs::copy_options::overwrite_existing, ignored);
  }

  // The menu and the quick menu are drawn: their gold frames.
  auto m = ReadPng(menu), q = ReadPng(question), k = ReadPng(quick);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(q, nullptr);
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(Gold(At(*m, 640, 41))) << "the menu panel's top edge";
  EXPECT_TRUE(Gold(At(*m, 401, 360))) << "the menu panel's left edge";
  EXPECT_TRUE(Gold(At(*k, 1114, 113))) << "the quick menu's column, on the right for a press at x 900";
  EXPECT_FALSE(Gold(At(*k, 166, 113))) << "nothing on the left";
  // The question's dialog covers the middle of the menu.
  const Rgb dialog = At(*q, 640, 230);
  EXPECT_FALSE(Gold(dialog));

  // The same stage after the load: the frame outside the frame counter,
  // loosely (the rain falls on its own).
  auto a = ReadPng(before), b = ReadPng(after);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  int differing = 0, compared = 0;
  for (int y = 80; y < a->Height(); y += 2)
    for (int x = 0; x < a->Width(); x += 2) {
      const Rgb p = At(*a, x, y), r = At(*b, x, y);
      const int d = std::max({std::abs(p.r - r.r), std::abs(p.g - r.g), std::abs(p.b - r.b)});
      ++compared;
      if (d > 48) ++differing;
    }
  EXPECT_LT(differing, compared / 50) << differing << " of " << compared << " pixels differ";

  // "Skip all" runs the lines on by itself.
  const std::size_t skip = run.Find("(click group/force): taps");
  ASSERT_NE(skip, std::string::npos) << run.Describe();
  EXPECT_GE(CountOf(run.output, "Helper.ShowText:", skip), 3u) << run.Describe();
}

}  // namespace
