// A save loaded while a scripted tween effect plays. The sample's turn back
// to the jetty starts "ef178" (four streaks of light after red glints) as its
// function runs, so the effect plays again whenever that function is run for
// a load, while the stage is rebuilt out of sight. Two saves are made in this
// process: one with the second choice up, one under Zub's first line of the
// turn back. A fresh avgplayer loads the first from the title, answers
// "Trust the tide tables" (the effect starts), opens the menu while the
// effect plays and loads the second. Every second frame through that load is
// kept: each must show either nothing of the stage (still rebuilding) or the
// whole stage as it stands once everything has come to rest; never the
// effect's streaks on the black of a hidden stage.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/stage/effects/EffectManager.h"
#include "src/state/GameDataSystem.h"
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

constexpr const char* kTurnLine = "The tables say nobody crosses on the turn. Garv, bring her round.";
constexpr int kChoiceSlot = 1;  // the second choice up
constexpr int kTurnSlot = 0;    // under kTurnLine, the effect playing
constexpr int kLoadShots = 90;  // every second frame: six seconds

std::string ResourcesDir() { return (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string(); }

class InProcessGame : public testsupport::InProcessGame {
 public:
  InProcessGame(const std::string& packed, const fs::path& dataDir)
      : testsupport::InProcessGame(packed, dataDir, ResourcesDir()) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  static bool InStory() {
    return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  // The choice's answer `n` (from 1) when it can be pressed.
  static engine::Button* Answer(int n) {
    avg::BaseUIForm* choice =
        avg::GameEntry::UI()->FsmManager()->GetUIForm(avg::BaseUIForm::KeyOf(typeid(avg::UIMenuSet)));
    engine::GameObject* root = choice ? choice->transform() : nullptr;
    engine::GameObject* answer =
        root && root->ActiveInHierarchy() ? root->FindDeep("Menu" + std::to_string(n)) : nullptr;
    engine::Button* button = answer && answer->ActiveInHierarchy() ? answer->GetComponent<engine::Button>() : nullptr;
    return button && button->IsInteractable() ? button : nullptr;
  }
  // Taps the talk window on until answer `n` of a choice is up.
  [[nodiscard]] bool TapToAnswer(int n) {
    for (int taps = 0; taps < 200 && !Answer(n); ++taps) {
      engine::Input::InjectTap({640, 620});
      rt->RunFrames(8);
    }
    return Answer(n) != nullptr;
  }
  [[nodiscard]] bool Save(int slot) {
    if (!avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(slot)) return false;
    return Until([slot] { return avg::GameEntry::GameDataManager()->GetSaveInfo(slot).has_value(); }, 300);
  }
};

// What a frame shows of the stage between the frame counter and the talk
// window's name plate (both drawn while the stage is hidden), sampled every
// fourth pixel, against the stage at rest.
struct View {
  int lit = 0;       // points that are not black
  int matching = 0;  // points close to the stage at rest
  int compared = 0;
};
View Look(const engine::Texture& shot, const engine::Texture& rest) {
  View v;
  if (shot.Width() != rest.Width() || shot.Height() != rest.Height()) return v;
  const auto& a = shot.Pixels();
  const auto& b = rest.Pixels();
  for (int y = 80; y < 440; y += 4)
    for (int x = 0; x < shot.Width(); x += 4) {
      const std::size_t i = (static_cast<std::size_t>(y) * shot.Width() + x) * 4;
      int most = 0, far = 0;
      for (int c = 0; c < 3; ++c) {
        most = std::max(most, int{a[i + c]});
        far = std::max(far, std::abs(int{a[i + c]} - int{b[i + c]}));
      }
      v.lit += most > 30;
      // The effect's red glint tints the whole stage by a tenth.
      v.matching += far <= 40;
      ++v.compared;
    }
  return v;
}

class EffectLoadEndToEnd : public avgtest::PlayerRunTest {
 protected:
  std::string PackedWithStage() const { return stagetest::PackedWithStage(AVG_PACKED_DIR, dir); }
  fs::path Shot(int n) const { return dir / ("load_" + std::to_string(n) + ".png"); }
  fs::path Rest() const { return dir / "rest.png"; }
  static std::string RowTap(int slot) { return "tap 600 " + std::to_string(124 + 144 * slot + 66) + "\n"; }
};

std::string ShownPlain() { return avgtest::WithoutMarkup(InProcessGame::Window()->ShownContent()); }

TEST_F(EffectLoadEndToEnd, ASaveLoadedWhileAnEffectPlaysNeverShowsItOverTheHiddenStage) {
  const std::string packed = PackedWithStage();
  {
    InProcessGame game(packed, DataDir());
    ASSERT_TRUE(game.StartAtTitle());
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    // Across the water first; then the tables.
    ASSERT_TRUE(game.TapToAnswer(1)) << "the first choice is up";
    InProcessGame::Answer(1)->Press();
    game.rt->RunFrames(30);
    ASSERT_TRUE(game.TapToAnswer(2)) << "the second choice is up";
    ASSERT_TRUE(game.Save(kChoiceSlot));
    InProcessGame::Answer(2)->Press();
    avg::EffectManager* effects = avg::EffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(game.Until([&] { return effects->IsStart(); }, 120)) << "the turn back starts its effect";
    ASSERT_TRUE(game.Until(
        [] { return InProcessGame::InStory() && InProcessGame::Window() &&
                    ShownPlain() == kTurnLine; },
        300));
    ASSERT_TRUE(effects->IsStart()) << "saved while the effect plays";
    ASSERT_TRUE(game.Save(kTurnSlot));
    // The stage at rest under the same line: the effect over, the line typed.
    ASSERT_TRUE(game.Until([&] { return !effects->IsStart(); }, 300)) << "the effect ends";
    game.rt->RunFrames(240);
    ASSERT_EQ(ShownPlain(), kTurnLine);
    ASSERT_TRUE(game.display->SaveScreenshot(Rest().string()));
  }

  // From the title into the choice; the answer starts the effect, and the
  // menu's load screen is opened while it plays.
  std::string script = "click BtnPreClick\n"
                       "wait 90\n"
                       "click BtnList/BtnContinue\n"
                       "wait 40\n" +
                       RowTap(kChoiceSlot) +
                       "click group/Menu2 1200\n"
                       "wait 4\n"
                       "click btnmenu\n"
                       "click panel/BtnList/Load\n"
                       "wait 20\n" +
                       RowTap(kTurnSlot);
  for (int n = 0; n < kLoadShots; ++n) script += "screenshot " + Shot(n).string() + "\nwait 2\n";
  PlayerRequest request;
  request.packedDir = packed;
  request.frames = 3000;
  request.script = script;
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
  EXPECT_FALSE(run.Has("cannot be loaded")) << run.Describe();
  EXPECT_FALSE(run.Has("EffectManager:")) << "the effect finds its node\n" << run.Describe();

  auto rest = ReadPng(Rest());
  ASSERT_NE(rest, nullptr);
  std::error_code ignored;
  fs::copy_file(Rest(), fs::current_path() / "effectload_rest.png", fs::copy_options::overwrite_existing, ignored);
  // From the first frame with nothing of the stage: the rebuild out of sight.
  int hidden = 0, whole = 0, firstHidden = -1;
  std::string wrong;
  for (int n = 0; n < kLoadShots; ++n) {
    auto shot = ReadPng(Shot(n));
    ASSERT_NE(shot, nullptr) << Shot(n);
    if (n % 10 == 0)
      fs::copy_file(Shot(n), fs::current_path() / ("effectload_" + std::to_string(n) + ".png"),
                    fs::copy_options::overwrite_existing, ignored);
    const View v = Look(*shot, *rest);
    if (v.lit == 0) {
      if (firstHidden < 0) firstHidden = n;
      ++hidden;
    } else if (v.lit * 4 < v.compared) {
      // Mostly black with a few lit points: something over a hidden stage.
      if (firstHidden < 0) firstHidden = n;
      if (wrong.size() < 300)
        wrong += " " + Shot(n).filename().string() + " (" + std::to_string(v.lit) + " lit over a black stage)";
    } else if (firstHidden >= 0) {
      if (v.matching * 10 >= v.compared * 8) {
        ++whole;
      } else if (wrong.size() < 300) {
        wrong += " " + Shot(n).filename().string() + " (" + std::to_string(v.lit) + " lit, " +
                 std::to_string(v.matching) + " of " + std::to_string(v.compared) + " as at rest)";
      }
    }
  }
  EXPECT_GT(hidden, 0) << "the stage is rebuilt out of sight";
  EXPECT_GE(whole, 10) << "and then shown whole";
  EXPECT_TRUE(wrong.empty()) << "frames after the load with something over the hidden stage, or part of it:" << wrong;
}

}  // namespace
