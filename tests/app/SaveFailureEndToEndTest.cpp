// The built avgplayer when the player's files cannot be written, or were
// lost: a save into a slot whose place a folder holds tells the player, keeps
// the old cell and ends the run non-zero naming the file; a folder in place
// of the preference file is one error line however long the run; with the
// main data deleted the load screen still lists the saves; a start after a
// killed run leaves no temporary file behind; and a save loop killed at
// random instants always leaves files that a fresh run loads and that read
// whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/PlayerRun.h"
#include "app/Screenshot.h"
#include "engine/assets/PictureCodec.h"
#include "engine/platform/Json.h"
#include "engine/render/Texture.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameMainData.h"
#include "src/state/GameSaveData.h"

extern char** environ;

namespace {

using avgtest::ReadPng;
using avgtest::Rgb;
using avgtest::At;

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Bright(Rgb c) { return c.r + c.g + c.b > 560; }
bool Gold(Rgb c) { return std::abs(c.r - 0xC9) < 24 && std::abs(c.g - 0xA8) < 24 && std::abs(c.b - 0x5C) < 24; }
bool GoldNear(const engine::Texture& t, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (Gold(At(t, x + dx, y + dy))) return true;
  return false;
}
// Cell `row` of the save and load list: 1000 x 132, 144 apart, from (124, 124).
int CellTop(int row) { return 124 + 144 * row; }
// The gold ring of a chapter's medallion on a filled cell.
bool ChapterIcon(const engine::Texture& t, int row) {
  const int cx = 124 + 16 + 48, cy = CellTop(row) + 66;
  return GoldNear(t, cx, cy - 45) && GoldNear(t, cx - 45, cy);
}
// Bright pixels in the band of a filled cell's middle line (the chapter).
int ChapterLinePixels(const engine::Texture& t, int row) {
  int n = 0;
  for (int y = CellTop(row) + 57; y < CellTop(row) + 71; ++y)
    for (int x = 124 + 156; x < 124 + 560; x += 2) n += Bright(At(t, x, y));
  return n;
}
// Bright pixels where the notice's two lines stand, in the middle of the screen.
int NoticeTextPixels(const engine::Texture& t) {
  int n = 0;
  for (int y = 325; y < 395; ++y)
    for (int x = 420; x < 860; x += 2) n += Bright(At(t, x, y));
  return n;
}

int LinesStartingWith(const std::string& output, const std::string& start) {
  int n = 0;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    n += output.compare(at, start.size(), start) == 0;
    at = end + 1;
  }
  return n;
}

// From the title into the sample's story, to its second line, then the
// in-game menu's save screen.
std::string ToTheSaveScreen() {
  return "click BtnPreClick\n"
         "wait 90\n"
         "click BtnList/BtnStart\n"
         "wait 400\n"
         "tap 640 360\n"
         "wait 450\n"
         "click btnmenu\n"
         "wait 30\n"
         "click panel/BtnList/Save\n"
         "wait 30\n";
}
// The middle of save cell `row` (the first four rows are on the screen).
std::string TapCell(int row) { return "tap 600 " + std::to_string(CellTop(row) + 66) + "\n"; }

// The title's load screen, then its first cell loaded and played on a little.
std::string LoadFromTheTitle(const std::string& screenshot = "") {
  return "click BtnPreClick\n"
         "wait 90\n"
         "click BtnList/BtnContinue\n"
         "wait 40\n" +
         (screenshot.empty() ? std::string() : "screenshot " + screenshot + "\n") +
         "click item/BtnClick\n"
         "wait 200\n";
}

class SaveFailureEndToEnd : public avgtest::PlayerRunTest {
 protected:
  fs::path ByteFiles() const { return DataDir() / "bytefiles" / "android"; }
  // The slots the next start lists: the main data's summaries (its backup's
  // when the file does not read), else the slot files that read whole.
  std::set<int> FilledSlots() const {
    std::set<int> filled;
    for (const char* name : {"maindata.bytes", "maindata.bytes.bak"}) {
      try {
        const std::vector<std::uint8_t> bytes = ReadBytes(ByteFiles() / name);
        avg::GameMainData d;
        avg::GameDataReader reader(bytes);
        d.Read(reader);
        for (std::size_t i = 0; i < d.SaveDataNameList.size(); ++i)
          if (d.SaveDataNameList[i]) filled.insert(static_cast<int>(i));
        return filled;
      } catch (const std::exception&) {
      }
    }
    for (int slot = 0; slot < 4; ++slot) {
      try {
        const std::vector<std::uint8_t> bytes = ReadBytes(ByteFiles() / (std::to_string(slot) + ".bytes"));
        avg::GameSaveData record;
        avg::GameDataReader reader(bytes);
        record.Read(reader);
        if (record.IsLoadable()) filled.insert(slot);
      } catch (const std::exception&) {
      }
    }
    return filled;
  }
  // Every file under the data folder a write could have left half done.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(DataDir(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.ends_with(".tmp") || name.find(".tmp-") != std::string::npos || name.starts_with(".write-"))
        found.push_back(it->path().string());
    }
    return found;
  }
};

