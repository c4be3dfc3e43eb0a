// The built-in resource folder: loads by path without extension.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Paths.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::Resources;

// Gives each test an empty resource folder of its own and points the engine's resource path at it.
// Tests fill it through Write before they load.
class ResourcesTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // mkdtemp replaces the X's in place with a unique suffix and creates the directory, so it
    // needs a writable string that outlives the call.
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-resources-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    engine::Paths::SetResourcesPath(dir);
  }
  void TearDown() override {
    AssetTest::TearDown();
    engine::Paths::Reset();
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Write(const std::string& rel, const Bytes& data) {
    auto p = std::filesystem::path(dir) / rel;
    // Creates the folders named in rel first, because ofstream does not make missing directories.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                             static_cast<std::streamsize>(data.size()));
  }
  std::string dir;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtension) {
  Write("AppConfigs.ini", Text("[Corvex]\nAssetBundleExt=.bytes\n"));
  Write("image/bg/bg01.png", Png(5, 3));
  Asset* cfg = Resources::Load("AppConfigs");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->Name(), "AppConfigs");
  EXPECT_EQ(cfg->Get<engine::TextAsset>()->Text(), "[Corvex]\nAssetBundleExt=.bytes\n");
  Asset* bg = Resources::Load("image/bg/bg01");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->Get<engine::Texture>()->Width(), 5);
  EXPECT_EQ(bg->Bundle(), nullptr);
  // A second load of the same path hands back the same asset object, not a new one.
  EXPECT_EQ(Resources::Load("image/bg/bg01"), bg);
  // From here on bg is not used again; the load below gets its own pointer.
  Resources::UnloadAsset(bg);
  Asset* again = Resources::Load<engine::Sprite>("image/bg/bg01");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Get<engine::Sprite>()->height, 3);
  EXPECT_TRUE(Resources::UnloadUnusedAssets()->IsDone());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesTest, TypedLoadPicksTheMatchingFile) {
  // Both files share the path "ui/logo", so only the requested type can decide between them.
  Write("ui/logo.png", Png(2, 2));
  Write("ui/logo.txt", Text("words"));
  EXPECT_EQ(Resources::Load<engine::TextAsset>("ui/logo")->Get<engine::TextAsset>()->Text(), "words");
  EXPECT_NE(Resources::Load<engine::Texture>("ui/logo")->Get<engine::Texture>(), nullptr);
}

TEST_F(ResourcesTest, MissingOrUnsafePathsAreLoggedFailures) {
  Write("inside.txt", Text("x"));
  const char* cases[] = {"missing", "", "/etc/passwd", "../outside", "a/../../inside", "a//b", "a\\b"};
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    // Taken anew for each path, so each refusal must log exactly one error.
    int before = Errors();
    EXPECT_EQ(Resources::Load(c), nullptr);
    EXPECT_EQ(Errors(), before + 1);
  }
}

TEST_F(ResourcesTest, BrokenFileIsAFailedLoad) {
  Write("broken.png", Text("not a picture"));
  EXPECT_EQ(Resources::Load("broken"), nullptr);
  EXPECT_GE(Errors(), 1);
}

}  // namespace
}  // namespace assettest
