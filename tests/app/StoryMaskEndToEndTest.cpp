// End to end: what a tap means over the story's windows. The advance-mode
// badge stands small at the top right and leaves the rest of the screen to
// the talk window (a tap there during the forced skip is an ordinary tap and
// the skip goes on); hiding the windows from the quick menu hands the next
// tap to the click mask, which only brings them back; a tap during a movie
// stops the movie.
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
using avgtest::Count;
using avgtest::White;

namespace fs = std::filesystem;

// The badge's warm cream (its edge and its label); the rain is bluish.
bool Cream(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 140 && c.b < 200; }
bool Pale(Rgb c) { return c.r > 200 && c.g > 170; }

// Where things stand on the 1280 x 720 screen.
// The menu button's white label, top right: there while the talk window is.
int MenuLabel(const engine::Texture& t) { return Count(t, 1124, 16, 1256, 60, White); }
// The badge, below the menu button: its cream edge on the left, its label.
int BadgeEdge(const engine::Texture& t) { return Count(t, 1096, 66, 1102, 108, Cream); }
int BadgeLabel(const engine::Texture& t) { return Count(t, 1110, 70, 1250, 104, Cream); }
// The first text row of the Normal panel, left and right halves.
int TextLeft(const engine::Texture& t) { return Count(t, 60, 545, 640, 590, White); }
int TextRight(const engine::Texture& t) { return Count(t, 640, 545, 1200, 590, White); }
// A speaker's pale name on the Normal panel's plate.
bool Named(const engine::Texture& t) { return Count(t, 70, 460, 390, 505, Pale) > 40; }

const std::string kToTheFirstLine = "click BtnPreClick\nclick BtnList/BtnStart\nwait 400\n";
// A long press on the talk window opens the quick menu (on the right for x 900).
const std::string kQuickMenu = "hold 900 360 0.6\nwait 10\n";

class StoryMaskRun : public avgtest::PlayerRunTest {
 protected:
  std::string Shot(const char* name) const { return "screenshot " + (dir / name).string() + "\n"; }
  std::shared_ptr<engine::Texture> Load(const char* name) const {
    auto t = ReadPng(dir / name);
    if (t) {
      EXPECT_EQ(t->Width(), 1280);
      EXPECT_EQ(t->Height(), 720);
      // Kept in the test's build folder for a look.
      std::error_code ignored;
      fs::copy_file(dir / name, fs::current_path() / (std::string("storymask_e2e_") + name),
                    fs::copy_options::overwrite_existing, ignored);
    }
    return t;
  }
};

TEST_F(StoryMaskRun, TheBadgeStandsAtTheTopRightAndLeavesTheLineUndimmed) {
  avgtest::PlayerRequest request;
  request.frames = 1400;
  request.script = kToTheFirstLine + kQuickMenu + "click group/auto\nwait 20\n" + Shot("auto.png");
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  auto shot = Load("auto.png");
  ASSERT_TRUE(shot);

  EXPECT_GT(BadgeEdge(*shot), 150) << "the badge's edge, below the menu button";
  EXPECT_GT(BadgeLabel(*shot), 60) << "the badge's label, whole inside it";
  const Rgb inside = At(*shot, 1248, 70);
  EXPECT_LT(inside.r + inside.g + inside.b, 150) << "the badge's dark plate";
  EXPECT_GT(MenuLabel(*shot), 100) << "the menu button stays clear of it";
  EXPECT_EQ(Count(*shot, 0, 680, 200, 720, Cream), 0) << "nothing of it at the lower left";
  // The whole first line, as bright on the left as on the right.
  const int left = TextLeft(*shot), right = TextRight(*shot);
  EXPECT_GT(left, 800) << "left " << left << ", right " << right;
  EXPECT_GT(right, 800);
  EXPECT_GT(left * 2, right) << "left " << left << ", right " << right;
}

TEST_F(StoryMaskRun, ATapOnTheTalkWindowDuringTheForcedSkipLeavesTheSkipOn) {
  avgtest::PlayerRequest request;
  request.frames = 2200;
  // The badge comes once its form has loaded; the tap on the left half of
  // the talk window comes while it is up. The skip then runs on by itself
  // to the first choice, which is answered.
  request.script = kToTheFirstLine + kQuickMenu + "click group/force\nwait 15\n" + Shot("before.png") +
                   "tap 300 600\nwait 6\n" + Shot("after.png") + "click group/Menu3 600\n";
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("script.txt: done")) << "the skip reached the choice by itself\n" << run.Describe();

  auto before = Load("before.png"), after = Load("after.png");
  ASSERT_TRUE(before);
  ASSERT_TRUE(after);
  EXPECT_GT(BadgeEdge(*before), 150) << "the badge was up when the tap came";
  EXPECT_GT(BadgeEdge(*after), 150) << "and is still up: the skip is still on";
  EXPECT_GT(BadgeLabel(*after), 60);
}

TEST_F(StoryMaskRun, AfterHideTheFirstTapOnlyBringsTheWindowsBackAndTheNextAdvances) {
  avgtest::PlayerRequest request;
  request.frames = 1500;
  request.script = kToTheFirstLine + Shot("line.png") + kQuickMenu + "click group/hide\nwait 10\n" +
                   Shot("hidden.png") + "tap 300 600\nwait 10\n" + Shot("back.png") + "tap 300 600\nwait 90\n" +
                   Shot("next.png");
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();

  auto line = Load("line.png"), hidden = Load("hidden.png"), back = Load("back.png"), next = Load("next.png");
  ASSERT_TRUE(line && hidden && back && next);
  ASSERT_GT(TextLeft(*line), 800) << "the narrator's first line";
  ASSERT_GT(MenuLabel(*line), 100);

  EXPECT_EQ(MenuLabel(*hidden), 0) << "the talk window is hidden, its menu button with it";
  EXPECT_LT(TextLeft(*hidden) + TextRight(*hidden), 100) << "and its text";

  EXPECT_GT(MenuLabel(*back), 100) << "the tap brought the window back";
  EXPECT_EQ(TextLeft(*back), TextLeft(*line)) << "with the same line: the tap was no advance";
  EXPECT_EQ(TextRight(*back), TextRight(*line));
  EXPECT_FALSE(Named(*back));

  EXPECT_TRUE(Named(*next)) << "the next tap went on to Zub's line";
}

TEST_F(StoryMaskRun, ATapDuringAMovieStopsIt) {
  avgtest::PlayerRequest request;
  request.frames = 2400;
  // The forced skip runs to the first choice and, after the answer, to the
  // movie of the crossing, which plays in full in every mode (four seconds).
  request.script = kToTheFirstLine + kQuickMenu + "click group/force\nclick group/Menu1 600\nwait 45\n" +
                   Shot("movie.png") + "tap 640 360\nwait 10\n" + Shot("stopped.png");
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();

  auto movie = Load("movie.png"), stopped = Load("stopped.png");
  ASSERT_TRUE(movie && stopped);
  EXPECT_EQ(MenuLabel(*movie), 0) << "the movie covers the screen";
  EXPECT_GT(MenuLabel(*stopped), 100) << "a third of the way into the movie the tap ended it";
}

}  // namespace
