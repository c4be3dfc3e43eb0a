// Saving and loading across two processes: the sample is played to its
// second line in this process (the main scene over the packed sample and a
// temporary data folder) and saved into slot 7; then a fresh avgplayer on
// the same data folder opens the load screen from the title, shows that one
// slot, loads it and resumes at the second line in the same talk window. A
// slot whose file is damaged is refused at the title with a message. From
// the in-game menu a save's cell shows its chapter line and picture on the
// save and the load screen, and the load screen without saves says there
// is nothing to load.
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
#include "app/Screenshot.h"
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

using avgtest::Rgb;
using avgtest::At;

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
    ASSERT_TRUE(game.StartAtTitle());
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
  const auto& pa = a->Pixels();
  const auto& pb = b->Pixels();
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
    info.ChapterName = "1";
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

// ---- the in-game menu's save and load screens, read off the frames.

bool Gold(Rgb c) { return std::abs(c.r - 0xC9) < 24 && std::abs(c.g - 0xA8) < 24 && std::abs(c.b - 0x5C) < 24; }
bool Bright(Rgb c) { return c.r + c.g + c.b > 560; }
bool GoldNear(const engine::Texture& t, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (Gold(At(t, x + dx, y + dy))) return true;
  return false;
}
// Cell `row` of the list: 1000 x 132, 144 apart, the first at (124, 124);
// its icon 96 x 96 is 16 in from the left, centred on the cell's height.
int CellTop(int row) { return 124 + 144 * row; }
// Bright pixels in the band of a filled cell's middle line (the chapter).
int ChapterLinePixels(const engine::Texture& t, int row) {
  int n = 0;
  for (int y = CellTop(row) + 57; y < CellTop(row) + 71; ++y)
    for (int x = 124 + 156; x < 124 + 560; x += 2) n += Bright(At(t, x, y));
  return n;
}
// The medallion of a chapter: its gold ring, at the top and the left.
bool ChapterIcon(const engine::Texture& t, int row) {
  const int cx = 124 + 16 + 48, cy = CellTop(row) + 66;
  return GoldNear(t, cx, cy - 45) && GoldNear(t, cx - 45, cy);
}
// Bright pixels along row `y` of the dialog's text box.
int TextRow(const engine::Texture& t, int y) {
  int n = 0;
  for (int x = 360; x < 920; ++x) n += Bright(At(t, x, y));
  return n;
}

// The sample to its second line from the title, then the in-game menu.
std::string ToTheMenu() {
  return "click BtnPreClick\n"
         "wait 90\n"
         "click BtnList/BtnStart\n"
         "wait 400\n"
         "tap 640 360\n"
         "wait 450\n"
         "click btnmenu\n"
         "wait 30\n";
}

// Slot 3 is the third cell of the save list; once saved it names the
// prologue's chapter on its middle line beside the chapter's picture, on
// the save screen at once and on the load screen as its first cell.
TEST_F(SaveLoadEndToEnd, ASaveFromTheMenuShowsItsChapterLineAndPicture) {
  const fs::path before = dir / "before.png", saved = dir / "saved.png", listed = dir / "listed.png";
  PlayerRequest request;
  request.frames = 2400;
  request.args = {"--verbose"};
  request.script = ToTheMenu() +
                   "click panel/BtnList/Save\n"
                   "wait 30\n"
                   "screenshot " + before.string() + "\n"
                   "tap 600 478\n"
                   "wait 30\n"
                   "screenshot " + saved.string() + "\n"
                   "click UISaveLoad/back\n"
                   "wait 20\n"
                   "click panel/BtnList/Load\n"
                   "wait 40\n"
                   "screenshot " + listed.string() + "\n";
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
  EXPECT_TRUE(fs::exists(DataDir() / "bytefiles" / "android" / "2.bytes")) << "slot 3 was saved";
  EXPECT_FALSE(run.Has("[SaveLoadSystem] No chapter")) << run.Describe();
  for (const fs::path& shot : {before, saved, listed}) {
    std::error_code ignored;
    fs::copy_file(shot, fs::current_path() / ("saveload_menu_" + shot.filename().string()),
                  fs::copy_options::overwrite_existing, ignored);
  }
  auto b = ReadPng(before), s = ReadPng(saved), l = ReadPng(listed);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_FALSE(ChapterIcon(*b, 2)) << "a free slot before the save";
  EXPECT_LT(ChapterLinePixels(*b, 2), 10) << "and no chapter line";
  EXPECT_TRUE(ChapterIcon(*s, 2)) << "the saved slot's picture";
  EXPECT_GT(ChapterLinePixels(*s, 2), 40) << "the saved slot's chapter line";
  EXPECT_FALSE(ChapterIcon(*s, 1)) << "the slot above stays free";
  EXPECT_TRUE(ChapterIcon(*l, 0)) << "the load screen's one cell";
  EXPECT_GT(ChapterLinePixels(*l, 0), 40);
}

// With no save the in-game load screen opens empty and asks whether to
// close it, saying there is nothing to load (two lines, where a one-line
// text would stand across the middle): no keeps the empty screen, yes
// closes it over the menu.
TEST_F(SaveLoadEndToEnd, TheInGameLoadWithNoSavesSaysThereIsNothingToLoad) {
  const fs::path asked = dir / "asked.png", kept = dir / "kept.png", closed = dir / "closed.png";
  PlayerRequest request;
  request.frames = 2400;
  request.args = {"--verbose"};
  request.script = ToTheMenu() +
                   "click panel/BtnList/Load\n"
                   "wait 40\n"
                   "screenshot " + asked.string() + "\n"
                   "click Cancel\n"
                   "wait 20\n"
                   "screenshot " + kept.string() + "\n"
                   "click UISaveLoad/back\n"
                   "wait 20\n"
                   "click panel/BtnList/Load\n"
                   "wait 40\n"
                   "click Sure\n"
                   "wait 20\n"
                   "screenshot " + closed.string() + "\n";
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
  const std::string said = "[SaveLoadSystem] No slot holds a save";
  const std::size_t first = run.Find(said);
  ASSERT_NE(first, std::string::npos) << run.Describe();
  EXPECT_NE(run.Find(said, first + 1), std::string::npos) << "asked at each opening";
  for (const fs::path& shot : {asked, kept, closed}) {
    std::error_code ignored;
    fs::copy_file(shot, fs::current_path() / ("saveload_nosaves_" + shot.filename().string()),
                  fs::copy_options::overwrite_existing, ignored);
  }
  auto a = ReadPng(asked), k = ReadPng(kept), c = ReadPng(closed);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(k, nullptr);
  ASSERT_NE(c, nullptr);
  // The dialog's text: lines around 278 and 318, the gap between them clear.
  EXPECT_GT(TextRow(*a, 280), 20) << "the first line";
  EXPECT_GT(TextRow(*a, 320), 20) << "the second line";
  EXPECT_EQ(TextRow(*a, 299), 0) << "no line across the middle";
  EXPECT_TRUE(GoldNear(*a, 321, 350)) << "the dialog's gold frame";
  // No: the dialog goes, the empty load screen stays (no cell, no frame).
  EXPECT_FALSE(GoldNear(*k, 321, 350)) << "the dialog is gone";
  EXPECT_FALSE(ChapterIcon(*k, 0));
  EXPECT_EQ(TextRow(*k, 280), 0) << "nothing listed";
  // Yes: the load screen closes and the menu stands again.
  EXPECT_TRUE(Gold(At(*c, 640, 41))) << "the menu panel's top edge";
  EXPECT_FALSE(GoldNear(*c, 321, 350)) << "no dialog";
}

}  // namespace
