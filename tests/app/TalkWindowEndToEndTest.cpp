// End to end: after "new game" the talk window types the prologue's lines,
// and the frames a headless run saves show it: the window, the speaker's
// name plate and the text as far as it has been typed.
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

bool Pale(Rgb c) { return c.r > 200 && c.g > 170; }

class TalkWindowRun : public avgtest::PlayerRunTest {};

TEST_F(TalkWindowRun, SavedFramesShowTheWindowTheSpeakerAndTheTextAsItTypes) {
  // The first line (the narrator's) types itself out well inside 400
  // frames; a press then completes it and Zub's line starts typing, which
  // takes several seconds. Frames are saved every 6 frames from the press,
  // then once more when the line stands whole.
  constexpr int kShots = 12;
  avgtest::PlayerRequest request;
  request.frames = 1400;
  request.script = "click BtnPreClick\n"
                   "click BtnList/BtnStart\n"
                   "wait 400\n"
                   "click BtnClick\n";
  for (int i = 0; i < kShots; ++i)
    request.script += "wait 6\nscreenshot " + (dir / ("shot" + std::to_string(i) + ".png")).string() + "\n";
  request.script += "wait 300\nscreenshot " + (dir / "whole.png").string() + "\n";
  const avgtest::PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();

  auto whole = ReadPng(dir / "whole.png");
  ASSERT_TRUE(whole) << run.output;
  ASSERT_EQ(whole->Width(), 1280);
  ASSERT_EQ(whole->Height(), 720);
  auto named = [](const engine::Texture& t) { return Count(t, 70, 460, 390, 505, Pale) > 40; };
  auto typed = [](const engine::Texture& t) { return Count(t, 60, 530, 1220, 690, White); };

  // The window's panel across the bottom, dark blue, over the plain stage,
  // with the speaker's pale name on its plate and the whole line.
  const Rgb panel = At(*whole, 640, 670);
  EXPECT_GT(panel.b, panel.r) << "panel " << panel.r << "," << panel.g << "," << panel.b;
  EXPECT_GT(panel.b, 20);
  EXPECT_TRUE(named(*whole)) << "the speaker's name";
  const int all = typed(*whole);
  EXPECT_GT(all, 300) << "the whole line";

  // While Zub's line types, each saved frame shows at least as much of it
  // as the one before, and less than the whole line at first.
  std::vector<int> shown;
  for (int i = 0; i < kShots; ++i) {
    auto shot = ReadPng(dir / ("shot" + std::to_string(i) + ".png"));
    ASSERT_TRUE(shot) << i;
    if (named(*shot)) shown.push_back(typed(*shot));
  }
  ASSERT_GE(shown.size(), 2u) << "Zub's line was not shown within " << 6 * kShots << " frames of the press";
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << i;
  EXPECT_LT(shown.front(), shown.back()) << "the line did not type out";
  EXPECT_LT(shown.front(), all);
}

}  // namespace