// A folder holds slot 3's place: the save tells the player, the cell stays
// free, and the run names the file and exits non-zero.
TEST_F(SaveFailureEndToEnd, ASaveIntoASlotHeldByAFolderTellsThePlayerKeepsTheCellAndFailsTheRun) {
  fs::create_directories(ByteFiles() / "2.bytes" / "kept");
  const fs::path notice = dir / "notice.png", after = dir / "after.png";
  PlayerRequest request;
  request.frames = 2400;
  request.script = ToTheSaveScreen() + TapCell(2) + "wait 30\nscreenshot " + notice.string() +
                   "\ntap 640 360\nwait 20\nscreenshot " + after.string() + "\n";
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.Exited(1)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  ASSERT_TRUE(run.Has("script.txt: done")) << run.Describe();
  const std::string slot = (ByteFiles() / "2.bytes").string();
  EXPECT_EQ(run.output.find("is a folder; it is kept"), run.output.rfind("is a folder; it is kept")) << "named once";
  EXPECT_TRUE(run.Has("Save slot 2 was not saved")) << run.Describe();
  // The last error line names the unsaved file.
  EXPECT_TRUE(run.Has("[E] Not saved: " + slot + " (its write failed)")) << run.Describe();
  EXPECT_TRUE(fs::is_directory(ByteFiles() / "2.bytes" / "kept")) << "the folder is kept";
  for (const fs::path& shot : {notice, after}) {
    std::error_code ignored;
    fs::copy_file(shot, fs::current_path() / ("savefail_" + shot.filename().string()),
                  fs::copy_options::overwrite_existing, ignored);
  }
  auto n = ReadPng(notice), a = ReadPng(after);
  ASSERT_NE(n, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(NoticeTextPixels(*n), 200) << "the notice's text";
  EXPECT_EQ(NoticeTextPixels(*a), 0) << "a tap closed it";
  EXPECT_FALSE(ChapterIcon(*a, 2)) << "the cell stays free";
  EXPECT_LT(ChapterLinePixels(*a, 2), 10) << "and shows no chapter line";
}

// The run logs in (the preferences change) and plays into the story for
// 1,500 frames; the folder is named once and kept, nothing is written beside it.
TEST_F(SaveFailureEndToEnd, AFolderInPlaceOfThePreferenceFileIsOneErrorLineIn1500Frames) {
  fs::create_directories(DataDir() / "playerprefs.json" / "kept");
  PlayerRequest request;
  request.frames = 1500;
  request.script = "click BtnPreClick\nwait 90\nclick BtnList/BtnStart\nwait 400\ntap 640 360\nwait 300\n";
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("avgplayer: stopped after 1500 frames")) << run.Describe();
  EXPECT_EQ(LinesStartingWith(run.output, "[E] "), 1) << run.Describe();
  EXPECT_TRUE(run.Has("[E] Preferences " + (DataDir() / "playerprefs.json").string() + " is a folder")) << run.Describe();
  EXPECT_TRUE(fs::is_directory(DataDir() / "playerprefs.json" / "kept"));
  EXPECT_TRUE(Temporaries().empty());
}

