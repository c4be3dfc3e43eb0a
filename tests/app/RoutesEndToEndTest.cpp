// The sample's branching story played by the program as a player would:
// headless, through the title's new game, a tap on the talk window for each
// line (the first finishes the typing, the next goes on) and a tap on the
// chosen answer of each choice. Each route must end back at the title with
// its ending's flag kept in the main data file; the log tells where each
// answer led. (The same routes under the forced skip, which the player
// switches on from the quick menu, play in-process in
// tests/src/choice/SampleRoutesTest.cpp until that menu exists.)
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerRun.h"
#include "engine/assets/PictureCodec.h"

namespace {

using avgtest::Taps;

namespace fs = std::filesystem;
using avgtest::PlayerResult;

// The main flags of a main data file: the "Flag" section is a count, then
// (text, int32) pairs; texts are a 7-bit length and their bytes, numbers
// little-endian. Empty when the file or its section cannot be read.
std::optional<std::map<std::string, int>> MainFlags(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string section = std::string(1, '\x04') + "Flag";
  const std::string all(b.begin(), b.end());
  std::size_t at = all.find(section);
  if (at == std::string::npos) return std::nullopt;
  at += section.size();
  auto int32 = [&](std::int32_t& out) {
    if (at + 4 > b.size()) return false;
    out = static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
    at += 4;
    return true;
  };
  std::int32_t count = 0;
  if (!int32(count) || count < 0 || count > 1000) return std::nullopt;
  std::map<std::string, int> flags;
  for (std::int32_t i = 0; i < count; ++i) {
    if (at >= b.size() || b[at] >= 0x80) return std::nullopt;
    const std::size_t length = b[at++];
    if (at + length > b.size()) return std::nullopt;
    std::string name(all, at, length);
    at += length;
    std::int32_t value = 0;
    if (!int32(value)) return std::nullopt;
    flags[name] = value;
  }
  return flags;
}

struct Route {
  const char* name;
  std::vector<int> answers;                // by choice
  std::vector<std::string> leads;          // the log line of each answer
  std::map<std::string, int> flags;        // main flags at the end (absent: -1)
  std::vector<std::string> queuedLines;    // lines the story queued on the way (debug log)
  std::vector<std::string> missingLines;   // and lines it must not have queued
};

class RoutesEndToEnd : public avgtest::PlayerRunTest {};

// Taps on the talk window, enough for every line before the next choice (or
// the end): taps that come while a choice is up land on its mask, which
// takes no tap.
// The stretch before each choice has fades, slides, people walking on and
// off and a movie that hold their batches, so taps land there in vain: a
// hundred and twenty leave room for them.
constexpr int kTapsToChoice = 120;
// Frames for a whole route: the title, two stretches of taps, the end.
constexpr int kRouteFrames = 4200;
TEST_F(RoutesEndToEnd, EveryRouteWithTapsEndsBackAtTheTitleWithItsFlags) {
  const std::string toChoice1 = "[MenuSet] Choice 6 of 1: answer ";
  const Route routes[] = {
      {"wait in the archive", {2}, {toChoice1 + "2 leads to branch.archive in 1"},
       {{"ending_archive", 1}, {"crossed", -1}, {"ending_far_shore", -1}},
       {"Helper.ShowText: [] Ending: The Empty List"}},
      {"across, trusting the water", {0, 0},
       {toChoice1 + "0 leads to branch.crossing in 1", "answer 0 leads to branch.far_shore in 2"},
       {{"ending_far_shore", 1}, {"crossed", 1}, {"ending_turned_back", -1}},
       {"[Garv] Sit in the middle, stranger,", "[Vosh] Thank you both. You never asked my name.",
        "Helper.ShowText: [] Ending: The Far Shore"}},
      {"across, trusting the tables", {0, 1},
       {toChoice1 + "0 leads to branch.crossing in 1", "answer 1 leads to branch.turn_back in 1"},
       {{"ending_turned_back", 1}, {"crossed", 1}, {"ending_far_shore", -1}},
       {"Helper.ShowText: [] Ending: Back by the Tables"}},
      {"the name asked first", {1, 0},
       {toChoice1 + "1 leads to branch.askname in 1", "answer 0 leads to branch.far_shore in 2"},
       {{"ending_far_shore", 1}, {"crossed", 1}},
       {"[Garv] Sit in the middle, Vosh,", "[Vosh] Thank you, Zub. Keep the page with my name on it."},
       {"[Garv] Sit in the middle, stranger,", "You never asked my name"}},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    fs::remove_all(DataDir());
    std::string script = "click BtnPreClick\nclick BtnList/BtnStart\n";
    for (int answer : route.answers)
      script += Taps(kTapsToChoice) + "click group/Menu" + std::to_string(answer + 1) + "\n";
    script += Taps(40);
    const PlayerResult run = Run(kRouteFrames, script, {"--verbose"});
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_TRUE(run.Has("Input script " + ScriptPath().string() + ": done at frame")) << run.Describe();
    // Into the story, each answer to its function, and back to the title.
    std::size_t at = run.Find("Process 10 entered");
    ASSERT_NE(at, std::string::npos) << run.Describe();
    for (const std::string& lead : route.leads) {
      at = run.Find(lead, at);
      ASSERT_NE(at, std::string::npos) << lead << "\n" << run.Describe();
    }
    EXPECT_NE(run.Find("Process 8 entered", at), std::string::npos) << "back at the title\n" << run.Describe();
    EXPECT_FALSE(run.Has("back to the title")) << "no transfer failed\n" << run.Describe();
    for (const std::string& line : route.queuedLines) EXPECT_TRUE(run.Has(line)) << line;
    for (const std::string& line : route.missingLines) EXPECT_FALSE(run.Has(line)) << line;

    const auto flags = MainFlags(DataDir() / "bytefiles/android/maindata.bytes");
    ASSERT_TRUE(flags.has_value()) << "the main data file holds its flags";
    for (const auto& [name, value] : route.flags) {
      const auto found = flags->find(name);
      EXPECT_EQ(found == flags->end() ? -1 : found->second, value) << name;
    }
  }
}

// Pixels of a light blue label (red 0.4, green 0.8, blue 1) in a band of
// the frame: rows top..top+height, the answers' label columns.
int LightBluePixels(const engine::Texture& frame, int top, int height) {
  const auto& px = frame.Pixels();
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = 400; x < 880; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * frame.Width() + x) * 4;
      n += px[i] > 70 && px[i] < 140 && px[i + 1] > 170 && px[i + 1] < 230 && px[i + 2] > 230;
    }
  return n;
}

