// A save made on a line with glossary words, loaded by a fresh program: the
// resumed line shows its words coloured and its glossary button, as it did
// when it was saved. The sample's jetty is played in this process (over the
// packed sample and a temporary data folder) to Zub's line on the tide
// tables, whose two words were met there for the first time, and saved;
// then a fresh avgplayer over the same data folder loads that save from the
// title, and its talk window must colour both words again and open their
// pop-up from the glossary button.
#include <gtest/gtest.h>

#include <cstdint>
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
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameRun.h"

namespace {

using avgtest::ReadPng;

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

constexpr const char* kTideLine =
    "Not by the tide tables. The water turns within the hour, and nobody crosses on the turn.";
constexpr const char* kColourTag = "<color=#9367CF>";

std::string ResourcesDir() { return (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string(); }

class InProcessGame : public testsupport::InProcessGame {
 public:
  explicit InProcessGame(const fs::path& dataDir)
      : testsupport::InProcessGame(AVG_PACKED_DIR, dataDir, ResourcesDir()) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  static bool InStory() {
    return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  static bool Showing(const char* line) {
    return InStory() && Window() && avgtest::WithoutMarkup(Window()->ShownContent()) == line;
  }
  // Taps the lines on until `line` is on screen, typed out whole.
  [[nodiscard]] bool AdvanceTo(const char* line) {
    for (int turn = 0; turn < 60 && !Showing(line); ++turn) {
      if (Until([&] { return Showing(line); }, 45)) break;
      if (InStory()) engine::Input::InjectTap({640, 620});
    }
    if (!Showing(line)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) engine::Input::InjectTap({640, 620});
    if (!Until([&] { return !Window()->IsTyping(); }, 90)) return false;
    rt->RunFrames(10);
    return true;
  }
};

// Pixels of the highlight colour (93 67 CF, antialiased edges included) in
// the talk window's text row.
int HighlightPixels(const engine::Texture& t) {
  int n = 0;
  for (int y = 590; y < 690; ++y)
    for (int x = 0; x < t.Width(); ++x) {
      const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
      const int r = p[0], g = p[1], b = p[2];
      n += b > 150 && r > 100 && r < 190 && g < 130 && b > r + 40;
    }
  return n;
}

class GlossaryResumeEndToEnd : public avgtest::PlayerRunTest {};

TEST_F(GlossaryResumeEndToEnd, ALoadedLineColoursItsWordsAndKeepsItsGlossaryButton) {
  const fs::path before = dir / "before.png";
  int savedColour = 0;
  {
    InProcessGame game(DataDir());
    ASSERT_TRUE(game.Start());
    avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
    ASSERT_TRUE(game.Until([] { return avg::GameEntry::UI()->FsmManager()->GetUIForm("uimain") != nullptr; }, 300));
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("1.lua", "branch.jetty");
    ASSERT_TRUE(game.AdvanceTo(kTideLine));
    const std::string shown = InProcessGame::Window()->ShownContent();
    EXPECT_NE(shown.find(std::string(kColourTag) + "tide tables</color>"), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string(kColourTag) + "the turn</color>"), std::string::npos) << shown;
    EXPECT_TRUE(avg::GameEntry::GameSystem()->TalkSystem()->LastPage().isHasDic) << "the glossary button shows before the save";
    ASSERT_TRUE(game.display->SaveScreenshot(before.string()));
    ASSERT_TRUE(avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(4));
    game.rt->RunFrames(5);
  }
  ASSERT_TRUE(fs::exists(DataDir() / "bytefiles" / "android" / "4.bytes"));
  if (auto shot = ReadPng(before)) savedColour = HighlightPixels(*shot);
  EXPECT_GT(savedColour, 150) << "the saved line was drawn with its words coloured";

  const fs::path after = dir / "after.png", popup = dir / "popup.png";
  PlayerRequest request;
  request.frames = 2400;
  request.args = {"--verbose"};
  request.script = "click BtnPreClick\n"
                   "wait 90\n"
                   "click BtnList/BtnContinue\n"
                   "click item/BtnClick\n"
                   "wait 300\n"
                   "screenshot " + after.string() + "\n"
                   // Only a line with glossary words has the button.
                   "click btncidian 300\n"
                   "wait 40\n"
                   "screenshot " + popup.string() + "\n";
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done at frame")) << run.Describe();
  EXPECT_TRUE(run.Has("at line")) << "the save was resumed:\n" << run.Describe();
  EXPECT_FALSE(run.Has("[UICidianDetail]")) << run.Describe();
  std::error_code ignored;
  fs::copy_file(before, fs::current_path() / "glossary_resume_before.png", fs::copy_options::overwrite_existing, ignored);
  fs::copy_file(after, fs::current_path() / "glossary_resume_after.png", fs::copy_options::overwrite_existing, ignored);
  fs::copy_file(popup, fs::current_path() / "glossary_resume_popup.png", fs::copy_options::overwrite_existing, ignored);

  auto resumed = ReadPng(after), opened = ReadPng(popup);
  ASSERT_NE(resumed, nullptr) << run.Describe();
  ASSERT_NE(opened, nullptr) << run.Describe();
  const int resumedColour = HighlightPixels(*resumed);
  EXPECT_GT(resumedColour, 150) << "the resumed line colours its words; see " << after;
  EXPECT_GT(resumedColour, savedColour * 3 / 4) << "both words, as when saved";
  EXPECT_LT(resumedColour, savedColour * 4 / 3) << "and no other";
  // The pop-up covers the middle of the stage.
  int differ = 0;
  for (int y = 150; y < 430; y += 2)
    for (int x = 400; x < 1060; x += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * resumed->Width() + x) * 4;
      differ += resumed->Pixels()[i] != opened->Pixels()[i] || resumed->Pixels()[i + 2] != opened->Pixels()[i + 2];
    }
  EXPECT_GT(differ, 2000) << "the glossary button opens the pop-up; see " << popup;
}

}  // namespace
