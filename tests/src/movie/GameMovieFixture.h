#pragma once
// The main scene headless over a small packed data folder that holds the
// shipped main scene and the sample movie "usm/op.usm", with the second
// start-up phase run (so the mask system and the settings exist), a fresh
// persistent folder per test and a log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/draw/RenderRegistration.h"
#include "src/frame/AppEngine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/screens/GameMaskSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/story/GameMovie.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/Packer.h"

namespace gamemovietest {

namespace fs = std::filesystem;
using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

inline constexpr const char* kSampleMovie = "usm/op.usm";
// The sample is 3 seconds long: PlayEnd after 90 frames of 1/30 s.
inline constexpr int kSampleFrames = 90;

// Packed once per test program.
class PackedMovie {
 public:
  static const PackedMovie& Get() {
    static PackedMovie packed;
    return packed;
  }
  ~PackedMovie() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  std::string root;
  std::string packed;
  bool ok = false;

 private:
  PackedMovie() {
    root = MakeTempDir("gamemovie-packed");
    const fs::path content = fs::path(root) / "content";
    const fs::path shipped = AVG_CONTENT_DIR;
    fs::create_directories(content / "movie");
    fs::copy(shipped / "movie", content / "movie", fs::copy_options::recursive);
    fs::create_directories(content / "loose/Scenes");
    fs::copy_file(shipped / "loose/Scenes/Main.scene.json", content / "loose/Scenes/Main.scene.json");
    WriteFile(content / "loose/Lua/Init.lua.bytes", "initRan = true\n");
    avgpack::PackOptions options;
    options.contentDir = content.string();
    options.outDir = (fs::path(root) / "packed").string();
    packed = options.outDir;
    ok = avgpack::Pack(options).Ok() && fs::exists(fs::path(packed) / kSampleMovie);
  }
};

class GameMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedMovie::Get().ok);
    root = MakeTempDir("gamemovie");
    // Each test's own packed folder, so a test may add damaged movies.
    packed = root + "/packed";
    fs::copy(PackedMovie::Get().packed, packed, fs::copy_options::recursive);
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(packed);
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Paths::SetTemporaryCachePath(root + "/cache");
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    engine::PlayerPrefs::Open(persistent + "/prefs.json");
    avg::AppEngine::PreloadConfigs(true);
    engine::RegisterRenderComponents();
    engine::SdkStandIn::Instance().Reset();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    avg::RegisterGameScenes(*rt);
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    avg::GameEntry::GEInstance()->InitData();
    movie = avg::GameEntry::GameMovieMgr();
    ASSERT_NE(movie, nullptr);
    log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    log.reset();
    rt.reset();
    engine::Input::Reset();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Steps frames until `done` holds (at most `maxFrames`); the frames stepped.
  int RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      rt->RunFrames(1);
      ++frames;
    }
    return frames;
  }

  // Writes a file into this test's packed folder.
  void WritePacked(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(fs::path(packed + "/" + relative).parent_path());
    ASSERT_TRUE(engine::File::WriteBytes(packed + "/" + relative, bytes));
  }
  std::vector<std::uint8_t> SampleBytes() const {
    return engine::File::ReadBytes(packed + "/" + kSampleMovie).value_or(std::vector<std::uint8_t>{});
  }

  avg::GameMaskSystem* Mask() const { return avg::GameEntry::GameSystem()->GameMaskSystem(); }
  avg::ENUM_MASK_STATE MaskState() const { return Mask()->GetMaskState(); }
  engine::MoviePlayer* Player() const { return movie->MovieComponent(); }
  engine::GameObject* Root() const { return engine::GameObject::FindByPath("Game/MovieRoot"); }
  avg::GameDataSystem* Data() const { return avg::GameEntry::GameDataManager(); }

  std::string root;
  std::string packed;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
  avg::GameMovie* movie = nullptr;
};

}  // namespace gamemovietest
