// The audio configuration as the built program takes it at start: copied
// into the data folder and registered from the copy, or, when the copy
// cannot be made, registered from the packed file with one line saying so.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

constexpr const char* kConfig = "avgsound.acf";

class AudioConfigEndToEnd : public avgtest::PlayerRunTest {
 protected:
  // Headless to the title, with the debug lines that name what was registered.
  PlayerResult RunToTitle() const {
    PlayerRequest request;
    request.frames = 90;
    request.args = {"--verbose"};
    return Run(request);
  }
  static std::vector<std::string> LinesWith(const PlayerResult& run, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }
  static std::string Registered(const std::string& path) { return "Audio configuration " + path + ": "; }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(AudioConfigEndToEnd, ACopyIsMadeAndRegistered) {
  const PlayerResult run = RunToTitle();
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  const fs::path copy = DataDir() / kConfig;
  EXPECT_EQ(Bytes(copy), Bytes(fs::path(AVG_PACKED_DIR) / kConfig));
  EXPECT_EQ(LinesWith(run, Registered(copy.string())).size(), 1u) << run.Describe();
  EXPECT_TRUE(LinesWith(run, "could not be copied").empty()) << run.Describe();
}

TEST_F(AudioConfigEndToEnd, AFolderInPlaceOfTheCopyIsKeptAndThePackedFileRegisteredWithOneLine) {
  const fs::path copy = DataDir() / kConfig;
  fs::create_directories(copy);
  std::ofstream(copy / "mine.txt") << "kept";
  const PlayerResult run = RunToTitle();
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();

  const std::string packed = (fs::path(AVG_PACKED_DIR) / kConfig).string();
  // Sound keeps its configuration: registered from the packed file.
  EXPECT_EQ(LinesWith(run, Registered(packed)).size(), 1u) << run.Describe();
  // One line names the copy, why, and where it was registered from; no other
  // warning or error mentions the file.
  const std::vector<std::string> said = LinesWith(run, "could not be copied");
  ASSERT_EQ(said.size(), 1u) << run.Describe();
  EXPECT_NE(said[0].find(copy.string() + " (it is a folder); it is registered from " + packed), std::string::npos)
      << said[0];
  std::size_t complaints = 0;
  for (const std::string& line : LinesWith(run, kConfig))
    if (line.starts_with("[W]") || line.starts_with("[E]")) ++complaints;
  EXPECT_EQ(complaints, 1u) << run.Describe();
  // The folder stays as it was; no temporary is left beside it.
  EXPECT_TRUE(fs::is_directory(copy));
  EXPECT_EQ(Bytes(copy / "mine.txt"), "kept");
  EXPECT_FALSE(fs::exists(DataDir() / (std::string(kConfig) + ".tmp")));
}

}  // namespace
