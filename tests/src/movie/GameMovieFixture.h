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
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/state/GameDataSystem.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/movie/GameMovie.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace gamemovietest {

namespace fs = std::filesystem;
using testsupport::LogCapture;

inline constexpr const char* kSampleMovie = "usm/op.usm";
// The sample is 3 seconds long: PlayEnd after 90 frames of 1/30 s.
inline constexpr int kSampleFrames = 90;

// Packed once per test program.
inline const testsupport::PackedContent& PackedMovie() {
  static const testsupport::PackedContent packed("gamemovie-packed", testsupport::MainSceneContent({"movie"}));
  return packed;
}

class GameMovieTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedMovie().ok);
    ASSERT_TRUE(fs::exists(fs::path(PackedMovie().packed) / kSampleMovie));
    ASSERT_NO_FATAL_FAILURE(MakeFolders("gamemovie"));
    // Each test's own packed folder, so a test may add damaged movies.
    fs::copy(PackedMovie().packed, packed, fs::copy_options::recursive);
    testsupport::GameSceneOptions options;
    options.preloadManifest = false;
    StartRuntime(packed, std::move(options));
    ASSERT_NO_FATAL_FAILURE(LoadMainScene());
    movie = avg::GameEntry::GameMovieMgr();
    ASSERT_NE(movie, nullptr);
    CaptureLog();
  }

  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 300, int* frames = nullptr) {
    return GameSceneTest::RunUntil(done, maxFrames, frames);
  }

  std::vector<std::uint8_t> SampleBytes() const {
    return engine::File::ReadBytes(packed + "/" + kSampleMovie).value_or(std::vector<std::uint8_t>{});
  }

  avg::GameMaskSystem* Mask() const { return avg::GameEntry::GameSystem()->GameMaskSystem(); }
  avg::ENUM_MASK_STATE MaskState() const { return Mask()->GetMaskState(); }
  engine::MoviePlayer* Player() const { return movie->MovieComponent(); }
  engine::GameObject* Root() const { return engine::GameObject::FindByPath("Game/MovieRoot"); }
  avg::GameDataSystem* Data() const { return avg::GameEntry::GameDataManager(); }

  avg::GameMovie* movie = nullptr;
};

}  // namespace gamemovietest
