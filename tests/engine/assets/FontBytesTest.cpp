// A font's bytes are held once: a stored entry stays where it lies (in the
// bundle's buffer, or in its file mapped read-only), a compressed one is
// read into a buffer of its own, and either way the bytes outlive the
// bundle. The archive finds a stored entry's bytes from its own headers.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AssetFixture.h"
#include "engine/render/Material.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;
using engine::AssetBundle;

// A collection file's tag, then bytes that repeat nowhere shorter than the file.
Bytes FontFile(std::size_t size) {
  Bytes b = {'t', 't', 'c', 'f'};
  for (std::size_t i = b.size(); i < size; ++i) b.push_back(static_cast<std::uint8_t>((i * 131 + i / 251) ^ 0x5C));
  return b;
}

// The path of the file mapped at `p`, empty when `p` is not in a file mapping.
std::string MappedFileAt(const void* p) {
  std::ifstream maps("/proc/self/maps");
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  for (std::string line; std::getline(maps, line);) {
    std::istringstream in(line);
    std::string range, perms, offset, device, inode, path;
    in >> range >> perms >> offset >> device >> inode >> path;
    const std::size_t dash = range.find('-');
    const std::uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (at >= from && at < to) return path;
  }
  return {};
}

class FontBytesTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    dir = fs::temp_directory_path() / ("avg_font_bytes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    AssetTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

enum class Where { BundleBuffer, MappedFile, OwnBuffer };

TEST_F(FontBytesTest, AStoredFontStaysWhereItLiesAndOutlivesItsBundle) {
  struct Case {
    const char* what;
    bool fromFile, compress;
    Where where;
  };
  const Case cases[] = {
      {"stored, bundle in memory", false, false, Where::BundleBuffer},
      {"stored, bundle on its file", true, false, Where::MappedFile},
      {"compressed, bundle in memory", false, true, Where::OwnBuffer},
      {"compressed, bundle on its file", true, true, Where::OwnBuffer},
  };
  const Bytes font = FontFile(300000);  // more than a page, not page-aligned in the archive
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes zip = Zip({{"readme.txt", Text("a text before the font"), true}, {"face.ttc", font, c.compress}});
    const std::uint8_t* buffer = zip.data();
    const std::size_t bufferSize = zip.size();
    const fs::path file = dir / "font.bundle";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    AssetBundle* b = c.fromFile ? AssetBundle::LoadFromFile(file.string(), "font")
                                : AssetBundle::LoadFromMemory(std::move(zip), "font");
    ASSERT_NE(b, nullptr);
    engine::Asset* asset = b->LoadAsset("face");
    ASSERT_NE(asset, nullptr);
    std::shared_ptr<engine::Font> f = asset->Get<engine::Font>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->bytes->size(), font.size());
    const auto* data = reinterpret_cast<const std::uint8_t*>(f->bytes->data());
    const bool inBuffer = data >= buffer && data < buffer + bufferSize;
    const std::string mapped = MappedFileAt(data);
    EXPECT_EQ(inBuffer, c.where == Where::BundleBuffer);
    EXPECT_EQ(mapped == file.string(), c.where == Where::MappedFile) << "mapped from \"" << mapped << "\"";

    b->Unload(true);
    EXPECT_TRUE(std::equal(font.begin(), font.end(), data)) << "the bytes outlive the bundle";
    f.reset();
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FontBytesTest, AStoredEntrysBytesAreFoundFromItsOwnHeaders) {
  const Bytes font = FontFile(5000);
  const Bytes zip = Zip({{"a.txt", Text("first"), true}, {"face.ttf", font, false}, {"b.txt", Text("after"), false}});
  const auto at = std::search(zip.begin(), zip.end(), font.begin(), font.end()) - zip.begin();
  std::string error;
  {
    auto archive = engine::ZipArchive::Open(zip, &error);
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->StoredOffset(0), std::nullopt) << "a compressed entry";
    EXPECT_EQ(archive->StoredOffset(1), static_cast<std::uint64_t>(at));
    EXPECT_NE(archive->StoredOffset(2), std::nullopt);
    EXPECT_EQ(archive->StoredOffset(3), std::nullopt) << "no such entry";
    const engine::ZipArchive::Shared shared = archive->ShareStored(1);
    EXPECT_EQ(shared.bytes.data(), zip.data() + at);
    EXPECT_EQ(shared.bytes.size(), font.size());
    EXPECT_EQ(shared.owner, nullptr) << "the caller keeps bytes it opened the archive over";
  }
  // A local header that names another file than the directory does: the
  // bytes are not trusted to be the entry's.
  Bytes renamed = zip;
  const auto name = std::search(renamed.begin(), renamed.end(), std::begin("face.ttf"), std::end("face.ttf") - 1);
  ASSERT_NE(name, renamed.end());
  *name = 'g';  // the local header comes before the data, the directory after
  auto archive = engine::ZipArchive::Open(renamed, &error);
  ASSERT_NE(archive, nullptr) << error;
  EXPECT_EQ(archive->StoredOffset(1), std::nullopt);
  EXPECT_TRUE(archive->ShareStored(1).bytes.empty());
}

}  // namespace
}  // namespace assettest
