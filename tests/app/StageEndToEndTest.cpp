// The sample's stage played by the program: a new game from the title, and
// a screenshot a few seconds into the prologue shows the night jetty behind
// the open talk window. A packed scene without the stage's objects gets them
// (tests/src/stage/StageScene.h), so the stage is checked either way. A save
// loaded in the game that made it shows its stage whole, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/src/stage/StageScene.h"
#include "tests/support/GameRun.h"

namespace {

using avgtest::Rgb;
using avgtest::At;

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

class StageEndToEnd : public avgtest::PlayerRunTest {
 protected:
  // The packed sample, or a copy whose scene has the stage's objects.
  std::string PackedWithStage() const { return stagetest::PackedWithStage(AVG_PACKED_DIR, dir); }
};

TEST_F(StageEndToEnd, MidStoryTheBackgroundShowsBehindTheTalkWindow) {
  const fs::path shot = dir / "story.png";
  PlayerRequest request;
  request.packedDir = PackedWithStage();
  request.frames = 900;
  // The prologue's first batch fades the jetty in over a second and opens the
  // talk window; its first line then types.
  request.script = "click BtnPreClick\nclick BtnList/BtnStart\nwait 150\nscreenshot " + shot.string() + "\n";
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("Process 10 entered")) << run.Describe();
  EXPECT_FALSE(run.Has("[BackCanvasComponent]")) << "the stage has what it needs\n" << run.Describe();
  ASSERT_TRUE(fs::exists(shot)) << run.Describe();
  auto picture = avgtest::ReadPng(shot);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 1280);
  ASSERT_EQ(picture->Height(), 720);

  // The night sky over the marsh: dark, bluish, not the black of an empty stage.
  const Rgb sky = At(*picture, 640, 60);
  EXPECT_GT(sky.b, sky.r) << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GE(sky.b, 20);
  // The jetty's lantern glows amber.
  const Rgb lantern = At(*picture, 483, 325);
  EXPECT_GT(lantern.r, 200) << lantern.r << "," << lantern.g << "," << lantern.b;
  EXPECT_GT(lantern.r, lantern.b + 60);
  // The talk window covers the bottom of the stage: there the frame is not
  // the picture's dark water alone (many colours: panel, plate, text).
  std::set<std::uint32_t> colours;
  for (int y = 560; y < 710; y += 3)
    for (int x = 100; x < 1180; x += 3) {
      const Rgb c = At(*picture, x, y);
      colours.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
    }
  EXPECT_GE(colours.size(), 60u) << "the talk window and its text";
}

// The sample in this process over `packed` and a data folder, with its
// frames read as a player would see them.
class InProcessGame : public testsupport::InProcessGame {
 public:
  InProcessGame(const std::string& packed, const fs::path& dataDir)
      : testsupport::InProcessGame(packed, dataDir, (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string()) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  static bool InStory() {
    return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  // Waits for `line`, typed out whole (a tap ends its typing).
  [[nodiscard]] bool WaitForLine(const char* line) {
    if (!Until([&] { return InStory() && Window() && Window()->ShownContent() == line; }, 900)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
    return Until([&] { return !Window()->IsTyping(); }, 60);
  }
};

// What a frame shows of the stage above the talk window.
struct StageView {
  int lit = 0;         // sampled points that are not black
  bool sky = false;    // the night sky over the marsh
  bool ledger = false; // the ledger's pale page
  bool zub = false;    // Zub's face on the left
};
StageView Look(engine::Painter& frame) {
  std::vector<std::uint8_t> px;
  StageView v;
  if (!frame.ReadPixels(px)) return v;
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
    return Rgb{px[i], px[i + 1], px[i + 2]};
  };
  for (int y = 80; y < 430; y += 4)
    for (int x = 0; x < 1280; x += 4) {
      const Rgb c = at(x, y);
      v.lit += std::max({c.r, c.g, c.b}) > 30;
    }
  const Rgb sky = at(640, 60), page = at(483, 325), face = at(340, 250);
  v.sky = sky.b >= 18 && sky.b > sky.r + 8;
  v.ledger = page.r > 200 && page.g > 190 && page.b > 150;
  v.zub = face.r > 200 && face.g > 170 && face.b > 130 && face.r > face.b + 40;
  return v;
}

TEST_F(StageEndToEnd, ALoadedSaveShowsItsStageWholeAndNeverTheRainOnBlack) {
  // The second line: the night marsh, the rain over it, the ledger and Zub.
  InProcessGame game(PackedWithStage(), DataDir());
  ASSERT_TRUE(game.StartAtTitle());
  avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
  ASSERT_TRUE(game.WaitForLine(
      "The ferry bell rang three times across the marsh, and then a fourth time, which it never does."));
  engine::Input::InjectTap({640, 360});
  const char* line2 = "Four bells. The tide tables say the last crossing left an hour ago.";
  ASSERT_TRUE(game.WaitForLine(line2));
  game.rt->RunFrames(20);
  engine::Painter& frame = game.display->Frame();
  const StageView saved = Look(frame);
  ASSERT_TRUE(saved.sky && saved.ledger && saved.zub) << "the stage as saved";
  ASSERT_TRUE(avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7));
  // The slot is listed once its file is on the disk.
  ASSERT_TRUE(game.Until([] { return avg::GameEntry::GameDataManager()->GetSaveInfo(7).has_value(); }, 300));

  // Loaded during the story: the stage is cleared, then rebuilt from the save.
  avg::IProcessTransfer::Current()->DungeonTransferToDungeonByLoad(7);
  int hidden = 0, partial = 0, whole = 0, firstWhole = -1;
  std::string partialFrames;
  for (int f = 0; f < 900 && whole < 10; ++f) {
    game.rt->RunFrames(1);
    const StageView v = Look(frame);
    if (v.lit == 0) {
      ++hidden;
    } else if (v.sky && v.ledger && v.zub) {
      if (firstWhole < 0) firstWhole = f;
      ++whole;
    } else {
      ++partial;
      if (partialFrames.size() < 200)
        partialFrames += " " + std::to_string(f) + (v.sky ? "" : " (no background, " + std::to_string(v.lit) + " lit)");
    }
  }
  EXPECT_EQ(partial, 0) << "frames after the load with part of the stage:" << partialFrames;
  EXPECT_GT(hidden, 0) << "the stage is rebuilt out of sight";
  EXPECT_GE(whole, 10) << "and then shown";
  ASSERT_TRUE(game.Until([&] { return InProcessGame::InStory() && InProcessGame::Window() &&
                                      InProcessGame::Window()->ShownContent() == line2; }, 900))
      << "the line resumes after the stage is shown";
}

}  // namespace
