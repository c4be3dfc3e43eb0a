#pragma once
// A fresh output folder (and content folder) per test, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "tools/packer/Packer.h"

namespace packertest {

namespace fs = std::filesystem;

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "avg-packer-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    out = root / "data";
    content = root / "content";
    engine::Log::ResetCounts();
    engine::AssetBundle::UnloadAllAssetBundles(true);
  }
  void TearDown() override {
    engine::AssetBundle::UnloadAllAssetBundles(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void Write(const std::string& rel, const std::string& text) {
    fs::path p = content / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  avgpack::PackReport PackFrom(const fs::path& from) {
    avgpack::PackOptions o;
    o.contentDir = from.string();
    o.outDir = out.string();
    return avgpack::Pack(o);
  }
  avgpack::PackReport PackTest() { return PackFrom(content); }
  engine::AssetBundle* Open(const std::string& rel) {
    auto bytes = engine::File::ReadBytes((out / rel).string());
    return bytes ? engine::AssetBundle::LoadFromMemory(std::move(*bytes), rel) : nullptr;
  }
  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }

  fs::path root, out, content;
};

// The whole sample, packed once per test run by the fixture's set-up test
// (assets_packer_tests.PackTheSample): `out` is that shared folder, which the
// sample's tests only read, and `report` what the pack wrote, from its stamp.
class PackedSampleTest : public PackerTest {
 protected:
  void SetUp() override {
    PackerTest::SetUp();
    out = AVG_SAMPLE_PACKED_DIR;
    auto stamp = engine::File::ReadText(AVG_SAMPLE_PACK_STAMP);
    ASSERT_TRUE(stamp) << "the sample was not packed (its set-up test runs with ctest)";
    ASSERT_EQ(std::sscanf(stamp->c_str(), "%d written", &report.written), 1) << *stamp;
  }

  avgpack::PackReport report;
};

}  // namespace packertest
