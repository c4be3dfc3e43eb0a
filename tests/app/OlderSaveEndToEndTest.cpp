// The side scene's own menu, played as a player would: into the lantern
// keeper's room, save into entry 3 of the older panel, play on to the
// keeper's answer, load entry 3 (the scene reloads at the saved line with
// its pictures and the call trace rebuilt), then open the older back-log and
// jump back to a line.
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

// The lit lantern's bright pane (see OlderSceneEndToEndTest).
bool LanternLit(const engine::Texture& t) {
  const Rgb c = At(t, 930, 296);
  return c.r > 130 && c.g > 110 && c.b > 60;
}

class OlderSaveRun : public avgtest::PlayerRunTest {};

TEST_F(OlderSaveRun, SaveInEntryThreeLoadItBackAndJumpBackFromTheBackLog) {
  const fs::path panelShot = dir / "panel.png", loadShot = dir / "loadpanel.png", loadedShot = dir / "loaded.png",
                 backLogShot = dir / "backlog.png", backShot = dir / "back.png";
  // Five taps after the name route's answer carry the crossing's last two
  // lines on to the jump into the room.
  std::string script = avgtest::NewGameToTheNameRoute() + Taps(5) + "wait 60\n";
  // In the room, the first words on the screen: save into entry 3.
  script += "click OlderMenu/BtnMenu\nclick MenuList/BtnSave\nwait 4\nclick Saveparents/Entry3\nwait 4\n";
  script += "screenshot " + panelShot.string() + "\n";
  script += "click ConfirmaOne/BtnYes\nwait 2\nclick ConfirmaTwo/BtnOk\nclick SaveUI/BtnClose\nwait 4\n";
  // Play on: the words, the plain answer, the keeper's answer.
  script += "tap 640 620\nwait 20\ntap 640 600\nwait 20\ntap 640 620\nwait 8\ntap 640 620\nwait 20\n";
  // Load entry 3: the fade, the scene again.
  script += "click OlderMenu/BtnMenu\nclick MenuList/BtnLoad\nwait 4\nclick Loadparents/Entry3\nwait 2\n";
  script += "screenshot " + loadShot.string() + "\n";
  script += "click ConfirmaOne/BtnYes\nwait 2\nclick ConfirmaTwo/BtnOk\nwait 150\n";
  script += "screenshot " + loadedShot.string() + "\n";
  // The back-log of the reloaded scene: its line, then back to it.
  script += "click OlderMenu/BtnMenu\nclick MenuList/BtnBackLog\nwait 4\n";
  script += "screenshot " + backLogShot.string() + "\n";
  script += "click parents/Record0\nwait 90\nscreenshot " + backShot.string() + "\n";
  const PlayerResult run = Run(3600, script, {"--verbose"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("Input script " + ScriptPath().string() + ": done at frame")) << run.Describe();

  const fs::path slot = DataDir() / "SAVEDATA" / "DATA2" / "Data.txt";
  ASSERT_TRUE(fs::exists(slot)) << "entry 3 is slot 2\n" << run.Describe();
  std::ifstream in(slot);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("\n\nCallFile:testStory::4\n"), std::string::npos) << "at the room's first words\n" << saved;
  EXPECT_NE(saved.find("MixAction::type:image path:image/older/room"), std::string::npos) << saved;

  std::size_t at = run.Find("====== solt:-1   jump2:=========");
  ASSERT_NE(at, std::string::npos) << run.Describe();
  at = run.Find("doing :JumpAction", at);
  ASSERT_NE(at, std::string::npos) << "played on to the keeper's answer\n" << run.Describe();
  at = run.Find("====== solt:2   jump2:=========", at);
  ASSERT_NE(at, std::string::npos) << "the scene reloaded for slot 2\n" << run.Describe();
  for (const char* step : {"doing :MixAction", "doing :AnimCreateAction", "doing :TextCreateAction",
                           "doing :DisplayWordAction"}) {
    at = run.Find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << run.Describe();
  }
  at = run.Find("====== solt:-1   jump2:=========", at);
  ASSERT_NE(at, std::string::npos) << "the jump back reloaded the scene\n" << run.Describe();
  EXPECT_NE(run.Find("doing :DisplayWordAction", at), std::string::npos) << run.Describe();
  EXPECT_FALSE(run.Has("无法载入")) << run.Describe();
  EXPECT_FALSE(run.Has("not fond !")) << run.Describe();

  for (const fs::path& p : {panelShot, loadShot, loadedShot, backLogShot, backShot}) {
    auto shot = ReadPng(p);
    ASSERT_NE(shot, nullptr) << p;
    EXPECT_EQ(shot->Width(), 1280);
  }
  EXPECT_TRUE(LanternLit(*ReadPng(loadedShot))) << "the room and its lantern are back after the load";
  EXPECT_TRUE(LanternLit(*ReadPng(backShot))) << "and after the jump back";
}

}  // namespace
