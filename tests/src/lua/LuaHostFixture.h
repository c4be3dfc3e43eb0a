#pragma once
// A Lua host over code-written folders: a packed folder whose "Lua" folder
// holds the test's scripts, a persistent folder, and a configuration with
// the Lua path and the bundle extension the test chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "src/core/LuaModule.h"
#include "tests/support/TestSupport.h"

namespace luahost {

class LuaHostTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh host over new folders and the configuration.
  void Open(const std::string& luaPath = "Lua", const std::string& ext = ".bytes") {
    root = testsupport::MakeTempDir("luahost");
    ASSERT_FALSE(root.empty());
    packed = root + "/packed";
    persistent = root + "/persistent";
    std::filesystem::create_directories(packed);
    std::filesystem::create_directories(persistent);
    luaPath_ = luaPath;
    ext_ = ext;
    testsupport::WriteFile(root + "/resources/AppConfigs.ini",
                           "[Corvex]\nAssetBundleExt = " + ext + "\n[Pylorn.Lua]\nLuaPath = " + luaPath +
                               "\n[GameDefineConfig]\nScreenWidth = 1280\nScreenHeight = 720\n");
    engine::Paths::SetPackedDataPath(packed);
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Paths::SetResourcesPath(root + "/resources");
    avg::AppEngine::PreloadConfigs(true);
    host = avg::LuaModule::Open();
    log = std::make_unique<testsupport::LogCapture>();
  }

  void TearDown() override {
    log.reset();
    avg::LuaModule::Close();
    engine::Paths::Reset();
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }

  // A script of the packed folder, by its relative name ("UI/Login").
  void Script(const std::string& name, const std::string& code) {
    testsupport::WriteFile(packed + "/" + luaPath_ + "/" + name + ".lua" + ext_, code);
  }
  // The same name in the writable persistent folder.
  void PersistentScript(const std::string& name, const std::string& code) {
    testsupport::WriteFile(persistent + "/" + luaPath_ + "/" + name + ".lua" + ext_, code);
  }
  engine::LuaState& Lua() { return host->LuaEnv(); }
  // Runs code that must succeed; its first value.
  engine::LuaValue Run(const std::string& code) {
    auto r = Lua().Run(code, "test");
    EXPECT_TRUE(r.has_value()) << code;
    return r && !r->empty() ? r->front() : engine::LuaValue();
  }

  std::string root;
  std::string packed;
  std::string persistent;
  avg::LuaModule* host = nullptr;
  std::unique_ptr<testsupport::LogCapture> log;

 private:
  std::string luaPath_;
  std::string ext_;
};

}  // namespace luahost
