// The sample's people played by the program: a new game from the title,
// tapped on line by line, as a player would. Mid-story the frame shows the
// night behind Zub on the left and Garv on the right, under the talk window;
// left alone they blink (only their eyes change from frame to frame); while
// a voiced line plays the speaker's mouth opens and closes. Screens are
// compared at chosen points and regions, never as whole images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/state/IProcessTransfer.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestSupport.h"

namespace {

using avgtest::ReadPng;

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

// Where the people stand in a 1280 x 720 frame (top-left origin): Zub at
// x -300 and Garv at x 300 from the stage centre, both 20 below it, their
// bodies 680 tall. The boxes are their faces' eyes and mouths and the
// middle of their coats.
struct Box {
  const char* name;
  int x0, y0, x1, y1;
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
constexpr Box kZubEyes{"Zub's eyes", 262, 218, 418, 274};
constexpr Box kGarvEyes{"Garv's eyes", 862, 180, 1018, 236};
constexpr Box kZubMouth{"Zub's mouth", 302, 278, 378, 324};
constexpr Box kGarvMouth{"Garv's mouth", 902, 262, 978, 308};
constexpr Box kZubCoat{"Zub's coat", 270, 420, 330, 520};
constexpr Box kGarvFace{"Garv's beard and coat", 900, 300, 980, 520};
// The stage above the talk window.
constexpr int kStageBottom = 500;
// The frame-rate readout in the top-left corner changes on its own.
constexpr Box kReadout{"the frame-rate readout", 0, 0, 260, 72};

int Diff(const engine::Texture& a, const engine::Texture& b, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * a.Width() + x) * 4;
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a.Pixels()[i + c]} - int{b.Pixels()[i + c]}));
  return d;
}

// Points of `box` (every second pixel) where the two frames differ clearly.
int Differing(const engine::Texture& a, const engine::Texture& b, const Box& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; y += 2)
    for (int x = box.x0; x < box.x1; x += 2) n += Diff(a, b, x, y) > 32;
  return n;
}

// Copies a screenshot into the test's build folder, for a look.
void Keep(const fs::path& shot, const std::string& name) {
  std::error_code ignored;
  fs::copy_file(shot, fs::current_path() / name, fs::copy_options::overwrite_existing, ignored);
}

class CharactersEndToEnd : public avgtest::PlayerRunTest {
 protected:
  // New game, then a tap and a long wait per line: each line has typed out
  // and its voice ended before the next tap, so a tap always goes on.
  static std::string ToLine(int taps) {
    std::string s = "click BtnPreClick\nclick BtnList/BtnStart\nwait 210\n";
    for (int i = 0; i < taps; ++i) s += "tap 640 620\nwait 180\n";
    return s;
  }
  // `count` screenshots `every` frames apart, named <stem>_<i>.png.
  std::string Shots(const std::string& stem, int count, int every) const {
    std::string s;
    for (int i = 0; i < count; ++i)
      s += "screenshot " + (dir / (stem + "_" + std::to_string(i) + ".png")).string() + "\nwait " +
           std::to_string(every) + "\n";
    return s;
  }
  std::shared_ptr<engine::Texture> Shot(const std::string& stem, int i) const {
    return ReadPng(dir / (stem + "_" + std::to_string(i) + ".png"));
  }
};

