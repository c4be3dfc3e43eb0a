// Saving and loading across two processes: the sample is played to its
// second line in this process (the main scene over the packed sample and a
// temporary data folder) and saved into slot 7; then a fresh avgplayer on
// the same data folder opens the load screen from the title, shows that one
// slot, loads it and resumes at the second line in the same talk window. A
// slot whose file is damaged is refused at the title with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/PlayerRun.h"
#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/state/IProcessTransfer.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveShowData.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";

// The built-in resources sit beside the program.
std::string ResourcesDir() { return (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string(); }

// The game in this process over the packed sample and `dataDir`.
class InProcessGame : public testsupport::InProcessGame {
 public:
  explicit InProcessGame(const fs::path& dataDir) : testsupport::InProcessGame(AVG_PACKED_DIR, dataDir, ResourcesDir()) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  // Waits for `line`, typed out whole (a tap ends its typing).
  [[nodiscard]] bool WaitForLine(const char* line) {
    auto story = [] {
      return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
    };
    if (!Until([&] { return story() && Window() && Window()->ShownContent() == line; }, 900)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
    if (!Until([&] { return !Window()->IsTyping(); }, 60)) return false;
    rt->RunFrames(10);
    return true;
  }
};

class SaveLoadEndToEnd : public avgtest::PlayerRunTest {
 protected:
  static std::shared_ptr<engine::Texture> ReadPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::PictureCodec::Decode(bytes, "shot", path.string());
  }
  // The input script that opens the load screen from the title and loads
  // its first cell, then waits until the resumed line has typed out whole.
  static std::string LoadFromTheTitle(const fs::path& shot) {
    return "click BtnPreClick\n"
           "wait 90\n"
           "click BtnList/BtnContinue\n"
           "click item/BtnClick\n"
           "wait 300\n"
           "screenshot " + shot.string() + "\n"
           "wait 5\n";
  }
};

TEST_F(SaveLoadEndToEnd, ASaveOfTheSecondLineIsResumedByAFreshProgramFromTheTitle) {
  const fs::path before = dir / "before.png";
  {
    InProcessGame game(DataDir());
    ASSERT_TRUE(game.Start());
    avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
    ASSERT_TRUE(game.Until([] { return avg::GameEntry::UI()->FsmManager()->GetUIForm("uimain") != nullptr; }, 300));
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    ASSERT_TRUE(game.WaitForLine(
        "The ferry bell rang three times across the marsh, and then a fourth time, which it never does."));
    engine::Input::InjectTap({640, 360});
    ASSERT_TRUE(game.WaitForLine(kLine2));
    ASSERT_TRUE(game.display->SaveScreenshot(before.string()));
    ASSERT_TRUE(avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7));
  }
  ASSERT_TRUE(fs::exists(DataDir() / "bytefiles" / "android" / "7.bytes"));

  const fs::path after = dir / "after.png";
  PlayerRequest request;
  request.frames = 2400;
  request.script = LoadFromTheTitle(after);
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("Process 9 entered")) << run.Describe();
  EXPECT_TRUE(run.Has("Process 10 entered")) << run.Describe();
  EXPECT_FALSE(run.Has("cannot be loaded")) << run.Describe();
  EXPECT_TRUE(run.Has("at line")) << run.Describe();

  // Kept in the test's build folder for a look.
  std::error_code ignored;
  fs::copy_file(before, fs::current_path() / "saveload_before.png", fs::copy_options::overwrite_existing, ignored);
  fs::copy_file(after, fs::current_path() / "saveload_after.png", fs::copy_options::overwrite_existing, ignored);

  // The window after the load is the window before the save: compare the
  // talk panel (1200 x 190, 24 above the bottom edge) loosely.
  auto a = ReadPng(before);
  auto b = ReadPng(after);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  const std::vector<std::uint8_t>& pa = a->Pixels();
  const std::vector<std::uint8_t>& pb = b->Pixels();
  int differing = 0, compared = 0;
  for (int y = 720 - 214; y < 720 - 24; y += 2)
    for (int x = 40; x < 1240; x += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * a->Width() + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{pa[i + c]} - int{pb[i + c]}));
      differing += d > 24;
      ++compared;
    }
  EXPECT_LT(differing, compared / 50) << "the talk panel differs in " << differing << " of "
                                      << compared << " points; see " << before << " and " << after;
}

TEST_F(SaveLoadEndToEnd, ADamagedSlotIsRefusedAtTheTitleWithAMessage) {
  {
    InProcessGame game(DataDir());
    ASSERT_TRUE(game.Start());
    avg::GameSaveShowData info;
    info.Date = "2019/3/7 9:05";
    info.ChapterName = "prologue";
    info.Index = 7;
    info.ShowText = "A line.";
    info.FileName = "7";
    avg::GameEntry::GameDataManager()->AddSaveInfo(7, info);
    avg::GameEntry::GameDataManager()->SaveMainData();
  }
  fs::create_directories(DataDir() / "bytefiles" / "android");
  std::ofstream(DataDir() / "bytefiles" / "android" / "7.bytes", std::ios::binary) << "\x07\x00";
  const fs::path shot = dir / "refused.png";
  PlayerRequest request;
  request.frames = 2000;
  request.script = LoadFromTheTitle(shot);
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("cannot be loaded")) << run.Describe();
  EXPECT_FALSE(run.Has("Process 9 entered")) << "no transfer\n" << run.Describe();
}

}  // namespace
