#pragma once
// A small packed data folder made once by the packer's library from content
// written here, a fresh persistent folder per test, a runtime with the
// resource module, and a log capture. Every test gives back what it loads;
// the fixture checks that the pools are empty afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/canvas/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/HotBytesLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/KWWWLoader.h"
#include "src/assets/loaders/NewAssetFileLoader.h"
#include "src/core/AppEngine.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace restest {

using testsupport::LogCapture;
using testsupport::MakeTempDir;
using testsupport::WriteFile;

namespace fs = std::filesystem;

// The content every test reads, packed once per run:
//   atlas/common      an atlas (also packed by path as atlas/common.spriteatlas)
//   ui/uimain         a template using the atlas (depends on atlas/common)
//   ui/uiother        another template depending on atlas/common
//   bytefile/roledata the text asset "roledata"
//   effect/spark      the text assets "spark" and "glow"
//   effect/bare       no asset named "bare"
//   image/bg/day      a picture "day"
//   image/mixed       packed by path as pics/mixedcase, holding "mixedcase"
//   image/depa, depb  pictures packed by path as pics/depa and pics/depb
//   effect/fxmat      a red-tinted material packed by path as fx/glowmat
inline const testsupport::PackedContent& Packed() {
  static const testsupport::PackedContent packed("res-packed", [] {
    testsupport::ContentToPack what;
    auto write = [&](const std::string& path, const std::string& text) { what.written.push_back({"bundles/" + path, text}); };
    const std::string art = R"({"width": 8, "height": 8, "layers": [{"shape": "rect", "rect": [0, 0, 8, 8], "color": "#3366CCFF"}]})";
    write("atlas/common/bundle.json", R"({"main": "common", "paths": ["atlas/common.spriteatlas"]})");
    write("atlas/common/common.spriteatlas.json",
          R"({"padding": 1, "sprites": [{"name": "btn_ok", "art": )" + art + R"(}, {"name": "dot", "art": )" + art + "}]}");
    auto templ = [](const std::string& name) {
      return R"({"name": ")" + name + R"(", "root": {"name": ")" + name +
             R"(", "children": [{"name": "Ok", "components": [{"type": "Image", "fields": {"sprite": {"bundle": "atlas/common", "asset": "common", "sprite": "btn_ok"}}}]}]}})";
    };
    write("ui/uimain/bundle.json", R"({"main": "uimain", "dependencies": ["atlas/common"]})");
    write("ui/uimain/uimain.template.json", templ("UIMain"));
    write("ui/uiother/bundle.json", R"({"main": "uiother", "dependencies": ["atlas/common"]})");
    write("ui/uiother/uiother.template.json", templ("UIOther"));
    write("bytefile/roledata/bundle.json", "{}");
    write("bytefile/roledata/roledata.bytes", "role table");
    write("effect/spark/bundle.json", R"({"main": "spark"})");
    write("effect/spark/spark.txt", "spark");
    write("effect/spark/glow.txt", "glow");
    write("effect/bare/bundle.json", "{}");
    write("effect/bare/other.txt", "other");
    write("image/bg/day/bundle.json", "{}");
    write("image/bg/day/day.art.json", art);
    write("image/depa/bundle.json", R"({"paths": ["pics/depa"]})");
    write("image/depa/depa.art.json", art);
    write("image/depb/bundle.json", R"({"paths": ["pics/depb"]})");
    write("image/depb/depb.art.json", art);
    write("effect/fxmat/bundle.json", R"({"paths": ["fx/glowmat"]})");
    write("effect/fxmat/glowmat.mat.json", R"({"shader": "Unlit", "colors": {"_TintColor": "#FF0000FF"}})");
    write("image/mixed/bundle.json", R"({"paths": ["pics/mixedcase"]})");
    write("image/mixed/mixedcase.txt", "mixed");
    return what;
  }());
  return packed;
}

// What a callback was told.
struct Answer {
  int calls = 0;
  bool ok = false;
  avg::ResourceObject result;
  avg::LoaderDelgate Callback() {
    return [this](bool isOk, const avg::ResourceObject& r) {
      ++calls;
      ok = isOk;
      result = r;
    };
  }
};

class ResourceTest : public ::testing::Test {
 protected:
  static constexpr const char* kBundles = "Bundles/Android/";

  void SetUp() override {
    ASSERT_TRUE(Packed().ok);
    root = MakeTempDir("res");
    persistent = root + "/persistent";
    fs::create_directories(persistent);
    engine::Paths::SetPackedDataPath(Packed().packed);
    engine::Paths::SetPersistentDataPath(persistent);
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    avg::AppEngine::PreloadConfigs(true);
    rt = std::make_unique<engine::Runtime>();
    engine::RegisterCanvasComponents();
    avg::KResourceModule::Instance();  // wakes: paths of this test's folders
    avg::AssetBundleLoader::PreLoadManifest(true);
    log = std::make_unique<LogCapture>();
  }

  void TearDown() override {
    avg::KResourceModule::Collect();
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetFileLoader>(), 0);
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::NewAssetFileLoader>(), 0);
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::AssetBundleLoader>(), 0);
    EXPECT_EQ(avg::AbstractResourceLoader::GetCount<avg::KWWWLoader>(), 0);
    EXPECT_LE(avg::AbstractResourceLoader::GetCount<avg::HotBytesLoader>(), 1);  // the manifest's, kept for the run
    log.reset();
    rt.reset();
    engine::Paths::Reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Steps frames until `done` holds (at most `maxFrames`); the frames stepped.
  // Steps until `done` holds, at most `maxFrames`; whether it held (see
  // testsupport::StepUntil).
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 300, int* frames = nullptr) {
    return testsupport::StepUntil(*rt, done, maxFrames, frames);
  }
  void WritePersistent(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    fs::path p = fs::path(persistent) / relative;
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(engine::File::WriteBytes(p.string(), bytes));
  }
  static std::vector<std::uint8_t> PackedBytes(const std::string& relative) {
    auto bytes = engine::File::ReadBytes(Packed().packed + "/" + relative);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
  }
  static bool BundleLoaded(const std::string& name) {
    for (engine::AssetBundle* b : engine::AssetBundle::AllLoaded())
      if (b->Name() == name) return true;
    return false;
  }

  std::string root;
  std::string persistent;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<LogCapture> log;
};

}  // namespace restest