// Four saves, then the main data file and its backup deleted: the next start
// lists the four again from their files, and the first loads.
TEST_F(SaveFailureEndToEnd, WithTheMainDataDeletedTheLoadScreenStillListsTheFourSaves) {
  {
    PlayerRequest request;
    request.frames = 1800;
    request.script = ToTheSaveScreen() + TapCell(0) + "wait 10\n" + TapCell(1) + "wait 10\n" + TapCell(2) +
                     "wait 10\n" + TapCell(3) + "wait 10\n";
    const PlayerResult run = Run(request);
    ASSERT_TRUE(run.Exited(0)) << run.Describe();
    for (int slot = 0; slot < 4; ++slot) ASSERT_TRUE(fs::exists(ByteFiles() / (std::to_string(slot) + ".bytes")));
  }
  fs::remove(ByteFiles() / "maindata.bytes");
  fs::remove(ByteFiles() / "maindata.bytes.bak");
  const fs::path listed = dir / "listed.png";
  PlayerRequest request;
  request.frames = 1500;
  request.args = {"--verbose"};
  request.script = LoadFromTheTitle(listed.string());
  const PlayerResult run = Run(request);
  EXPECT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  EXPECT_TRUE(run.Has("the summaries of 4 save slots (1, 2, 3, 4) were rebuilt from their files")) << run.Describe();
  EXPECT_TRUE(run.Has("Process 10 entered")) << "the first save loads\n" << run.Describe();
  EXPECT_FALSE(run.Has("cannot be loaded")) << run.Describe();
  std::error_code ignored;
  fs::copy_file(listed, fs::current_path() / "savefail_rebuilt_list.png", fs::copy_options::overwrite_existing, ignored);
  auto l = ReadPng(listed);
  ASSERT_NE(l, nullptr);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(ChapterIcon(*l, row)) << "listed with its chapter's picture";
    EXPECT_GT(ChapterLinePixels(*l, row), 40) << "and its chapter line";
  }
}

// What killed runs leave: the fixed temporary names and the uniquely named
// ones of older runs, beside the preferences, the audio configuration copy,
// the main data and a slot, and the write probe. One start removes them all.
TEST_F(SaveFailureEndToEnd, AStartAfterAKilledRunLeavesNoTemporaryFile) {
  fs::create_directories(ByteFiles());
  const std::vector<fs::path> leftovers = {
      DataDir() / "playerprefs.json.tmp",         DataDir() / "playerprefs.json.tmp-AbC123",
      DataDir() / "avgsound.acf.tmp",             DataDir() / "avgsound.acf.tmp-XyZ789",
      DataDir() / ".write-test",                  ByteFiles() / "maindata.bytes.tmp",
      ByteFiles() / "maindata.bytes.bak.tmp-Q1w2E3", ByteFiles() / "3.bytes.tmp",
      ByteFiles() / "41.bytes.tmp-k9L8m7",
  };
  for (const fs::path& p : leftovers) std::ofstream(p) << "half a write";
  std::ofstream(ByteFiles() / "notes.tmp") << "not ours";
  const PlayerResult run = Run(600);
  EXPECT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
  std::vector<std::string> left = Temporaries();
  std::erase(left, (ByteFiles() / "notes.tmp").string());
  EXPECT_TRUE(left.empty()) << testing::PrintToString(left) << "\n" << run.Describe();
  EXPECT_TRUE(fs::exists(ByteFiles() / "notes.tmp")) << "a file the program does not own stays";
}

// ---- killed at random instants

