// The shipped program, run as a user would run it: bad command lines and
// unusable folders first (they stop before the game starts, so they are
// cheap), then one whole run from start to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "engine/assets/PictureCodec.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

class EndToEnd : public avgtest::PlayerRunTest {
 protected:
  // Nothing of the game started: no folder made, no frame run.
  void ExpectStoppedBeforeTheGame(const PlayerResult& run) const {
    EXPECT_FALSE(run.Has("avgplayer: headless run")) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  }
};

TEST_F(EndToEnd, ABadCommandLineExitsTwoWithItsReasonAndTheUsage) {
  struct Case {
    std::vector<std::string> args;  // after the usual ones
    std::string reason;
  };
  const Case cases[] = {
      {{"--frames=+900"}, "--frames: \"+900\" is not a whole number"},
      {{"--frames", " 900"}, "--frames: \" 900\" is not a whole number"},
      {{"--seed", "12x"}, "--seed: \"12x\" is not a whole number"},
      {{"--sdk-answer=maybe"}, "--sdk-answer: \"maybe\" is not success, failure or retry"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--no-such-option"}, "unknown option --no-such-option"},
      {{"--packed-dir"}, "--packed-dir needs a value"},
      {{"--frames"}, "--frames needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    PlayerRequest request;
    request.frames = 30;
    request.args = c.args;
    request.timeout = std::chrono::seconds(60);
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(2)) << run.Describe();
    // One line with the reason, then the usage.
    EXPECT_EQ(run.output.rfind("avgplayer: " + c.reason, 0), 0u) << run.Describe();
    EXPECT_EQ(run.Find("\nusage: avgplayer "), run.output.find('\n')) << run.Describe();
    ExpectStoppedBeforeTheGame(run);
    EXPECT_FALSE(fs::exists(DataDir())) << run.Describe();
  }
}

// The edges of the command line a user reaches by mistake: each is refused
// before the game starts, with exit 2 and one plain line, and nothing of a
// binary file reaches the terminal raw.
TEST_F(EndToEnd, CommandLineEdgesAreRefusedWithOnePlainLine) {
  fs::create_directories(dir / "scripts");
  // Terminal codes (a title, a clear), a program's header and a C1 byte.
  const char binary[] = "\x1b]0;title\x07\x1b[2J\x7f" "ELF\x02\x01\x01\0\0\x9b" "1 2\n";
  std::ofstream(dir / "input.bin", std::ios::binary) << std::string(binary, sizeof binary - 1);
  struct Case {
    std::vector<std::string> args;  // after the usual ones
    std::string reason;
    bool usage;  // the usage follows the reason
  };
  const Case cases[] = {
      {{"--input", (dir / "scripts").string()}, "the input script " + (dir / "scripts").string() + " is a folder", false},
      {{"--input=" + (dir / "scripts/").string()}, "is a folder", false},
      {{"--input", (dir / "none.txt").string()}, "cannot read the input script " + (dir / "none.txt").string(), false},
      {{"--frames", "-1"}, "--frames: \"-1\" is not a whole number from 0 to 1000000000", true},
      {{"--frames=-1"}, "--frames: \"-1\" is not a whole number from 0 to 1000000000", true},
      {{"--screenshot-at", "-2"}, "--screenshot-at: \"-2\" is not a whole number from 0", true},
      {{"--input", (dir / "input.bin").string()},
       (dir / "input.bin").string() + ":1: unknown step \"\\x1b]0;title\\x07\\x1b[2J\\x7fELF\\x02\\x01\\x01\\x00\\x00\\x9b1\"",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    PlayerRequest request;
    request.frames = 30;
    request.args = c.args;
    request.timeout = std::chrono::seconds(60);
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(2)) << run.Describe();
    EXPECT_EQ(run.output.rfind("avgplayer: ", 0), 0u) << run.Describe();
    EXPECT_NE(run.output.substr(0, run.output.find('\n')).find(c.reason), std::string::npos) << run.Describe();
    if (c.usage) EXPECT_EQ(run.Find("\nusage: avgplayer "), run.output.find('\n')) << run.Describe();
    else EXPECT_EQ(run.output.find('\n') + 1, run.output.size()) << "one line: " << run.Describe();
    EXPECT_FALSE(std::any_of(run.output.begin(), run.output.end(), [](char ch) {
      const auto b = static_cast<unsigned char>(ch);
      return (b < 0x20 && b != '\n') || b == 0x7f || b == 0x9b;
    })) << run.Describe();
    ExpectStoppedBeforeTheGame(run);
    EXPECT_FALSE(fs::exists(DataDir())) << run.Describe();
  }
}

TEST_F(EndToEnd, AMissingDataFolderValueNeverFallsBackToTheDefaultFolder) {
  // The last word: nothing follows --data-dir. The default folder would be
  // under XDG_DATA_HOME, which the runner points into the test's folder.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--frames", "30", "--data-dir"},
        std::vector<std::string>{"--headless", "--data-dir", "--frames", "30"},
        std::vector<std::string>{"--headless", "--data-dir=", "--frames", "30"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    PlayerRequest request;
    request.bare = true;
    request.args = args;
    request.timeout = std::chrono::seconds(60);
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(2)) << run.Describe();
    EXPECT_TRUE(run.Has("avgplayer: --data-dir needs a value")) << run.Describe();
    ExpectStoppedBeforeTheGame(run);
    EXPECT_FALSE(fs::exists(dir / "xdg-data")) << run.Describe();
  }
}

