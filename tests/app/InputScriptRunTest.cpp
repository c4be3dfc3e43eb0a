// End to end: the built avgplayer, headless over the packed sample, driven by
// an --input script. Each run starts the whole game (slow in a sanitizer
// build under load), so there are few of them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerResult;

class InputScriptRun : public avgtest::PlayerRunTest {
 protected:
  PlayerResult Player(const std::string& script, int frames, std::vector<std::string> extra = {}) const {
    return Run(frames, script, std::move(extra));
  }
};

TEST_F(InputScriptRun, ClicksThroughTheTitleAndSavesTheFrame) {
  const fs::path shot = dir / "start.png";
  // The title comes after about 540 frames; its intro press plays an
  // animation before the button list shows. Each line of the prologue waits
  // for a tap on the talk window (the first tap completes the typing, the
  // next one moves on): sixteen taps, 40 frames apart, see its five lines
  // through; the script ends near frame 1280 and the prologue plays to its
  // end marker before frame 1400.
  std::string script = "# the title's press area, then new game\n"
                       "click BtnPreClick\n"
                       "click BtnList/BtnStart\n"
                       "wait 30\n"
                       "screenshot " + shot.string() + "\n"
                       "# the talk window, low in the middle\n";
  for (int i = 0; i < 16; ++i) script += "wait 40\ntap 640 620\n";
  const PlayerResult run = Player(script, 1400, {"--verbose"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_EQ(run.output.find("[UIMain] A new game is not available yet"), std::string::npos) << run.output;
  // The start button enters the transfer with the configured start script,
  // the story process takes over and the prologue's commands play through
  // to its end marker.
  const std::size_t transfer = run.output.find("Process 9 entered");
  const std::size_t story = run.output.find("Process 10 entered");
  ASSERT_NE(transfer, std::string::npos) << run.output;
  ASSERT_NE(story, std::string::npos) << run.output;
  EXPECT_LT(transfer, story);
  EXPECT_EQ(run.output.find("back to the title"), std::string::npos) << "no transfer error: " << run.output;
  for (const char* step : {"PlaySoundAction: Do", "BGCreateAction: Do", "TalkAction", "EndFunctionAction: Do"})
    EXPECT_NE(run.output.find(step, story), std::string::npos) << step << " after the story began\n" << run.output;
  EXPECT_NE(run.output.find("Input script " + ScriptPath().string() + ": done at frame"), std::string::npos)
      << run.output;
  ASSERT_TRUE(fs::exists(shot)) << run.output;
  std::ifstream png(shot, std::ios::binary);
  std::array<char, 8> signature{};
  png.read(signature.data(), signature.size());
  EXPECT_EQ(std::string(signature.data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(InputScriptRun, AClickThatNeverCanFailsTheRunAndNamesItsStep) {
  const PlayerResult run = Player("wait 2\nclick NoSuchButton 20\n", 40);
  EXPECT_TRUE(run.started && !run.timedOut && run.exited && run.exitCode != 0) << run.Describe();
  EXPECT_NE(run.output.find("script.txt:2 (click NoSuchButton)"), std::string::npos) << run.output;
}

TEST_F(InputScriptRun, ABadScriptStopsTheProgramBeforeItRuns) {
  const PlayerResult run = Player("wait 1\n\ntap 1\n", 10);
  EXPECT_TRUE(run.Exited(2)) << run.Describe();
  EXPECT_NE(run.output.find("script.txt:3: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("avgplayer: headless run"), std::string::npos) << run.output;
}

}  // namespace
