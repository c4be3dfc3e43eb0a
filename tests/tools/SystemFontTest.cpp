// Bundles that take a font file installed on the packing machine
// (bundle.json "systemFonts"): the copy, its entry name, incremental packing,
// and the settings that must fail the pack.
#include <chrono>
#include <vector>

#include "PackerFixture.h"
#include "engine/render/Material.h"
#include "tests/support/TestSupport.h"

namespace packertest {
namespace {

// The sample bundle test compares its packed font with this file by size and skips itself on a
// machine that lacks it.
constexpr const char* kInstalledCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class SystemFontTest : public PackerTest {
 protected:
  // A stand-in font file outside the content folder: a collection tag and a
  // few bytes are all the font kind checks.
  fs::path FakeFont(const std::string& name) {
    fs::path p = root / "system" / name;
    fs::create_directories(p.parent_path());
    // The explicit length carries the string past its embedded zero bytes, which would end a plain
    // C string after "ttcf". The temporary stream closes at the end of the statement, so the file
    // is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << std::string("ttcf\0\x01\0\0font bytes", 14);
    return p;
  }
  // `settings` is spliced in as raw JSON, so a case can pass an object where an array is expected.
  // "main" stays "face", which the packed entries must contain.
  void FontBundle(const std::string& settings) {
    Write("bundles/font/face/bundle.json", R"({"main": "face", "systemFonts": )" + settings + "}");
  }
  static std::string Item(const std::string& file, const std::string& name) {
    return R"([{"file": ")" + file + R"(", "name": ")" + name + R"("}])";
  }
};

TEST_F(SystemFontTest, TheFileIsCopiedAsTheNamedEntryAndLoadsAsAFont) {
  // The upper-case suffix makes the packer lower it: the entry becomes "face.ttc".
  const fs::path file = FakeFont("Some-Face.TTC");
  FontBundle(Item(file.string(), "face"));
  // Folder files become entries before system fonts, so "readme" would come first if the main
  // asset were not moved to the front.
  Write("bundles/font/face/readme.txt", "beside the font");
  avgpack::PackReport r = PackTest();
  ASSERT_TRUE(r.Ok());
  engine::AssetBundle* b = Open("Bundles/Android/font/face..bytes");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->AllAssetNames(), (std::vector<std::string>{"face", "readme"})) << "the main asset comes first";
  engine::Asset* asset = b->LoadAsset("face.ttc");
  ASSERT_NE(asset, nullptr) << "entry named after \"name\" with the file's suffix in lower case";
  auto font = asset->Get<engine::Font>();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->bytes->size(), fs::file_size(file));

  // Up to date until the system file changes.
  EXPECT_EQ(PackTest().written, 0);
  // Five seconds puts the source's time past that of the bundle just written, however coarse the
  // file system's clock is.
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  // One file, not two: the manifest is built from names and dependencies, which have not changed,
  // so it is skipped.
  EXPECT_EQ(PackTest().written, 1);
}

TEST_F(SystemFontTest, BadSettingsAndMissingFilesFailThePack) {
  const std::string good = FakeFont("face.ttf").string();
  struct Case {
    std::string settings;
    std::string message;
  };
  // The .txt file does not exist either, but its suffix is checked while the settings are read,
  // before the file is looked for.
  const std::vector<Case> cases = {
      {Item((root / "system/absent.ttf").string(), "face"), "is not installed on this machine"},
      {Item("fonts/face.ttf", "face"), "must be an absolute path"},
      {Item((root / "system/notes.txt").string(), "face"), "only .ttf, .otf and .ttc files are fonts"},
      {Item(good, "Face"), "lower-case file name"},
      {Item(good, "sub/face"), "lower-case file name"},
      {R"([{"name": "face"}])", "file"},
      {R"({"file": "x"})", "systemFonts"},
  };
  // Each case starts with no content and no output. The fake font lies under root/system and so
  // survives the clearing.
  for (const Case& c : cases) {
    fs::remove_all(content);
    fs::remove_all(out);
    FontBundle(c.settings);
    testsupport::LogCapture log;
    avgpack::PackReport r = PackTest();
    EXPECT_FALSE(r.Ok()) << c.settings;
    EXPECT_GE(log.Count("font/face"), 1) << c.settings;
    EXPECT_GE(log.Count(c.message), 1) << c.settings;
    EXPECT_FALSE(fs::exists(out / "Bundles/Android/font/face..bytes")) << c.settings;
  }
}

TEST_F(SystemFontTest, SampleFontBundleCarriesTheInstalledCjkFont) {
  if (!fs::exists(kInstalledCjkFont)) GTEST_SKIP() << kInstalledCjkFont << " is not installed (scripts/setup)";
  // fs::copy creates the last folder of its target but not the parents, so "bundles" must exist
  // first.
  fs::create_directories(content / "bundles");
  fs::copy(fs::path(AVG_CONTENT_DIR) / "bundles/font", content / "bundles/font", fs::copy_options::recursive);
  ASSERT_TRUE(PackTest().Ok());
  engine::AssetBundle* b = Open("Bundles/Android/font/serifcn-semibold..bytes");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->MainAsset(), nullptr);
  auto font = b->MainAsset()->Get<engine::Font>();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->name, "serifcn-semibold");
  EXPECT_EQ(font->bytes->size(), fs::file_size(kInstalledCjkFont));
}

}  // namespace
}  // namespace packertest