TEST_F(RoutesEndToEnd, ASecondPlayShowsTheAnswerChosenInTheFirstInLightBlue) {
  // First play: the name is asked, then the water trusted, to the end.
  std::string first = "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(kTapsToChoice) + "click group/Menu2\n" +
                      Taps(kTapsToChoice) +
                      "click group/Menu1\n" + Taps(40);
  const PlayerResult one = Run(kRouteFrames, first);
  ASSERT_TRUE(one.Exited(0)) << one.Describe();
  // Second play on the same data folder, up to the first choice.
  const fs::path shot = dir / "seen.png";
  const PlayerResult two =
      Run(2400, "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(kTapsToChoice) + "wait 20\nscreenshot " +
                    shot.string() + "\n");
  ASSERT_TRUE(two.Exited(0)) << two.Describe();
  std::ifstream in(shot, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto frame = engine::PictureCodec::Decode(bytes, "seen", shot.string());
  ASSERT_NE(frame, nullptr) << two.Describe();
  ASSERT_EQ(frame->Width(), 1280);
  // The three answers' labels sit at rows 173, 253 and 333 (from the top).
  EXPECT_EQ(LightBluePixels(*frame, 160, 26), 0) << "answer 1 was not chosen";
  EXPECT_GT(LightBluePixels(*frame, 240, 26), 200) << "answer 2 was chosen in the first play";
  EXPECT_EQ(LightBluePixels(*frame, 320, 26), 0) << "answer 3 was not chosen";
}

}  // namespace
