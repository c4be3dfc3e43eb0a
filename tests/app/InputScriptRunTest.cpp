// End to end: the built avgplayer, headless over the packed sample, driven by
// an --input script. Each run starts the whole game (about a minute in a
// sanitizer build), so there are few of them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct PlayerRun {
  int status = -1;
  std::string output;  // standard output and error
};

class InputScriptRun : public testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "avg_input_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir, ignored);  // kept for a look when a test fails
  }

  static std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }

  PlayerRun Player(const std::string& script, int frames, const std::string& options = "") {
    const fs::path file = dir / "script.txt";
    std::ofstream(file) << script;
    const std::string command = Quote(AVG_PLAYER_PATH) + " --headless --frames " + std::to_string(frames) +
                                " --packed-dir " + Quote(AVG_PACKED_DIR) + " --data-dir " +
                                Quote((dir / "data").string()) + " --input " + Quote(file.string()) + options +
                                " 2>&1";
    PlayerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
  }
};

TEST_F(InputScriptRun, ClicksThroughTheTitleAndSavesTheFrame) {
  const fs::path shot = dir / "start.png";
  // The title comes after about 540 frames; its intro press plays an
  // animation before the button list shows. The script ends near frame 620; the prologue plays to its end before frame 900.
  const PlayerRun run = Player("# the title's press area, then new game\n"
                         "click BtnPreClick\n"
                         "click BtnList/BtnStart\n"
                         "wait 30\n"
                         "screenshot " + shot.string() + "\n",
                         900, " --verbose");
  EXPECT_EQ(run.status, 0) << run.output;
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
  EXPECT_NE(run.output.find("Input script " + (dir / "script.txt").string() + ": done at frame"), std::string::npos)
      << run.output;
  ASSERT_TRUE(fs::exists(shot)) << run.output;
  std::ifstream png(shot, std::ios::binary);
  std::array<char, 8> signature{};
  png.read(signature.data(), signature.size());
  EXPECT_EQ(std::string(signature.data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(InputScriptRun, AClickThatNeverCanFailsTheRunAndNamesItsStep) {
  const PlayerRun run = Player("wait 2\nclick NoSuchButton 20\n", 40);
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("script.txt:2 (click NoSuchButton)"), std::string::npos) << run.output;
}

TEST_F(InputScriptRun, ABadScriptStopsTheProgramBeforeItRuns) {
  const PlayerRun run = Player("wait 1\n\ntap 1\n", 10);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("script.txt:3: "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("avgplayer: headless run"), std::string::npos) << run.output;
}

}  // namespace
