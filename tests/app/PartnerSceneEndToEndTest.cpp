// The sample's partner-selection scene, played by the program as a player
// would: from the lantern keeper's room the walk back along the jetty leads
// to the partner panels on the jetty; a mask sweeps in and away revealing Garv
// and Vosh; a tap selects a partner, a tap on the other moves the
// selection, two taps on Vosh open the confirm window, "Set out" sweeps the
// mask again and Vosh's own older-driver scene plays, then the crossing goes
// on to an ending at the title.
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
// The sweeping mask's body.
bool Masked(const engine::Texture& t, int x) { return Near(At(t, x, 360), 0x14, 0x16, 0x2A, 12); }
// The gold frame of a selected panel, on its left side (Garv 250, Vosh 690).
bool Framed(const engine::Texture& t, int left) { return Near(At(t, left + 3, 370), 0xE0, 0xA3, 0x3C, 40); }
// The confirm window's "Set out" plate, grown to twice its size.
bool ConfirmShown(const engine::Texture& t) { return Near(At(t, 360, 420), 0x2B, 0x30, 0x58); }

class PartnerSceneRun : public avgtest::PlayerRunTest {};

TEST_F(PartnerSceneRun, WalkingBackFromTheLanternRoomLetsThePlayerPickVoshWhoseSceneThenPlays) {
  std::string script = avgtest::NewGameToTheNameRoute();
  // Taps high on the screen never land on an answer.
  script += Taps(16, 100) + "click SelectGroup/SelectButtontemp\n" + Taps(12, 100);
  script += "click SelectFunctionGroup/SelectButtonFuncTemp\n";
  const auto shot = [&](const std::string& name) {
    return "screenshot " + (dir / (name + ".png")).string() + "\n";
  };
  // Through the last words of the room into the sweep, a shot every 4 frames.
  constexpr int kInShots = 30;
  for (int i = 0; i < kInShots; ++i) script += "tap 640 100\nwait 3\n" + shot("in" + std::to_string(i));
  script += "click PanelVosh\nwait 20\n" + shot("vosh_selected");
  script += "click PanelGarv\nwait 10\n" + shot("garv_selected");
  script += "click PanelVosh\nwait 4\nclick PanelVosh\nwait 20\n" + shot("confirm");
  script += "click ConfirmWindow/Confirm\n";
  constexpr int kOutShots = 14;
  for (int i = 0; i < kOutShots; ++i) script += "wait 5\n" + shot("out" + std::to_string(i));
  script += Taps(5, 100) + Taps(120) + "click group/Menu1\n" + Taps(40);
  const PlayerResult run = Run(5200, script, {"--verbose"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("Input script " + ScriptPath().string() + ": done at frame")) << run.Describe();

  std::size_t at = run.Find("answer 1 leads to branch.askname in 1");
  ASSERT_NE(at, std::string::npos) << run.Describe();
  at = run.Find("[SelectPlayerMannager] partner 2: partner_vosh", at);
  ASSERT_NE(at, std::string::npos) << "Vosh was chosen\n" << run.Describe();
  EXPECT_EQ(run.Find("[SelectPlayerMannager] partner 1"), std::string::npos) << "Garv was only selected";
  for (const char* step : {"doing :MixAction", "doing :TextCreateAction", "doing :DisplayWordAction",
                           "doing :DisplayWordAction", "doing :MixAction"}) {
    at = run.Find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << run.Describe();
  }
  at = run.Find("answer 0 leads to branch.far_shore in 2", at);
  ASSERT_NE(at, std::string::npos) << "the crossing went on after Vosh's scene\n" << run.Describe();
  EXPECT_NE(run.Find("Process 8 entered", at), std::string::npos) << "back at the title\n" << run.Describe();
  EXPECT_FALSE(run.Has("did not load")) << run.Describe();
  EXPECT_FALSE(run.Has("not fond !")) << run.Describe();
  EXPECT_FALSE(run.Has("there is no scene")) << run.Describe();

  // The mask in mid-sweep: covering the left of the screen, not yet the right.
  bool midSweepIn = false, covered = false, midSweepOut = false;
  for (int i = 0; i < kInShots; ++i) {
    auto in = ReadPng(dir / ("in" + std::to_string(i) + ".png"));
    ASSERT_NE(in, nullptr) << i;
    ASSERT_EQ(in->Width(), 1280);
    if (Masked(*in, 40) && !Masked(*in, 1240)) midSweepIn = true;
    if (Masked(*in, 40) && Masked(*in, 1240)) covered = true;
  }
  for (int i = 0; i < kOutShots; ++i) {
    auto out = ReadPng(dir / ("out" + std::to_string(i) + ".png"));
    ASSERT_NE(out, nullptr) << i;
    if (!Masked(*out, 40) && Masked(*out, 1240)) midSweepOut = true;
  }
  EXPECT_TRUE(midSweepIn) << "the mask came in from the left";
  EXPECT_TRUE(covered) << "the mask covered the screen";
  EXPECT_TRUE(midSweepOut) << "the mask left to the right";

  auto vosh = ReadPng(dir / "vosh_selected.png");
  auto garv = ReadPng(dir / "garv_selected.png");
  auto confirm = ReadPng(dir / "confirm.png");
  ASSERT_NE(vosh, nullptr);
  ASSERT_NE(garv, nullptr);
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(Framed(*vosh, 690) && !Framed(*vosh, 250)) << "Vosh's panel selected";
  EXPECT_TRUE(Framed(*garv, 250) && !Framed(*garv, 690)) << "the selection moved to Garv";
  EXPECT_FALSE(ConfirmShown(*garv)) << "one tap does not confirm";
  EXPECT_TRUE(ConfirmShown(*confirm)) << "the second tap on Vosh opened the confirm window";
}

}  // namespace
