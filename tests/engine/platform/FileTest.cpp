/*
 * Checks the file helpers against a real folder, mostly by writing through one call and reading
 * back through another. Complete writes are compared with the two steps they can be split into,
 * WriteTemporary and CommitTemporary, to show what a write cut short leaves behind. Failing calls
 * are checked for their result, for what remains in the folder, and in several tests for growth of
 * the shared log counts. Appending, line splitting and path joining are covered as well.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/File.h"

using engine::File;

namespace platformtest {
namespace {

class FileTest : public TempDirTest {};

TEST_F(FileTest, WriteThenReadGivesTheSameBytesAndText) {
  struct Case {
    const char* name;
    std::string content;
  };
  // Each name is also the file name, which is why the final listing holds these four in sorted
  // order. The binary text needs its length of 6, as it starts with a zero byte.
  const Case cases[] = {
      {"empty", ""},
      {"text", "hello\nworld"},
      {"binary", std::string("\0\x01\xff\x80zz", 6)},
      {"large", std::string(100000, 'x') + "end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = PathOf(c.name);
    ASSERT_TRUE(File::WriteText(path, c.content));
    EXPECT_TRUE(File::Exists(path));
    auto bytes = File::ReadBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content);
    auto text = File::ReadText(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.content);
  }
  // No temporary file is left behind by a completed write.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"binary", "empty", "large", "text"}));
}

TEST_F(FileTest, WriteReplacesTheWholeFile) {
  std::string path = PathOf("f");
  ASSERT_TRUE(File::WriteText(path, "a long first version"));
  // Two bytes over a file of twenty: any tail of the old text would show in the read below.
  const std::vector<std::uint8_t> second{'b', 'y'};
  ASSERT_TRUE(File::WriteBytes(path, second));
  EXPECT_EQ(File::ReadText(path).value_or("?"), "by");
}

TEST_F(FileTest, ReadTextDropsAByteOrderMark) {
  std::string path = PathOf("bom");
  ASSERT_TRUE(File::WriteText(path, "\xEF\xBB\xBFkey=1"));
  EXPECT_EQ(File::ReadText(path).value_or("?"), "key=1");
  // Three mark bytes plus the five of "key=1" make 8.
  EXPECT_EQ(File::ReadBytes(path)->size(), 8u);  // bytes stay as they are
}

TEST_F(FileTest, LinesSplitAtLineFeedsAndLoseCarriageReturns) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A line feed ends a line and does not open another: "one\n" gives one line, "\n" one empty
  // line, and "a\n\nb" three. A carriage return at the very end of the text goes too, even with no
  // line feed after it.
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"x\ry\n", {"x\ry"}},  // only a carriage return before the line feed goes
      {"last\r", {"last"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(File::SplitLines(c.text), c.lines);
    std::string path = PathOf("lines");
    ASSERT_TRUE(File::WriteText(path, c.text));
    // The fallback "?" is not an expected result of any case, so a failed read cannot pass as an
    // empty list.
    EXPECT_EQ(File::ReadLines(path).value_or(std::vector<std::string>{"?"}), c.lines);
  }
}

TEST_F(FileTest, ReadingWhatIsNotAFileFailsWithALogLine) {
  const std::string paths[] = {PathOf("missing"), dir, ""};
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    // Taken anew for each path, so every one of them has to add at least one warning through its
    // three reads.
    int before = Warnings();
    EXPECT_FALSE(File::ReadBytes(p));
    EXPECT_FALSE(File::ReadText(p));
    EXPECT_FALSE(File::ReadLines(p));
    EXPECT_GT(Warnings(), before);
    EXPECT_FALSE(File::Exists(p));
  }
}

TEST_F(FileTest, InterruptedWriteLeavesTheOldFileIntact) {
  std::string path = PathOf("save.bytes");
  ASSERT_TRUE(File::WriteText(path, "old data"));
  // The crash: the temporary file is complete, the rename never happens.
  const std::string fresh = "new data that never landed";
  // First half of a write: the data goes to a file beside the target, whose path comes back. The
  // target changes at CommitTemporary, so a stop between the two loses the new data but not the
  // old.
  auto temp = File::WriteTemporary(path, fresh.data(), fresh.size());
  ASSERT_TRUE(temp);
  EXPECT_EQ(File::ReadText(*temp).value_or("?"), fresh);
  EXPECT_EQ(File::ReadText(path).value_or("?"), "old data");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"save.bytes", "save.bytes.tmp"})) << "one fixed name per target";
  // Finishing the interrupted write puts its data in place.
  ASSERT_TRUE(File::CommitTemporary(*temp, path));
  EXPECT_EQ(File::ReadText(path).value_or("?"), fresh);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"save.bytes"}));
}

// However often writes of one target are cut short, at most one temporary
// file stands beside it, and the next complete write takes it over.
TEST_F(FileTest, InterruptedWritesLeaveAtMostOneTemporaryFileWhichTheNextWriteTakesOver) {
  const std::string path = PathOf("prefs.json");
  for (int i = 0; i < 5; ++i) {
    const std::string text = "cut " + std::to_string(i);
    ASSERT_TRUE(File::WriteTemporary(path, text.data(), text.size()));
  }
  // Five cut writes share the name "prefs.json.tmp", so each replaces the one before it and
  // leftovers cannot pile up.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"prefs.json.tmp"}));
  ASSERT_TRUE(File::WriteText(path, "whole"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"prefs.json"}));
  EXPECT_EQ(File::ReadText(path).value_or("?"), "whole");
}

TEST_F(FileTest, WriteIntoAMissingFolderFailsAndLeavesNothing) {
  int before = Errors();
  EXPECT_FALSE(File::WriteText(PathOf("no/such/folder/f"), "x"));
  // A path ending in a separator names no file, so it is refused even though the test folder
  // itself exists.
  EXPECT_FALSE(File::WriteText(PathOf("trailing/"), "x"));
  EXPECT_GT(Errors(), before);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FileTest, FoldersAreCreatedWithTheirParents) {
  std::string deep = PathOf("a/b/c");
  EXPECT_FALSE(File::DirectoryExists(deep));
  EXPECT_TRUE(File::CreateDirectories(deep));
  EXPECT_TRUE(File::DirectoryExists(deep));
  // Callers can ask for a folder without testing for it first.
  EXPECT_TRUE(File::CreateDirectories(deep));  // already there
  EXPECT_FALSE(File::Exists(deep));            // a folder is not a file
  // A file in the way makes creation fail.
  ASSERT_TRUE(File::WriteText(PathOf("plain"), "x"));
  int before = Errors();
  EXPECT_FALSE(File::CreateDirectories(PathOf("plain/sub")));
  EXPECT_GT(Errors(), before);
}

TEST_F(FileTest, CopyDeleteMoveAndTruncate) {
  std::string a = PathOf("a"), b = PathOf("b");
  ASSERT_TRUE(File::WriteText(a, "0123456789"));
  // Cuts ten characters to the first four; the copy and the move below carry "0123" on.
  EXPECT_TRUE(File::Truncate(a, 4));
  EXPECT_EQ(File::ReadText(a).value_or("?"), "0123");
  EXPECT_TRUE(File::Copy(a, PathOf("copy")));
  EXPECT_EQ(File::ReadText(PathOf("copy")).value_or("?"), "0123");
  EXPECT_FALSE(File::Copy(PathOf("none"), PathOf("copy2")));
  // A copy without a source must not leave an empty target.
  EXPECT_FALSE(File::Exists(PathOf("copy2")));
  EXPECT_TRUE(File::Move(a, b));
  EXPECT_FALSE(File::Exists(a));
  EXPECT_EQ(File::ReadText(b).value_or("?"), "0123");
  EXPECT_TRUE(File::Delete(b));
  EXPECT_FALSE(File::Exists(b));
  EXPECT_TRUE(File::Delete(b));  // gone already: still fine
  // By now both paths are gone, so there is nothing to move or to cut.
  EXPECT_FALSE(File::Move(a, b));
  EXPECT_FALSE(File::Truncate(a, 0));
}

TEST_F(FileTest, WriteAccessTestLeavesNoTrace) {
  // The answer comes from a probe file named ".write-test", so the listing must be empty again
  // afterwards.
  EXPECT_TRUE(File::TestWriteAccess(dir));
  EXPECT_TRUE(Entries().empty());
  // A probe a killed run left is taken over and removed.
  ASSERT_TRUE(File::WriteText(PathOf(".write-test"), "1"));
  EXPECT_TRUE(File::TestWriteAccess(dir));
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(File::TestWriteAccess(PathOf("missing")));
  if (geteuid() != 0) {  // root writes anywhere
    std::string locked = PathOf("locked");
    ASSERT_TRUE(File::CreateDirectories(locked));
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    EXPECT_FALSE(File::TestWriteAccess(locked));
    chmod(locked.c_str(), 0700);
  }
}

TEST_F(FileTest, AppendWriterAddsAndFlushesEveryWrite) {
  std::string path = PathOf("list");
  {
    // The inner scope closes this writer before the file is opened again, which shows that a
    // second writer adds to the old lines and does not cut them.
    engine::AppendWriter w(path);
    ASSERT_TRUE(w.IsOpen());
    EXPECT_TRUE(w.Write("one\n"));
    EXPECT_EQ(File::ReadText(path).value_or("?"), "one\n");  // on disk before close
    EXPECT_TRUE(w.Write("two\n"));
  }
  engine::AppendWriter again(path);
  EXPECT_TRUE(again.Write("three"));
  EXPECT_EQ(File::ReadText(path).value_or("?"), "one\ntwo\nthree");
  engine::AppendWriter moved = std::move(again);
  // Moving hands the open file over. The source then reports closed and refuses writes, while the
  // target goes on at the end of the same file.
  EXPECT_FALSE(again.IsOpen());
  EXPECT_FALSE(again.Write("x"));
  EXPECT_TRUE(moved.Write("!"));
  EXPECT_EQ(File::ReadText(path).value_or("?"), "one\ntwo\nthree!");
  // The writer does not make missing parent folders; the caller has to check IsOpen.
  engine::AppendWriter bad(PathOf("no/folder/file"));
  EXPECT_FALSE(bad.IsOpen());
}

TEST(FileJoin, JoinsWithOneSeparator) {
  struct Case {
    const char *a, *b, *out;
  };
  // Whatever separators the two parts bring, one stands between them. An empty part adds none, so
  // "" and "b" stay relative as "b", and the root "/" is not doubled.
  const Case cases[] = {
      {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a/b"},
      {"", "b", "b"},    {"a", "", "a"},     {"/", "x", "/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(File::Join(c.a, c.b), c.out) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace platformtest
