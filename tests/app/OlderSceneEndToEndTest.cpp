// The sample's side scene on the older scene-based driver, played by the
// program as a player would: the route that asks the stranger's name jumps
// to the scene "Game" (the lantern keeper's room: a picture laid out by the
// layout language, a frame-animated lantern, typed words, a plain choice
// that calls a second script, a function choice whose second answer turns
// on the fast mode), returns to the crossing when the scene is left, and
// plays on to an ending at the title. The same route with the story's
// forced skip switched on from the quick menu before the jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

using avgtest::Taps;

using avgtest::ReadPng;
using avgtest::Rgb;
using avgtest::At;

namespace fs = std::filesystem;
using avgtest::PlayerResult;

bool Near(Rgb c, int r, int g, int b, int tolerance = 24) {
  return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}
// The lit lantern: its bright pane at (930, 296), dimmed under a choice.
bool LanternLit(const engine::Texture& t) {
  const Rgb c = At(t, 930, 296);
  return c.r > 130 && c.g > 110 && c.b > 60;
}
// An answer button's plate beside its label, at a row from the top.
bool PlainAnswerAt(const engine::Texture& t, int y) { return Near(At(t, 380, y), 0x2B, 0x30, 0x58); }
bool FunctionAnswerAt(const engine::Texture& t, int y) { return Near(At(t, 380, y), 0x5A, 0x3B, 0x2B); }

class OlderSceneRun : public avgtest::PlayerRunTest {};

constexpr int kTapsToChoice = 120;
constexpr int kShots = 24;

struct Seen {
  bool roomAndPlainChoice = false;
  bool functionChoice = false;
};

TEST_F(OlderSceneRun, TheNameRouteVisitsTheLanternKeepersRoomAndEndsAtTheFarShore) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "forced skip" : "taps");
    fs::remove_all(DataDir());
    std::string script = "click BtnPreClick\nclick BtnList/BtnStart\n";
    // The quick menu opens on a long press while the talk window is up;
    // "skip all" then runs the lines on to the first choice.
    if (skip)
      script += Taps(24) + "hold 900 360 0.6\nwait 10\nclick group/force\n";
    else
      script += Taps(kTapsToChoice);
    script += "click group/Menu2\n";
    // A shot after every tap through the side scene.
    for (int i = 0; i < kShots; ++i)
      script += "tap 640 620\nwait 8\nscreenshot " + (dir / ("side" + std::to_string(i) + ".png")).string() + "\n";
    script += Taps(kTapsToChoice) + "click group/Menu1\n" + Taps(40);
    const PlayerResult run = Run(4600, script, {"--verbose"});
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has("Input script " + ScriptPath().string() + ": done at frame")) << run.Describe();

    if (skip) {
      EXPECT_TRUE(run.Has("(click group/force): taps")) << "the forced skip was switched on\n" << run.Describe();
    }
    // Into the side scene from the name route, through its commands, back.
    std::size_t at = run.Find("answer 1 leads to branch.askname in 1");
    ASSERT_NE(at, std::string::npos) << run.Describe();
    at = run.Find("====== solt:-1   jump2:=========", at);
    ASSERT_NE(at, std::string::npos) << "the older stage started\n" << run.Describe();
    for (const char* step : {"doing :MixAction", "doing :AnimCreateAction", "doing :TextCreateAction",
                             "doing :DisplayWordAction", "doing :SelectAction", "doing :JumpAction",
                             "已切换到", "doing :MixAction"}) {
      at = run.Find(step, at);
      ASSERT_NE(at, std::string::npos) << step << "\n" << run.Describe();
    }
    at = run.Find("answer 0 leads to branch.far_shore in 2", at);
    ASSERT_NE(at, std::string::npos) << "the crossing went on after the side scene\n" << run.Describe();
    EXPECT_NE(run.Find("Helper.ShowText: [] Ending: The Far Shore", at), std::string::npos) << run.Describe();
    EXPECT_NE(run.Find("Process 8 entered", at), std::string::npos) << "back at the title\n" << run.Describe();
    EXPECT_FALSE(run.Has("did not load")) << "the room and the lantern's sheet loaded\n" << run.Describe();
    EXPECT_FALSE(run.Has("not fond !")) << run.Describe();

    Seen seen;
    for (int i = 0; i < kShots; ++i) {
      auto shot = ReadPng(dir / ("side" + std::to_string(i) + ".png"));
      ASSERT_NE(shot, nullptr) << i;
      ASSERT_EQ(shot->Width(), 1280);
      if (LanternLit(*shot) && PlainAnswerAt(*shot, 600)) seen.roomAndPlainChoice = true;
      // The two function answers, one above the other at the foot.
      if (FunctionAnswerAt(*shot, 508) && FunctionAnswerAt(*shot, 600)) seen.functionChoice = true;
    }
    EXPECT_TRUE(seen.roomAndPlainChoice) << "the lit room with its plain answer was shown";
    EXPECT_TRUE(seen.functionChoice) << "the two answers of the way back were shown";
  }
}

}  // namespace