TEST_F(EndToEnd, ADataFolderThatCannotBeMadeStopsTheProgramNamingIt) {
  // Saves could not be kept: the program says so and does not start.
  // Under a file, and on a file system where nobody may make folders (a
  // read-only parent stops an ordinary user the same way; these two stop
  // root as well).
  std::ofstream(dir / "a-file") << "not a folder";
  for (const std::string& folder : {(dir / "a-file" / "data").string(), std::string("/proc/avg-no-data")}) {
    SCOPED_TRACE(folder);
    PlayerRequest request;
    request.dataDir = folder;
    request.frames = 30;
    request.timeout = std::chrono::seconds(120);
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(1)) << run.Describe();
    EXPECT_TRUE(run.Has("avgplayer: the data folder " + folder + " cannot be created or written")) << run.Describe();
    ExpectStoppedBeforeTheGame(run);
  }
}

TEST_F(EndToEnd, ALogFileThatCannotBeOpenedDoesNotStopAGameThatCanSave) {
  // The log's name is taken by a folder; the data folder itself is writable.
  fs::create_directories(DataDir() / "avgplayer.log");
  PlayerRequest request;
  request.frames = 30;
  request.timeout = std::chrono::seconds(120);
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_TRUE(run.Has("Cannot open the log file " + (DataDir() / "avgplayer.log").string())) << run.Describe();
  EXPECT_TRUE(run.Has("running without a log file")) << run.Describe();
  EXPECT_TRUE(run.Has("avgplayer: stopped after 30 frames")) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
}

TEST_F(EndToEnd, AnUnreadablePackedFolderStopsTheProgramNamingIt) {
  std::ofstream(dir / "a-file") << "not a folder";
  struct Case {
    fs::path packed;
    std::string why;
  };
  const Case cases[] = {{dir / "no-such-folder", "no such folder"}, {dir / "a-file", "not a folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlayerRequest request;
    request.packedDir = c.packed.string();
    request.frames = 30;
    request.timeout = std::chrono::seconds(120);
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(1)) << run.Describe();
    EXPECT_TRUE(run.Has("avgplayer: the packed data folder " + c.packed.string() + " cannot be read (" + c.why + ")"))
        << run.Describe();
    ExpectStoppedBeforeTheGame(run);
  }
  // An empty packed folder is readable but holds no scene: the main scene
  // cannot load, which fails the run (it does not play on a blank screen).
  fs::create_directories(dir / "empty");
  PlayerRequest request;
  request.packedDir = (dir / "empty").string();
  request.frames = 30;
  request.timeout = std::chrono::seconds(120);
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.started && run.exited && run.exitCode != 0) << run.Describe();
  EXPECT_TRUE(run.Has("Scene 'Main' couldn't be loaded")) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
}

TEST_F(EndToEnd, AMissingConfigurationStopsTheProgramNamingTheFileAndKeys) {
  fs::create_directories(dir / "resources");
  PlayerRequest request;
  request.frames = 30;
  request.args = {"--resources-dir", (dir / "resources").string()};
  request.timeout = std::chrono::seconds(120);
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.Exited(1)) << run.Describe();
  EXPECT_TRUE(run.Has("the configuration file " + (dir / "resources" / "AppConfigs.ini").string() + " is missing"))
      << run.Describe();
  EXPECT_TRUE(run.Has("GameDefineConfig.ScreenWidth")) << run.Describe();
  ExpectStoppedBeforeTheGame(run);
}

TEST_F(EndToEnd, ARunThatHangsIsKilledAndReportedAsAFailure) {
  // Headless with no frame limit and no script the program runs until quit,
  // that is for ever here: the runner's time limit ends it.
  PlayerRequest request;
  request.timeout = std::chrono::seconds(3);
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.started) << run.Describe();
  EXPECT_TRUE(run.timedOut) << run.Describe();
  EXPECT_FALSE(run.exited) << run.Describe();
  EXPECT_FALSE(run.Exited(0)) << run.Describe();
  EXPECT_NE(run.Describe().find("hung and was killed"), std::string::npos);
}

TEST_F(EndToEnd, StartReachesTheTitleAndItsPictureIsNotBlank) {
  // The title's process starts near frame 535 and its picture has settled
  // by 620.
  const fs::path shot = dir / "title.png";
  const PlayerResult run = Run(620, "", {"--verbose", "--screenshot", shot.string()});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  // The start-up road in its order: logos, preload, opening movie, login, title.
  std::size_t at = 0;
  for (const char* step : {"Process 2 entered", "Process 5 entered", "Process 6 entered",
                           "SDK stand-in: login, answering success", "Process 8 entered",
                           "avgplayer: stopped after 620 frames"}) {
    const std::size_t found = run.Find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " (in order)\n" << run.Describe();
    at = found;
  }
  EXPECT_FALSE(run.Has("[E] ")) << "a clean start logs no error\n" << run.Describe();

  ASSERT_TRUE(fs::exists(shot)) << run.Describe();
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto picture = engine::PictureCodec::Decode(bytes, "title", shot.string());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_EQ(picture->Height(), 720);
  // A blank (or one-colour) frame has a handful of colours; the title's sky,
  // hills, moon and lettering have hundreds, bright ones among them.
  const auto& px = picture->Pixels();
  std::set<std::uint32_t> colours;
  int brightest = 0;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    colours.insert(static_cast<std::uint32_t>(px[i]) << 16 | static_cast<std::uint32_t>(px[i + 1]) << 8 | px[i + 2]);
    brightest = std::max({brightest, int{px[i]}, int{px[i + 1]}, int{px[i + 2]}});
  }
  EXPECT_GE(colours.size(), 200u);
  EXPECT_GE(brightest, 200);
}

}  // namespace