TEST_F(CharactersEndToEnd, MidStoryTwoPeopleStandBeforeTheNightUnderTheTalkWindowAndBlink) {
  // The first line (the night alone), then the third: Zub and Garv on stage,
  // left alone for five seconds.
  PlayerRequest request;
  request.frames = 2200;
  request.args = {"--verbose", "--seed", "7"};
  request.script = ToLine(0) + Shots("night", 1, 1) + "tap 640 620\nwait 180\ntap 640 620\nwait 180\n" +
                   Shots("both", 75, 2);
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("[Garv] The tables are paper")) << run.Describe();
  auto night = Shot("night", 0);
  auto both = Shot("both", 0);
  ASSERT_NE(night, nullptr) << run.Describe();
  ASSERT_NE(both, nullptr) << run.Describe();
  Keep(dir / "night_0.png", "characters_night.png");
  Keep(dir / "both_0.png", "characters_both.png");
  ASSERT_EQ(both->Width(), 1280);
  ASSERT_EQ(both->Height(), 720);

  // Where the two stand the frame is theirs, not the night's.
  for (const Box& box : {kZubEyes, kGarvEyes, kZubCoat, kGarvFace}) {
    const int points = ((box.x1 - box.x0 + 1) / 2) * ((box.y1 - box.y0 + 1) / 2);
    EXPECT_GT(Differing(*night, *both, box), points / 3) << box.name << " is drawn over the night";
  }
  // Garv's beard is pale; Zub's scarf is red.
  const auto& px = both->Pixels();
  auto at = [&](int x, int y, int c) { return int{px[(static_cast<std::size_t>(y) * 1280 + x) * 4 + c]}; };
  EXPECT_GT(at(940, 330, 0), 170) << "beard";
  EXPECT_GT(at(940, 330, 2), 150) << "beard";
  EXPECT_GT(at(300, 358, 0), at(300, 358, 2) + 50) << "scarf";
  // The talk window still covers the bottom: it is the same panel in both.
  int panel = 0, compared = 0;
  for (int y = 720 - 200; y < 720 - 30; y += 4)
    for (int x = 60; x < 1220; x += 4, ++compared) panel += Diff(*night, *both, x, y) > 60;
  EXPECT_LT(panel, compared / 2) << "the talk panel is on top of both people";

  // Left alone they blink: over five seconds some frame differs from the
  // first in an eye box, and nothing else on the stage changes.
  int blinks = 0, elsewhere = 0;
  for (int i = 1; i < 75; ++i) {
    auto later = Shot("both", i);
    ASSERT_NE(later, nullptr) << i;
    blinks += Differing(*both, *later, kZubEyes) + Differing(*both, *later, kGarvEyes) > 20;
    for (int y = 0; y < kStageBottom; y += 3)
      for (int x = 0; x < 1280; x += 3)
        if (!kZubEyes.Contains(x, y) && !kGarvEyes.Contains(x, y) && !kReadout.Contains(x, y))
          elsewhere += Diff(*both, *later, x, y) > 32;
  }
  EXPECT_GT(blinks, 0) << "someone blinked in five seconds";
  EXPECT_EQ(elsewhere, 0) << "only the eyes move while nobody speaks";
}

TEST_F(CharactersEndToEnd, TheSpeakersMouthOpensAndClosesWhileTheVoicedLinePlays) {
  // Zub's "Then who rang the bell?" is voiced: shots every two frames over
  // its first two seconds, and one after it has ended.
  PlayerRequest request;
  request.frames = 2200;
  request.args = {"--verbose", "--seed", "7"};
  request.script = ToLine(2) + "tap 640 620\nwait 4\n" + Shots("voice", 30, 2) + "wait 150\n" + Shots("quiet", 1, 1);
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("[Zub] Then who rang the bell?")) << run.Describe();
  auto quiet = Shot("quiet", 0);
  ASSERT_NE(quiet, nullptr) << run.Describe();
  Keep(dir / "voice_0.png", "characters_voice.png");
  int open = 0;
  int garvMoved = 0;
  for (int i = 0; i < 30; ++i) {
    auto shot = Shot("voice", i);
    ASSERT_NE(shot, nullptr) << i;
    open += Differing(*quiet, *shot, kZubMouth) > 12;
    garvMoved += Differing(*quiet, *shot, kGarvMouth) > 12;
  }
  EXPECT_GT(open, 3) << "Zub's mouth opens while she speaks";
  EXPECT_LT(open, 30) << "and closes between syllables";
  EXPECT_EQ(garvMoved, 0) << "Garv keeps his mouth shut while Zub speaks";
}

// The game in this process with headless audio, over the packed sample and
// `dataDir`.
class InProcessGame : public testsupport::InProcessGame {
 public:
  explicit InProcessGame(const fs::path& dataDir)
      : testsupport::InProcessGame(AVG_PACKED_DIR, dataDir,
                                   (fs::path(AVG_PLAYER_PATH).parent_path() / "resources").string(), true) {}
  static avg::UITalk* Window() { return avg::GameEntry::GameSystem()->TalkSystem()->Window(); }
  // Waits for `line`, typed out whole (a tap ends its typing).
  [[nodiscard]] bool WaitForLine(const std::string& line) {
    auto story = [] {
      return avg::GameEntry::Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
    };
    if (!Until([&] { return story() && Window() && Window()->ShownContent() == line; }, 1200)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) engine::Input::InjectTap({640, 360});
    return Until([&] { return !Window()->IsTyping(); }, 90);
  }
};

