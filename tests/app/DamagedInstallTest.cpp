// End to end: avgplayer over a damaged install, as a user with a broken
// download would run it. Each case damages its own copy of the packed folder
// (or of the built-in resources); the build outputs are never touched. A run
// either reaches the title (the damage logged and skipped) or exits non-zero
// with one line that says why; never a blank screen with exit 0. Every run
// is bounded in frames; the ones that fail do so early and are quick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlayerRun.h"

namespace {

namespace fs = std::filesystem;
using avgtest::PlayerRequest;
using avgtest::PlayerResult;

// The sample reaches the title after about 540 frames.
constexpr int kToTheTitle = 700;
const char* const kBundles = "Bundles/Android/ui";

class DamagedInstall : public avgtest::PlayerRunTest {
 protected:
  // A copy of the packed sample in the test's folder, to damage.
  fs::path CopyPacked() const {
    const fs::path copy = dir / "packed";
    fs::copy(AVG_PACKED_DIR, copy, fs::copy_options::recursive);
    return copy;
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The first half of the file only, as an interrupted copy leaves it.
  static void Truncate(const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); }
  static std::string Garbage() { return std::string("\x89PNG\r\n\x1a\n not a bundle \0\xff\xfe", 25); }

  PlayerResult RunOver(const fs::path& packed, int frames, std::vector<std::string> extra = {}) const {
    PlayerRequest request;
    request.packedDir = packed.string();
    request.frames = frames;
    request.args = std::move(extra);
    request.args.push_back("--verbose");  // the process entries are debug lines
    return Run(request);
  }
  static void ExpectTitleReached(const PlayerResult& run) {
    EXPECT_TRUE(run.Exited(0)) << run.Describe();
    EXPECT_TRUE(run.Has("Process 8 entered")) << "the title's process was reached\n" << run.output;
    EXPECT_FALSE(run.SanitizerReport()) << run.output;
  }
  // A non-zero exit before the frame limit, with `line` said once.
  static void ExpectStoppedWith(const PlayerResult& run, const std::string& line) {
    EXPECT_TRUE(run.started && run.exited && !run.timedOut && run.exitCode != 0) << run.Describe();
    EXPECT_TRUE(run.Has(line)) << run.output;
    EXPECT_FALSE(run.SanitizerReport()) << run.output;
  }
};

TEST_F(DamagedInstall, AMissingLogoBundleIsLoggedAndTheStartUpGoesOnToTheTitle) {
  const fs::path packed = CopyPacked();
  fs::remove(packed / kBundles / "uilogo..bytes");
  const PlayerResult run = RunOver(packed, kToTheTitle);
  ExpectTitleReached(run);
  EXPECT_TRUE(run.Has("the logo form uilogo cannot load")) << run.output;
}

TEST_F(DamagedInstall, AGarbageLogoInTheDataFolderIsLoggedAndTheStartUpGoesOnToTheTitle) {
  // The data folder's copy of a bundle is read before the packed one.
  Write(DataDir() / kBundles / "uilogo..bytes", Garbage());
  const PlayerResult run = RunOver(AVG_PACKED_DIR, kToTheTitle);
  ExpectTitleReached(run);
  EXPECT_TRUE(run.Has("the logo form uilogo cannot load")) << run.output;
}

TEST_F(DamagedInstall, ADamagedTitleFormStopsTheRunWithItsReason) {
  const fs::path packed = CopyPacked();
  Truncate(packed / kBundles / "uimain..bytes");
  const PlayerResult run = RunOver(packed, kToTheTitle);
  ExpectStoppedWith(run, "the title form uimain cannot load");
}

TEST_F(DamagedInstall, DamagedLoadingFormsStopTheRunWithItsReason) {
  // The loading form is picked at random: every one of them is damaged.
  const fs::path packed = CopyPacked();
  int damaged = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(packed / kBundles))
    if (entry.path().filename().string().rfind("uipreload_", 0) == 0) {
      Write(entry.path(), Garbage());
      ++damaged;
    }
  ASSERT_GT(damaged, 0);
  const PlayerResult run = RunOver(packed, kToTheTitle);
  ExpectStoppedWith(run, "Cannot start: the loading form uipreload_");
  EXPECT_FALSE(run.Has("Process 8 entered")) << run.output;
}

TEST_F(DamagedInstall, ADamagedComponentEntryOfTheMainSceneStopsTheRunWithItsReason) {
  const fs::path packed = CopyPacked();
  const fs::path scene = packed / "Scenes" / "Main.scene.json";
  std::ifstream in(scene, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string entry = "{\"type\": \"ProcessComponent\"}";
  const std::size_t at = text.find(entry);
  ASSERT_NE(at, std::string::npos) << "the sample's main scene changed";
  text.replace(at, entry.size(), "{\"type\": \"ProcessCo#ponent\"}");
  Write(scene, text);
  const PlayerResult run = RunOver(packed, 200);
  ExpectStoppedWith(run, "Cannot start: the main scene lacks ProcessComponent");
}

// (A missing file is the end-to-end test of the program's folders.)
TEST_F(DamagedInstall, AnEmptyOrGarbageConfigurationStopsTheRunNamingTheFileAndTheKeys) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"empty", ""}, {"garbage", Garbage()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path resources = dir / (std::string("resources-") + c.name);
    fs::create_directories(resources);
    Write(resources / "AppConfigs.ini", c.text);
    const PlayerResult run = RunOver(AVG_PACKED_DIR, 200, {"--resources-dir", resources.string()});
    ExpectStoppedWith(run, (resources / "AppConfigs.ini").string());
    for (const char* key : {"GameDefineConfig.ScreenWidth", "Pylorn.Lua.LuaPath", "SelkConfig.SoundBgm"})
      EXPECT_TRUE(run.Has(key)) << key << "\n" << run.output;
    EXPECT_FALSE(run.Has("Process 1 entered")) << "stopped before the start-up road\n" << run.output;
  }
}

}  // namespace
