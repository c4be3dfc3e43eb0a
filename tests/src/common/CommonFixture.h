#pragma once
// The shipped configuration (design size 1280 x 720, the SDK settings), a
// temporary preference file and the log lines of a test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/AppEngine.h"
#include "src/core/GameFrameEntry.h"
#include "tests/support/TestSupport.h"

namespace commontest {

using testsupport::LogCapture;

class CommonTest : public ::testing::Test {
 protected:
  std::string root;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-common-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::Paths::SetPersistentDataPath(root);
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    engine::PlayerPrefs::Open(root + "/prefs.json");
    avg::AppEngine::PreloadConfigs(true);
  }
  void TearDown() override {
    avg::GameFrameEntry::OnDispose();
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace commontest