// The stranger's hand, a cut-in between the two on the jetty: its gold
// frame's top edge, at the stage's centre.
constexpr Box kCutInFrame{"the cut-in's frame", 560, 84, 720, 90};

TEST_F(CharactersEndToEnd, ASaveWithTwoPeopleAndACutInIsShownTheSameByAFreshProgram) {
  const std::vector<std::string> lines = {
      "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.",
      "Four bells. The tide tables say the last crossing left an hour ago.",
      "The tables are paper, Zub. The water has never read them.",
      "Then who rang the bell? Nobody is out on the marsh in this rain.",
      "Somebody is. Bring the lantern. We are making one more crossing.",
      "At the end of the jetty a figure stood in the rain, coat buttoned to the chin, with no lantern and no luggage.",
      "I heard a bell. Is there a crossing left tonight?",
  };
  const fs::path before = dir / "before.png";
  {
    InProcessGame game(DataDir());
    ASSERT_TRUE(game.StartAtTitle());
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(game.WaitForLine(lines[i])) << "line " << i << ": " << lines[i];
      if (i + 1 < lines.size()) engine::Input::InjectTap({640, 360});
    }
    // The hand has faded in and the voice has ended; music and rain go on.
    game.rt->RunFrames(90);
    ASSERT_TRUE(game.display->SaveScreenshot(before.string()));
    ASSERT_TRUE(avg::GameEntry::GameSystem()->UISaveLoadSystem()->SaveSlot(7));
  }
  ASSERT_TRUE(fs::exists(DataDir() / "bytefiles" / "android" / "7.bytes"));

  const fs::path after = dir / "after.png";
  PlayerRequest request;
  request.frames = 2400;
  request.script = "click BtnPreClick\nwait 90\nclick BtnList/BtnContinue\nclick item/BtnClick\nwait 300\nscreenshot " +
                   after.string() + "\nwait 5\n";
  request.args = {"--verbose"};
  const PlayerResult run = Run(request);
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("Process 10 entered")) << run.Describe();
  EXPECT_FALSE(run.Has("cannot be loaded")) << run.Describe();
  // The music of the jetty, both loops and the stranger's voice come back
  // with the save.
  for (const char* replayed : {"path:bgm_crossing", "path:lse_rain", "path:lse_wind", "v_vosh_0001"})
    EXPECT_TRUE(run.Has(replayed)) << replayed << "\n" << run.Describe();
  Keep(before, "characters_save_before.png");
  Keep(after, "characters_save_after.png");

  auto a = ReadPng(before);
  auto b = ReadPng(after);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr) << run.Describe();
  ASSERT_EQ(a->Width(), b->Width());
  ASSERT_EQ(a->Height(), b->Height());
  // Both show the hand's frame, and both people where they stood.
  for (const auto* shot : {a.get(), b.get()}) {
    const auto& px = shot->Pixels();
    int gold = 0;
    for (int y = kCutInFrame.y0; y < kCutInFrame.y1; ++y)
      for (int x = kCutInFrame.x0; x < kCutInFrame.x1; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x) * 4;
        gold += px[i] > 150 && px[i + 1] > 120 && px[i + 2] < 140;
      }
    EXPECT_GT(gold, (kCutInFrame.x1 - kCutInFrame.x0) * 2) << (shot == a.get() ? "before" : "after");
  }
  // The stage above the talk window is the same picture (eyes aside, which
  // blink on their own clock).
  int differing = 0, compared = 0;
  for (int y = 0; y < kStageBottom; y += 2)
    for (int x = 0; x < 1280; x += 2) {
      if (kZubEyes.Contains(x, y) || kGarvEyes.Contains(x, y) || kReadout.Contains(x, y)) continue;
      differing += Diff(*a, *b, x, y) > 24;
      ++compared;
    }
  EXPECT_LT(differing, compared / 100) << "the stage differs in " << differing << " of " << compared
                                       << " points; see " << before << " and " << after;
}

}  // namespace
