// End to end on the sample, with the built avgplayer: the back-log opened
// from the quick menu (a long press, then its back-log button), closed by the
// back key, opened again and jumped back to the first line, where the story
// resumes; and the settings screen left by the back key, which writes the
// file, so a second run on the same data folder shows the moved slider.
#include <gtest/gtest.h>

#include <algorithm>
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
using avgtest::White;

namespace fs = std::filesystem;

bool Red(Rgb c) { return c.r > c.g + 50 && c.r > c.b + 50; }

// The text of the talk window as a mask of white pixels.
std::vector<bool> TextMask(const engine::Texture& t) {
  std::vector<bool> mask;
  for (int y = 530; y < 690; ++y)
    for (int x = 60; x < 1220; ++x) mask.push_back(White(At(t, x, y)));
  return mask;
}
int Ones(const std::vector<bool>& m) {
  int n = 0;
  for (bool b : m) n += b ? 1 : 0;
  return n;
}
int Differ(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}
// Distinct colours in a coarse grid: a blank frame has one or two.
int Colours(const engine::Texture& t) {
  std::vector<int> seen;
  for (int y = 0; y < 720; y += 16)
    for (int x = 0; x < 1280; x += 16) {
      const Rgb c = At(t, x, y);
      const int key = (c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  return static_cast<int>(seen.size());
}

class BackLogRun : public avgtest::PlayerRunTest {
 protected:
  std::string Shot(const char* name) const { return (dir / name).string(); }
};

TEST_F(BackLogRun, TheQuickMenuOpensTheBackLogAndAJumpResumesTheFirstLine) {
  avgtest::PlayerRequest request;
  request.frames = 3200;
  // Each line types itself out well inside 400 frames; the long press on the
  // talk window opens the quick menu; the first cell of the list (y 114 to
  // 238) is the first line.
  request.script = "click BtnPreClick\n"
                   "click BtnList/BtnStart\n"
                   "wait 400\n"
                   "screenshot " + Shot("line1.png") + "\n"
                   "click BtnClick\n"
                   "wait 400\n"
                   "click BtnClick\n"
                   "wait 400\n"
                   "screenshot " + Shot("line3.png") + "\n"
                   "hold 900 400 0.8\n"
                   "click btnhistory\n"
                   "wait 20\n"
                   "screenshot " + Shot("backlog.png") + "\n"
                   "key Escape\n"
                   "wait 20\n"
                   "screenshot " + Shot("closed.png") + "\n"
                   "hold 900 400 0.8\n"
                   "click btnhistory\n"
                   "wait 20\n"
                   "tap 624 176\n"
                   "click BtnJump\n"
                   "click Sure\n"
                   "wait 400\n"
                   "screenshot " + Shot("jumped.png") + "\n";
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.output;
  EXPECT_TRUE(run.Has("done at frame")) << "every step ran";

  auto line1 = ReadPng(dir / "line1.png");
  auto line3 = ReadPng(dir / "line3.png");
  auto backlog = ReadPng(dir / "backlog.png");
  auto closed = ReadPng(dir / "closed.png");
  auto jumped = ReadPng(dir / "jumped.png");
  ASSERT_TRUE(line1 && line3 && backlog && closed && jumped) << run.output;
  ASSERT_EQ(backlog->Width(), 1280);
  ASSERT_EQ(backlog->Height(), 720);

  // The back-log: its dark blue header and red back button, cells with text.
  const Rgb header = At(*backlog, 400, 70);
  EXPECT_GT(header.b, header.r + 20) << "header " << header.r << "," << header.g << "," << header.b;
  EXPECT_TRUE(Red(At(*backlog, 1200, 30))) << "the back button";
  EXPECT_GT(Colours(*backlog), 8) << "the form is drawn";
  // The back key took it away again: the story's frame is back.
  EXPECT_FALSE(Red(At(*closed, 1200, 30))) << "the back-log closed";

  // After the jump the window holds the first line again, not the third.
  const std::vector<bool> first = TextMask(*line1), third = TextMask(*line3), now = TextMask(*jumped);
  ASSERT_GT(Ones(first), 500) << "the first line was shown";
  EXPECT_LT(Differ(now, first), Ones(first) / 10) << "the first line is shown again";
  EXPECT_GT(Differ(now, third), Ones(first) / 2) << "and not the third";
}

TEST_F(BackLogRun, TheBackKeyOnTheSettingsSavesAndARestartShowsTheSavedValue) {
  // The text-speed slider's track runs along y 302 from x 566 to 1113; a tap
  // near its right end moves it there.
  avgtest::PlayerRequest first;
  first.frames = 1000;
  first.script = "click BtnPreClick\n"
                 "click BtnList/BtnSetting\n"
                 "wait 20\n"
                 "screenshot " + Shot("settings_before.png") + "\n"
                 "tap 1060 302\n"
                 "wait 5\n"
                 "screenshot " + Shot("settings_moved.png") + "\n"
                 "key Escape\n"
                 "wait 20\n"
                 "screenshot " + Shot("settings_left.png") + "\n";
  const avgtest::PlayerResult run1 = Run(first);
  ASSERT_TRUE(run1.Exited(0)) << run1.Describe();

  avgtest::PlayerRequest second;
  second.frames = 1000;
  second.script = "click BtnPreClick\n"
                  "click BtnList/BtnSetting\n"
                  "wait 20\n"
                  "screenshot " + Shot("settings_again.png") + "\n";
  const avgtest::PlayerResult run2 = Run(second);
  ASSERT_TRUE(run2.Exited(0)) << run2.Describe();
  EXPECT_FALSE(run1.SanitizerReport() || run2.SanitizerReport()) << run1.output << run2.output;

  auto before = ReadPng(dir / "settings_before.png");
  auto moved = ReadPng(dir / "settings_moved.png");
  auto left = ReadPng(dir / "settings_left.png");
  auto again = ReadPng(dir / "settings_again.png");
  ASSERT_TRUE(before && moved && left && again) << run1.output << run2.output;
  EXPECT_GT(Colours(*before), 8) << "the settings screen is drawn";
  // The slider's pale round handle: where it was, where the tap put it.
  auto handleAt = [](const engine::Texture& t, int x) {
    int n = 0;
    for (int y = 292; y < 312; ++y)
      for (int dx = -6; dx <= 6; ++dx) n += White(At(t, x + dx, y)) ? 1 : 0;
    return n > 60;
  };
  EXPECT_FALSE(handleAt(*before, 1060)) << "the default text speed sits further left";
  EXPECT_TRUE(handleAt(*moved, 1060)) << "the tap moved the handle";
  EXPECT_TRUE(Red(At(*moved, 1150, 30))) << "the settings' back button";
  EXPECT_FALSE(Red(At(*left, 1150, 30))) << "the back key left the screen";
  EXPECT_TRUE(handleAt(*again, 1060)) << "a restart shows the saved value";
}

}  // namespace