// Starts avgplayer with its output in `log`; the caller ends it.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log, const fs::path& home) {
  std::vector<std::string> envStrings;
  for (char** e = environ; e && *e; ++e) envStrings.emplace_back(*e);
  for (const std::string& mine : {"XDG_DATA_HOME=" + (home / "xdg-data").string(),
                                  "XDG_CACHE_HOME=" + (home / "xdg-cache").string(), std::string("SDL_VIDEODRIVER=dummy"),
                                  std::string("SDL_AUDIODRIVER=dummy")})
    envStrings.push_back(mine);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(AVG_PLAYER_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, AVG_PLAYER_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether `bytes` read whole as a record of `T` (nothing left over, and for
// a slot a record that can start a story).
template <typename T>
bool ReadsWhole(const std::vector<std::uint8_t>& bytes, std::string& why) {
  try {
    T record;
    avg::GameDataReader reader(bytes);
    record.Read(reader);
    if (!reader.AtEnd()) {
      why = std::to_string(reader.Remaining()) + " bytes after the record";
      return false;
    }
    if constexpr (std::is_same_v<T, avg::GameSaveData>) return record.IsLoadable(&why);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    return false;
  }
}

// The sample's save screen, then saves into the first four slots over and
// over (each of them asks before overwriting after the first round), while
// the story's progress is written too. Twenty runs are killed at random
// instants, half while the game starts (the preferences, the audio
// configuration copy and the main data are written then) and half inside
// the save loop; after each, a fresh run starts on the same folder and loads
// the first save when there is one, and every file reads whole.
TEST_F(SaveFailureEndToEnd, KilledAtRandomInstantsDuringASaveLoopTheNextRunLoadsAndEveryFileReadsWhole) {
  // A filled cell asks before it is overwritten, an empty one saves at
  // once; the cells the run starts with are those the main data lists.
  auto loopScript = [&](const std::set<int>& filled) {
    std::string loop = ToTheSaveScreen();
    for (int row = 0; row < 4; ++row)
      loop += TapCell(row) + (filled.contains(row) ? "wait 2\nclick Sure 60\nwait 2\n" : "wait 2\n");
    loop += "wait 150\n";  // the first round's saves are on the disk and their cells filled
    for (int round = 0; round < 40; ++round)
      for (int row = 0; row < 4; ++row) loop += TapCell(row) + "wait 2\nclick Sure 60\nwait 2\n";
    const fs::path path = dir / "loop.txt";
    std::ofstream(path) << loop;
    return std::vector<std::string>{"--headless", "--packed-dir", AVG_PACKED_DIR, "--data-dir", DataDir().string(),
                                    "--frames", "20000", "--input", path.string()};
  };
  std::mt19937 rng(5150);
  const int kKills = 20;
  int inLoop = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const fs::path log = dir / ("killed" + std::to_string(k) + ".log");
    const pid_t child = Spawn(loopScript(FilledSlots()), log, dir);
    ASSERT_GT(child, 0);
    // The landmark: the game has started (even kills) or the first slot of
    // this run is on the disk (odd kills); then a random instant after it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const fs::path firstSlot = ByteFiles() / "0.bytes";
    const auto slotBefore = fs::exists(firstSlot) ? fs::last_write_time(firstSlot) : fs::file_time_type::min();
    auto reached = [&] {
      if (k % 2 == 0) return ReadText(log).find("avgplayer: headless run") != std::string::npos;
      std::error_code ec;
      return fs::exists(firstSlot, ec) && fs::last_write_time(firstSlot, ec) != slotBefore;
    };
    while (!reached() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(reached()) << ReadText(log);
    inLoop += k % 2;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % (k % 2 == 0 ? 1500000 : 800000)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!WIFSIGNALED(status)) ADD_FAILURE() << "the run ended before its kill:\n" << ReadText(log);

    // A fresh run on the same folder: it starts clean and loads the first
    // save when there is one.
    const bool saved = !FilledSlots().empty();
    PlayerRequest request;
    request.frames = saved ? 1400 : 500;
    request.args = {"--verbose"};
    if (saved) request.script = LoadFromTheTitle();
    const PlayerResult run = Run(request);
    EXPECT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_FALSE(run.SanitizerReport()) << run.Describe();
    EXPECT_EQ(LinesStartingWith(run.output, "[E] "), 0) << run.Describe();
    EXPECT_FALSE(run.Has("cannot be read")) << run.Describe();
    EXPECT_FALSE(run.Has("is damaged")) << run.Describe();
    if (saved) {
      EXPECT_TRUE(run.Has("Process 10 entered")) << "the first save loads\n" << run.Describe();
    }
    EXPECT_TRUE(Temporaries().empty()) << testing::PrintToString(Temporaries());

    // Every file reads whole.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ByteFiles(), ec)) {
      const std::string name = entry.path().filename().string();
      SCOPED_TRACE(name);
      std::string why;
      const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
      if (name.starts_with("maindata.bytes")) {
        EXPECT_TRUE(ReadsWhole<avg::GameMainData>(bytes, why)) << why;
      } else if (name.ends_with(".bytes") || name.ends_with(".bytes.bak")) {
        EXPECT_TRUE(ReadsWhole<avg::GameSaveData>(bytes, why)) << why;
      } else {
        ADD_FAILURE() << "an unexpected file";
      }
    }
    const fs::path prefs = DataDir() / "playerprefs.json";
    if (fs::exists(prefs)) {
      std::optional<engine::Json> json = engine::ParseJson(ReadText(prefs), prefs.string());
      EXPECT_TRUE(json && json->is_object()) << ReadText(prefs);
    }
    if (HasFailure()) break;
  }
  EXPECT_EQ(inLoop, kKills / 2);
  EXPECT_EQ(FilledSlots(), (std::set<int>{0, 1, 2, 3})) << "the loops saved into every slot";
}

}  // namespace
