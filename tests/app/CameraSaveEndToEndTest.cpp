// Saving while the stage cameras move and shake, loading in a fresh program.
// The sample's archive ending is played in this process (over the packed
// sample and a temporary data folder) and saved at three moments: while the
// stage pans and zooms and the archive picture grows and slides; while Zub
// steps closer and the shelves shake; while the thunderclap shakes the whole
// screen just after the picture was mirrored. Each time the stage is then
// left to come to rest under the same line and that frame is kept. A fresh
// avgplayer over the same data folder loads each save from the title: its
// stage must stand where the save's record puts every camera, which is where
// the moves would have ended, and must stand still (no shake carried over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/canvas/Button.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameRegistry.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/src/stage/StageScene.h"
#include "tests/support/GameRun.h"

namespace {

using avgtest::ReadPng;

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

constexpr const char* kPanLine = "No. We wait for the morning ferry, the way the tables say.";
constexpr const char* kShelvesLine =
    "They sat with the stranger in the archive until the lamp was lit again. At dawn the jetty was empty, and "
    "the list still had no name on it.";
constexpr const char* kEndingLine = "Ending: The Empty List";

std::string ResourcesDir() { return (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string(); }

class InProcessGame : public testsupport::InProcessGame {
 public:
  InProcessGame(const std::string& packed, const fs::path& dataDir)
      : testsupport::InProcessGame(packed, dataDir, ResourcesDir()) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  static bool InStory() {
    return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  static std::string Plain(const std::string& text) { return avgtest::WithoutMarkup(text); }
  // Waits until `line` is the talk window's line (its typing may go on).
  [[nodiscard]] bool WaitForLineShown(const char* line) {
    return Until([&] { return InStory() && Window() && Plain(Window()->ShownContent()) == line; }, 1200);
  }
  // What the main camera pans and zooms: the stage base inside the back
  // canvas, which is what the frame shows moving.
  static engine::GameObject* StageBase() {
    avg::BackCanvasComponent* canvas = avg::GameRegistry::Get<avg::BackCanvasComponent>();
    return canvas ? canvas->MainCameraTransf() : nullptr;
  }
  static avg::ShakeSystem* Shakes() { return avg::GameEntry::GameSystem()->ShakeSystem(); }
};

// Points of the stage between the talk window's buttons (the top 70 rows)
// and the window itself (every other pixel) whose colour differs by more
// than a little between two frames.
struct Difference {
  int differing = 0;
  int compared = 0;
};
Difference StageDifference(const engine::Texture& a, const engine::Texture& b) {
  Difference d;
  if (a.Width() != b.Width() || a.Height() != b.Height()) return {1, 1};
  const auto& pa = a.Pixels();
  const auto& pb = b.Pixels();
  for (int y = 70; y < 480; y += 2)
    for (int x = 0; x < a.Width(); x += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{pa[i + c]} - int{pb[i + c]}));
      d.differing += most > 24;
      ++d.compared;
    }
  return d;
}

// One save: the slot, the line it was made under, and what was moving.
struct Moment {
  const char* name;
  int slot;          // 0-based slot index
  const char* line;  // the line shown when saved
};
const Moment kMoments[] = {
    {"the stage pans and zooms, the archive grows and slides", 0, kPanLine},
    {"Zub steps closer, the shelves shake", 1, kShelvesLine},
    {"the whole screen shakes after the mirror", 2, kEndingLine},
};

class CameraSaveEndToEnd : public avgtest::PlayerRunTest {
 protected:
  std::string PackedWithStage() const { return stagetest::PackedWithStage(AVG_PACKED_DIR, dir); }
  fs::path Rest(int slot) const { return dir / ("rest" + std::to_string(slot) + ".png"); }
  fs::path Loaded(int slot, int shot) const {
    return dir / ("loaded" + std::to_string(slot) + "_" + std::to_string(shot) + ".png");
  }
  static void Keep(const fs::path& shot) {
    std::error_code ignored;
    fs::copy_file(shot, fs::current_path() / ("camerasave_" + shot.filename().string()),
                  fs::copy_options::overwrite_existing, ignored);
  }
};

TEST_F(CameraSaveEndToEnd, SavesMadeWhileTheCamerasMoveAndShakeLoadAtRestWhereTheRecordSays) {
  const std::string packed = PackedWithStage();
  {
    InProcessGame game(packed, DataDir());
    ASSERT_TRUE(game.StartAtTitle());
    // A new game, tapped through to the first choice; its third answer
    // leads to the archive.
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    auto archiveAnswer = []() -> engine::Button* {
      avg::BaseUIForm* choice = avg::GameEntry::UI()->FsmManager()->GetUIForm(
          avg::BaseUIForm::KeyOf(typeid(avg::UIMenuSet)));
      engine::GameObject* root = choice ? choice->transform() : nullptr;
      engine::GameObject* answer = root && root->ActiveInHierarchy() ? root->FindDeep("Menu3") : nullptr;
      engine::Button* button = answer && answer->ActiveInHierarchy() ? answer->GetComponent<engine::Button>() : nullptr;
      return button && button->IsInteractable() ? button : nullptr;
    };
    for (int taps = 0; taps < 150 && !archiveAnswer(); ++taps) {
      engine::Input::InjectTap({640, 620});
      game.rt->RunFrames(8);
    }
    ASSERT_NE(archiveAnswer(), nullptr) << "the first choice is up";
    archiveAnswer()->Press();
    avg::SaveLoadSystem* saves = avg::GameEntry::GameSystem()->UISaveLoadSystem();

    // The pan: the stage base goes to (-40, -20) and 1.15 over 150 frames.
    ASSERT_TRUE(game.WaitForLineShown(kPanLine));
    ASSERT_TRUE(game.Until(
        [] {
          engine::GameObject* canvas = InProcessGame::StageBase();
          return canvas && canvas->LocalPosition().x < -8;
        },
        300))
        << "the stage pans";
    engine::GameObject* canvas = InProcessGame::StageBase();
    ASSERT_NE(canvas, nullptr);
    ASSERT_GT(canvas->LocalPosition().x, -32) << "saved while the pan runs";
    ASSERT_LT(canvas->LocalScale().x, 1.14f) << "and the zoom";
    ASSERT_TRUE(saves->SaveSlot(kMoments[0].slot));
    game.rt->RunFrames(240);
    EXPECT_NEAR(canvas->LocalPosition().x, -40, 0.01) << "the pan has ended";
    EXPECT_NEAR(canvas->LocalScale().x, 1.15, 0.001);
    ASSERT_TRUE(game.display->SaveScreenshot(Rest(kMoments[0].slot).string()));

    // The shelves' shake (1.2 s) and Zub's step closer (60 frames).
    engine::Input::InjectTap({640, 360});
    game.rt->RunFrames(2);
    if (InProcessGame::Plain(InProcessGame::Window()->ShownContent()) == kPanLine) engine::Input::InjectTap({640, 360});
    ASSERT_TRUE(game.WaitForLineShown(kShelvesLine));
    ASSERT_TRUE(game.Until([] { return InProcessGame::Shakes()->IsStart(); }, 60)) << "the shelves shake";
    game.rt->RunFrames(15);
    ASSERT_TRUE(InProcessGame::Shakes()->IsStart()) << "saved while the shelves shake";
    ASSERT_TRUE(saves->SaveSlot(kMoments[1].slot));
    ASSERT_TRUE(game.Until([] { return !InProcessGame::Shakes()->IsStart(); }, 300)) << "the shake ends";
    game.rt->RunFrames(120);
    ASSERT_TRUE(game.display->SaveScreenshot(Rest(kMoments[1].slot).string()));

    // The thunderclap (0.8 s) shakes the whole stage within the back canvas.
    engine::Input::InjectTap({640, 360});
    game.rt->RunFrames(2);
    if (InProcessGame::Plain(InProcessGame::Window()->ShownContent()) == kShelvesLine) engine::Input::InjectTap({640, 360});
    ASSERT_TRUE(game.WaitForLineShown(kEndingLine));
    ASSERT_TRUE(game.Until([] { return InProcessGame::Shakes()->IsStart(); }, 60)) << "the screen shakes";
    game.rt->RunFrames(10);
    ASSERT_TRUE(InProcessGame::Shakes()->IsStart());
    EXPECT_EQ(InProcessGame::Shakes()->ShakeTarget(), avg::GameRegistry::Get<avg::BackCanvasComponent>()->MainCameraTransf())
        << "the whole stage is shaken";
    ASSERT_TRUE(saves->SaveSlot(kMoments[2].slot));
    ASSERT_TRUE(game.Until([] { return !InProcessGame::Shakes()->IsStart(); }, 300));
    game.rt->RunFrames(120);
    EXPECT_NEAR(canvas->LocalPosition().x, -40, 0.01) << "the shake ends where the camera stands";
    EXPECT_NEAR(canvas->LocalPosition().y, -20, 0.01);
    ASSERT_TRUE(game.display->SaveScreenshot(Rest(kMoments[2].slot).string()));
  }

  // The archive's sparks drift over the stage and change a few hundredths of
  // it from frame to frame; a camera still moving changes far more.
  constexpr int kStillShare = 25;  // at most 1/25 of the points may change

  // Each save loaded by a fresh program from the title's load screen, whose
  // cells list the saves in slot order.
  for (const Moment& moment : kMoments) {
    SCOPED_TRACE(moment.name);
    const int row = moment.slot;
    std::string script =
        "click BtnPreClick\n"
        "wait 90\n"
        "click BtnList/BtnContinue\n"
        "wait 40\n"
        "tap 600 " + std::to_string(124 + 144 * row + 66) + "\n"
        "wait 360\n";
    for (int shot = 0; shot < 3; ++shot)
      script += "screenshot " + Loaded(moment.slot, shot).string() + "\nwait " + std::to_string(7 + 10 * shot) + "\n";
    PlayerRequest request;
    request.packedDir = packed;
    request.frames = 2400;
    request.script = script;
    request.args = {"--verbose"};
    const PlayerResult run = Run(request);
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    ASSERT_TRUE(run.Has("Process 10 entered")) << run.Describe();
    EXPECT_FALSE(run.Has("cannot be loaded")) << run.Describe();
    EXPECT_FALSE(run.Has("[BackCanvasComponent]")) << run.Describe();
    EXPECT_FALSE(run.Has("no background picture to move")) << run.Describe();

    auto rest = ReadPng(Rest(moment.slot));
    ASSERT_NE(rest, nullptr);
    Keep(Rest(moment.slot));
    std::vector<std::shared_ptr<engine::Texture>> loaded;
    for (int shot = 0; shot < 3; ++shot) {
      Keep(Loaded(moment.slot, shot));
      loaded.push_back(ReadPng(Loaded(moment.slot, shot)));
      ASSERT_NE(loaded.back(), nullptr) << run.Describe();
    }
    // Where every camera's move would have ended.
    const Difference fromRest = StageDifference(*rest, *loaded[0]);
    EXPECT_LT(fromRest.differing, fromRest.compared / 50)
        << "the loaded stage differs from the stage at rest in " << fromRest.differing << " of " << fromRest.compared
        << " points; see " << Rest(moment.slot) << " and " << Loaded(moment.slot, 0);
    // And standing still.
    for (int shot = 1; shot < 3; ++shot) {
      const Difference moved = StageDifference(*loaded[0], *loaded[shot]);
      EXPECT_LT(moved.differing, moved.compared / kStillShare)
          << "the loaded stage moves: " << moved.differing << " of " << moved.compared << " points differ in "
          << Loaded(moment.slot, shot);
    }
  }
}

}  // namespace
