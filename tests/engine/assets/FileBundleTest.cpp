// Bundles opened on their files: entries are read from the file as they are
// asked for (the file is not read whole), with every check of a bundle over
// bytes: a missing, garbage or cut file fails to open with a log, and a
// damaged entry fails alone.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AssetFixture.h"
#include "engine/assets/PackedPicture.h"
#include "engine/assets/TextAsset.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;
using engine::Asset;
using engine::AssetBundle;

class FileBundleTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    dir = fs::temp_directory_path() / ("avg_file_bundle_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    AssetTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  fs::path dir;
};

engine::Texture Picture() { return TwoTone(12, 7, {1, 0, 0, 1}, {0, 0, 1, 0.5f}); }

Bytes SampleBundle() {
  return Zip({{"bg.pxz", engine::PackedPicture::Encode(Picture()), false},
              {"old.png", Png(4, 4), false},
              {"notes.txt", Text(std::string(500, 'n') + "end")}});
}

TEST_F(FileBundleTest, EntriesLoadFromTheFileAsTheyAreAskedFor) {
  const std::string path = Write("b.bytes", SampleBundle());
  AssetBundle* b = AssetBundle::LoadFromFile(path, "image/bg");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "image/bg");
  EXPECT_EQ(b->AllAssetNames(), (std::vector<std::string>{"bg", "old", "notes"}));
  Asset* bg = b->LoadAsset("bg");
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->Get<engine::Texture>()->Pixels() == Picture().Pixels());
  ASSERT_NE(b->LoadAsset("old"), nullptr);
  EXPECT_EQ(b->LoadAsset("notes")->Get<engine::TextAsset>()->Text(), std::string(500, 'n') + "end");
  EXPECT_EQ(b->LoadAsset("bg"), bg) << "loaded once";
  b->Unload(false);
  EXPECT_NE(bg->Get<engine::Texture>(), nullptr) << "assets outlive a bundle unloaded without them";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FileBundleTest, MoreBundlesThanFilesKeptOpenAllRead) {
  // Far more bundles than files kept open at once, read in turn, so files
  // are closed and opened again between the entries of one bundle.
  std::vector<AssetBundle*> bundles;
  for (int i = 0; i < 100; ++i) {
    const Bytes zip =
        Zip({{"a.txt", Text("first " + std::to_string(i))}, {"b.txt", Text("second " + std::to_string(i)), false}});
    bundles.push_back(AssetBundle::LoadFromFile(Write("many" + std::to_string(i) + ".bytes", zip), "many"));
    ASSERT_NE(bundles.back(), nullptr);
  }
  for (const char* name : {"a", "b"})
    for (int i = 0; i < 100; ++i) {
      Asset* a = bundles[static_cast<std::size_t>(i)]->LoadAsset(name);
      ASSERT_NE(a, nullptr) << i;
      EXPECT_EQ(a->Get<engine::TextAsset>()->Text(),
                std::string(name[0] == 'a' ? "first " : "second ") + std::to_string(i));
    }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FileBundleTest, AFileReplacedSinceOpeningFailsItsEntriesWithALog) {
  const std::string path = Write("swapped.bytes", SampleBundle());
  AssetBundle* b = AssetBundle::LoadFromFile(path, "swapped");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->LoadAsset("old"), nullptr);
  // Another archive renamed over it, and enough other files read since that
  // this one was closed: its entries are not read from the new file.
  const std::string other = Write("other.bytes", Zip({{"bg.pxz", Text("not this one"), false}}));
  fs::rename(other, path);
  std::vector<AssetBundle*> others;
  for (int i = 0; i < 40; ++i) {
    const std::string file = Write("o" + std::to_string(i) + ".bytes", Zip({{"t.txt", Text("t")}}));
    others.push_back(AssetBundle::LoadFromFile(file, "o"));
    ASSERT_NE(others.back(), nullptr);
    ASSERT_NE(others.back()->LoadAsset("t"), nullptr);
  }
  for (const char* name : {"bg", "notes"}) {
    SCOPED_TRACE(name);
    const int before = Errors();
    EXPECT_EQ(b->LoadAsset(name), nullptr);
    EXPECT_GT(Errors(), before);
  }
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("swapped"), std::string::npos);
  for (AssetBundle* o : others) EXPECT_NE(o->LoadAsset("t"), nullptr);
}

TEST_F(FileBundleTest, AsynchronousOpenFinishesWithTheBundle) {
  const std::string path = Write("a.bytes", SampleBundle());
  auto request = AssetBundle::LoadFromFileAsync(path, "a");
  ASSERT_TRUE(request->IsDone());  // no frame loop: done inside the call
  ASSERT_NE(request->Bundle(), nullptr);
  EXPECT_NE(request->Bundle()->LoadAsset("bg"), nullptr);
  auto missing = AssetBundle::LoadFromFileAsync((dir / "none.bytes").string(), "none");
  ASSERT_TRUE(missing->IsDone());
  EXPECT_EQ(missing->Bundle(), nullptr);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(FileBundleTest, MissingGarbageAndCutFilesFailToOpenWithALog) {
  const Bytes full = SampleBundle();
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"missing", (dir / "missing.bytes").string()},
      {"a folder", dir.string()},
      {"empty", Write("empty.bytes", {})},
      {"text", Write("text.bytes", Text("not a zip archive at all, only words"))},
      {"its end record cut off", Write("cut.bytes", Bytes(full.begin(), full.end() - 10))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = Errors();
    EXPECT_EQ(AssetBundle::LoadFromFile(c.path, "broken"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("broken"), std::string::npos);
  }
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
}

TEST_F(FileBundleTest, ADamagedEntryFailsAloneWithALog) {
  Bytes bytes = SampleBundle();
  // A byte of the stored packed picture changed breaks the archive's
  // checksum for that entry only.
  const std::uint8_t magic[] = {'P', 'X', 'Z', '1'};
  auto at = std::search(bytes.begin(), bytes.end(), std::begin(magic), std::end(magic));
  ASSERT_NE(at, bytes.end());
  at[20] ^= 0x77;
  const std::string path = Write("hurt.bytes", bytes);
  AssetBundle* b = AssetBundle::LoadFromFile(path, "hurt");
  ASSERT_NE(b, nullptr);
  const int before = Errors();
  EXPECT_EQ(b->LoadAsset("bg"), nullptr);
  EXPECT_GT(Errors(), before);
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("hurt"), std::string::npos);
  EXPECT_NE(b->LoadAsset("old"), nullptr);
  EXPECT_NE(b->LoadAsset("notes"), nullptr);
}

}  // namespace
}  // namespace assettest
