/*
 * Checks three file helpers by what they leave on the disk as well as what they return.
 * KFileCacheList keeps a set of keys with one line per key, KLzmaUtil packs a file in place, and
 * KZipTool reads and writes single entries of an archive named by its path. Tests that write files
 * do so in a temporary folder and often read the raw content back, since the stored form has to
 * stay readable. The list repairs a damaged end by itself, while the other two throw a
 * runtime_error on bad data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/File.h"
#include "engine/platform/Lzma.h"
#include "engine/platform/ZipFile.h"
#include "src/core/KTool.h"
#include "src/core/files/KFileCacheList.h"
#include "src/core/files/KLzmaUtil.h"
#include "src/core/files/KZipTool.h"

namespace avg {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A last line without its line end counts as a write that was cut off. It is dropped from the keys
// and cut from the file, so the next key added starts on a line of its own.
TEST(CacheListTest, OpensAndDropsAPartialLastLine) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> keys;
    std::string after;  // the file once opened
  };
  // Trimming applies to the keys in memory only, and the file keeps its blanks. An empty line is a
  // key of its own, and bytes that are not valid UTF-8 pass through unchanged.
  const Case cases[] = {
      {"complete", "a\nb\n", {"a", "b"}, "a\nb\n"},
      {"partial last line", "a\nb\nhalf", {"a", "b"}, "a\nb\n"},
      {"only a partial line", "half", {}, ""},
      {"blanks trimmed", "  a \r\n\tb\n", {"a", "b"}, "  a \r\n\tb\n"},
      {"empty line", "a\n\nb\n", {"a", "", "b"}, "a\n\nb\n"},
      {"high bytes", "\xc3\xa9t\xc3\xa9\n\xff\n", {"\xc3\xa9t\xc3\xa9", "\xff"}, "\xc3\xa9t\xc3\xa9\n\xff\n"},
  };
  for (const Case& c : cases) {
    avgtest::TempFolder folder;
    const std::string path = folder.File("list.txt");
    ASSERT_TRUE(engine::File::WriteText(path, c.file));
    {
      // The block closes the list before the file is compared.
      KFileCacheList list(path, false);
      EXPECT_EQ(list.Count(), c.keys.size()) << c.name;
      for (const std::string& k : c.keys) EXPECT_TRUE(list.Contains(k)) << c.name << ": " << k;
      EXPECT_FALSE(list.Contains("half")) << c.name;
    }
    EXPECT_EQ(*engine::File::ReadText(path), c.after) << c.name;
  }
}

TEST(CacheListTest, AddWritesNewKeysOnce) {
  avgtest::TempFolder folder;
  const std::string path = folder.File("list.txt");
  // The caller's set receives the keys and stays after the list is gone, which the size check
  // below relies on.
  KFileCacheList::HashSet shared;
  {
    KFileCacheList list(path, shared, false);
    EXPECT_TRUE(list.Add(" one "));
    EXPECT_FALSE(list.Add("one"));
    EXPECT_TRUE(list.Add("two"));
    // A key with a line break would read back as two keys, so it is refused and nothing is
    // written.
    EXPECT_FALSE(list.Add("bad\nkey"));
    EXPECT_EQ(*engine::File::ReadText(path), "one\ntwo\n");  // on the disk at once
  }
  EXPECT_EQ(shared.size(), 2u);
  KFileCacheList again(path, false);
  EXPECT_TRUE(again.Contains("one"));
  EXPECT_TRUE(again.Contains(" two "));  // the key of a text is the text trimmed
  EXPECT_EQ(again.Count(), 2u);
}

// The digest is taken from the text as given, so the same text without its blanks is another key.
// The file holds the digest, not the text.
TEST(CacheListTest, DigestModeKeepsTheBlanks) {
  avgtest::TempFolder folder;
  const std::string path = folder.File("list.txt");
  KFileCacheList list(path, true);
  EXPECT_TRUE(list.Add(" padded "));
  EXPECT_TRUE(list.Contains(" padded "));
  EXPECT_FALSE(list.Contains("padded"));
  EXPECT_EQ(*engine::File::ReadText(path), KTool::MD5_16bit(" padded ") + "\n");
}

TEST(LzmaTest, AloneRoundTripWithItsHeader) {
  std::string big;
  // Only 97 different lines repeat here, which gives a long text with plenty to compress.
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i % 97) + "\n";
  for (const std::string& text : {std::string(), std::string("a"), std::string("日本語のテキスト"), big}) {
    avgtest::TempFolder folder;
    const std::string path = folder.File("data.bin");
    ASSERT_TRUE(engine::File::WriteText(path, text));
    KLzmaUtil::CompressFile(path);
    const std::vector<std::uint8_t> packed = *engine::File::ReadBytes(path);
    // The header takes 13 bytes: one for the properties, four for the dictionary size and eight
    // for the unpacked length.
    ASSERT_GE(packed.size(), 13u);
    std::uint64_t length = 0;
    // The length starts at byte 5, lowest byte first. For the text "a" byte 5 is 1 and the other
    // seven are 0, so the sum is 1.
    for (int i = 0; i < 8; ++i) length |= static_cast<std::uint64_t>(packed[5 + i]) << (8 * i);
    EXPECT_EQ(length, text.size());
    // The properties are packed as (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93, which is
    // 0x5d.
    EXPECT_EQ(packed[0], 0x5d);  // the default properties: lc 3, lp 0, pb 2
    EXPECT_EQ(KLzmaUtil::Decompress(packed), Bytes(text));
    // Nothing of the temporary write is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
  }
}

TEST(LzmaTest, DamagedDataIsRefused) {
  std::string error;
  const std::vector<std::uint8_t> packed = *engine::Lzma::CompressAlone(Bytes("hello hello hello hello"), error);
  // The copies are taken before any byte is changed, so each one carries a single fault.
  std::vector<std::uint8_t> longer = packed, shorter = packed, cut(packed.begin(), packed.end() - 4), flipped = packed;
  // The text has 23 bytes, so this low length byte becomes 24 here and 22 below without a carry
  // into the next.
  longer[5] += 1;   // the length says one more byte
  shorter[5] -= 1;  // one fewer
  // Byte 20 lies past the 13 header bytes, so this damages the packed data and not the header.
  flipped[20] ^= 0xff;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {{"header only", std::vector<std::uint8_t>(packed.begin(), packed.begin() + 13)},
                        {"shorter than the header", {0x5d, 0, 0}},
                        {"length too long", longer},
                        {"length too short", shorter},
                        {"cut", cut},
                        {"flipped", flipped}};
  for (const Case& c : cases) EXPECT_THROW(KLzmaUtil::Decompress(c.bytes), std::runtime_error) << c.name;
  EXPECT_THROW(KLzmaUtil::CompressFile("/nonexistent/file"), std::runtime_error);
}

TEST(ZipToolTest, TextEntryAndMarkerInUtf8BothWays) {
  avgtest::TempFolder folder;
  const std::string zip = folder.File("store.zip");
  // Reading from an archive that does not exist makes it with its marker.
  EXPECT_FALSE(KZipTool::GetFileContentFromZip(zip, "missing.txt").has_value());
  ASSERT_TRUE(engine::File::Exists(zip));
  EXPECT_EQ(KZipTool::GetFileContentFromZip(zip, ".Corvex"), std::string(KZipTool::kMarkerText));

  struct Case {
    const char* name;
    const char* content;
  };
  const Case cases[] = {{"セーブ.txt", "こんにちは、世界"}, {"plain.txt", "ascii only"}, {"empty.txt", ""}};
  // Everything is written before anything is read, so each write must keep the entries that came
  // before it.
  for (const Case& c : cases) KZipTool::SetZipFile(zip, c.name, c.content);
  // The entry with no content must come back as an empty text, not as the missing value an absent
  // entry gives.
  for (const Case& c : cases) EXPECT_EQ(KZipTool::GetFileContentFromZip(zip, c.name), c.content) << c.name;
  // Writing under an existing name replaces the entry's content.
  KZipTool::SetZipFile(zip, "plain.txt", "replaced");
  EXPECT_EQ(KZipTool::GetFileContentFromZip(zip, "plain.txt"), "replaced");
  EXPECT_EQ(KZipTool::GetFileBytesFromZip(zip, "セーブ.txt"), Bytes("こんにちは、世界"));
  // Names are stored as UTF-8 with the archive's UTF-8 flag.
  auto archive = KZipTool::CreateReadZipFile(zip);
  EXPECT_TRUE(archive->Contains("セーブ.txt"));
  EXPECT_TRUE(archive->Contains(".Corvex"));
}

// Only an absent archive is created on demand. A file that is there but is no archive makes both
// reading and writing throw.
TEST(ZipToolTest, NotAnArchiveReachesTheCaller) {
  avgtest::TempFolder folder;
  const std::string path = folder.File("broken.zip");
  ASSERT_TRUE(engine::File::WriteText(path, "this is no zip archive"));
  EXPECT_THROW(KZipTool::GetFileContentFromZip(path, "a"), std::runtime_error);
  EXPECT_THROW(KZipTool::SetZipFile(path, "a", "b"), std::runtime_error);
  // The failed write must leave the file as it was, since it may be something the user still
  // needs.
  EXPECT_EQ(*engine::File::ReadText(path), "this is no zip archive");
}

}  // namespace
}  // namespace avg
