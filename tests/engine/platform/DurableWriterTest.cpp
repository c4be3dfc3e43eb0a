#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"

using engine::DurableWriter;
using engine::File;

namespace platformtest {
namespace {

class DurableWriterTest : public TempDirTest {
 protected:
  static std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
  std::string Content(const std::string& path) const {
    auto b = File::ReadBytes(path);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
  }
  static DurableWriter::Options Fast() { return {std::chrono::milliseconds(5), std::chrono::milliseconds(40)}; }
};

TEST_F(DurableWriterTest, ManySubmitsCoalesceAndTheLastWins) {
  const std::string path = PathOf("main.bytes");
  DurableWriter writer(path);
  const int kSubmits = 2000;
  for (int i = 0; i < kSubmits; ++i) writer.Submit(Bytes("state " + std::to_string(i)));
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(Content(path), "state " + std::to_string(kSubmits - 1));
  // One write in flight at a time: far fewer writes than snapshots.
  EXPECT_GE(writer.WritesDone(), 1u);
  EXPECT_LT(writer.WritesDone(), static_cast<std::uint64_t>(kSubmits));
  // A single coalesced write leaves no backup; more leave one. Never a temporary.
  for (const std::string& e : Entries()) EXPECT_TRUE(e == "main.bytes" || e == "main.bytes.bak") << e;
  EXPECT_EQ(Errors(), 0);
}

TEST_F(DurableWriterTest, EachWriteKeepsThePreviousGoodFileAsBackup) {
  const std::string path = PathOf("main.bytes");
  DurableWriter writer(path);
  const char* states[] = {"one", "two", "three"};
  std::string previous = "<missing>";
  for (const char* s : states) {
    SCOPED_TRACE(s);
    writer.Submit(Bytes(s));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(Content(path), s);
    EXPECT_EQ(Content(DurableWriter::BackupPathOf(path)), previous);
    previous = s;
  }
}

TEST_F(DurableWriterTest, TheFolderIsCreatedWhenMissing) {
  const std::string path = PathOf("bytefiles/android/main.bytes");
  DurableWriter writer(path);
  writer.Submit(Bytes("x"));
  EXPECT_TRUE(writer.Flush());
  EXPECT_EQ(Content(path), "x");
}

// Each way a write can fail, the way it is undone, and what must hold.
TEST_F(DurableWriterTest, FailureIsLoggedOnceRetriedAndRecoveryLoggedOnce) {
  struct Case {
    const char* name;
    std::string target;                         // relative to the temp folder
    std::function<void(const std::string&)> break_;  // makes writes fail
    std::function<void(const std::string&)> mend;    // lets them succeed again
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"folder cannot be made (a file is in its place)", "blocked/main.bytes",
       [](const std::string& d) { ASSERT_TRUE(File::WriteText(File::Join(d, "blocked"), "file")); },
       [](const std::string& d) { ASSERT_TRUE(File::Delete(File::Join(d, "blocked"))); }, false},
      {"a folder where the file should be (rename refused)", "sub/main.bytes",
       [](const std::string& d) {
         std::filesystem::create_directories(File::Join(d, "sub/main.bytes/inner"));
       },
       [](const std::string& d) { std::filesystem::remove_all(File::Join(d, "sub/main.bytes")); }, false},
      {"read-only folder", "ro/main.bytes",
       [](const std::string& d) {
         std::filesystem::create_directories(File::Join(d, "ro"));
         ::chmod(File::Join(d, "ro").c_str(), 0500);
       },
       [](const std::string& d) { ::chmod(File::Join(d, "ro").c_str(), 0700); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes into read-only folders
    engine::Log::ResetCounts();
    const std::string path = PathOf(c.target);
    c.break_(dir);
    {
      DurableWriter writer(path, Fast());
      for (int i = 0; i < 5; ++i) {
        writer.Submit(Bytes("attempt " + std::to_string(i)));
        EXPECT_FALSE(writer.Flush());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let retries run
      }
      EXPECT_TRUE(writer.Failing());
      EXPECT_EQ(Errors(), 1) << "a failure is logged once, not on every retry";
      EXPECT_FALSE(File::Exists(DurableWriter::TempPathOf(path)));
      c.mend(dir);
      // The retry loop writes the state kept in memory without a new Submit.
      for (int i = 0; i < 200 && writer.Failing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_FALSE(writer.Failing());
      EXPECT_TRUE(writer.Flush());
      EXPECT_EQ(Content(path), "attempt 4");
      EXPECT_EQ(Errors(), 1);
      EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Info).find("again"), std::string::npos);
    }
    EXPECT_FALSE(File::Exists(DurableWriter::TempPathOf(path)));
  }
}

// The interval after each failed attempt doubles up to the ceiling and starts
// again from the first after a success. Each Submit and Flush pair forces one
// more attempt without waiting the interval out; should an interval run out
// on a slow machine, that extra attempt schedules the next doubling too, so
// the schedule read back is the same however fast the machine is.
TEST_F(DurableWriterTest, TheRetryIntervalDoublesUpToItsCeilingAndRestartsAfterASuccess) {
  using std::chrono::milliseconds;
  const std::string blocker = PathOf("blocked");
  const std::string path = PathOf("blocked/main.bytes");
  ASSERT_TRUE(File::WriteText(blocker, "file"));  // the folder cannot be made
  std::mutex guard;  // an interval that runs out is scheduled while the test reads
  std::vector<milliseconds> scheduled;
  auto Scheduled = [&] {
    std::lock_guard lock(guard);
    return scheduled;
  };
  DurableWriter::Options options;  // the shipped intervals
  options.retryScheduled = [&](milliseconds wait) {
    std::lock_guard lock(guard);
    scheduled.push_back(wait);
  };
  DurableWriter writer(path, options);

  const int kFailures = 12;
  for (int i = 0; i < kFailures; ++i) {
    writer.Submit(Bytes("attempt " + std::to_string(i)));
    EXPECT_FALSE(writer.Flush());
  }
  // Flush returns once the attempt has failed and its interval is scheduled.
  std::vector<milliseconds> seen = Scheduled();
  ASSERT_GE(seen.size(), static_cast<std::size_t>(kFailures));
  EXPECT_EQ(seen.front(), options.firstRetry);
  for (std::size_t i = 1; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], std::min(seen[i - 1] * 2, options.maxRetry)) << "interval " << i;
  EXPECT_EQ(seen.back(), options.maxRetry) << "the ceiling is reached and kept";

  ASSERT_TRUE(File::Delete(blocker));
  writer.Submit(Bytes("mended"));
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(Content(path), "mended");

  // Broken again: the schedule starts over from the first interval.
  std::filesystem::remove_all(PathOf("blocked"));
  ASSERT_TRUE(File::WriteText(blocker, "file"));
  const std::size_t before = Scheduled().size();
  for (int i = 0; i < 3; ++i) {
    writer.Submit(Bytes("again " + std::to_string(i)));
    EXPECT_FALSE(writer.Flush());
  }
  const std::vector<milliseconds> all = Scheduled();
  seen.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], options.firstRetry);
  EXPECT_EQ(seen[1], options.firstRetry * 2);
  EXPECT_EQ(seen[2], options.firstRetry * 4);
}

// A ticket tells the caller when its snapshot is on the disk: failed while
// the way is blocked, written once a retry gets through. A newer snapshot is
// tried at once, without waiting out a long interval.
TEST_F(DurableWriterTest, ATicketGoesFromFailedToWrittenAndANewSnapshotIsTriedAtOnce) {
  using Outcome = DurableWriter::Outcome;
  const std::string blocker = PathOf("blocked");
  const std::string path = PathOf("blocked/3.bytes");
  ASSERT_TRUE(File::WriteText(blocker, "file"));  // the folder cannot be made
  DurableWriter::Options slow;
  slow.firstRetry = std::chrono::milliseconds(60000);  // no retry of its own in this test
  slow.maxRetry = slow.firstRetry;
  DurableWriter writer(path, slow);
  auto waitFor = [&](std::uint64_t ticket, Outcome want) {
    for (int i = 0; i < 400 && writer.OutcomeOf(ticket) != want; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return writer.OutcomeOf(ticket);
  };
  const std::uint64_t first = writer.Submit(Bytes("first"));
  EXPECT_EQ(waitFor(first, Outcome::Failed), Outcome::Failed);
  EXPECT_FALSE(writer.AllWritten());
  ASSERT_TRUE(File::Delete(blocker));
  const std::uint64_t second = writer.Submit(Bytes("second"));
  EXPECT_GT(second, first);
  EXPECT_EQ(waitFor(second, Outcome::Written), Outcome::Written) << "tried at once, not after a minute";
  EXPECT_EQ(writer.OutcomeOf(first), Outcome::Written) << "replaced by a newer snapshot that is on the disk";
  EXPECT_TRUE(writer.AllWritten());
  EXPECT_EQ(Content(path), "second");
  EXPECT_EQ(Errors(), 1);
}

// A folder where the file should be is named once when the writer starts,
// kept, and nothing is ever written beside it; Close tells the loss without
// a line of its own.
TEST_F(DurableWriterTest, AFolderInTheFilesPlaceIsNamedOnceAndNothingIsWrittenBesideIt) {
  const std::string path = PathOf("7.bytes");
  std::filesystem::create_directories(path + "/inner");
  {
    DurableWriter writer(path, Fast());
    EXPECT_EQ(Errors(), 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("is a folder"), std::string::npos);
    EXPECT_TRUE(writer.Failing());
    for (int i = 0; i < 50; ++i) {
      writer.Submit(Bytes("state " + std::to_string(i)));
      EXPECT_FALSE(writer.Flush());
      EXPECT_EQ(Entries(), (std::vector<std::string>{"7.bytes"})) << "no temporary file beside it";
    }
    EXPECT_EQ(Errors(), 1) << "named once";
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Flush()) << "a closed writer answers at once";
  }
  EXPECT_EQ(Errors(), 1) << "the destructor of a closed writer says nothing more";
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inner")) << "kept";
}

TEST_F(DurableWriterTest, StaleTemporaryFilesOfItsOwnNamesAreClearedAtStart) {
  const std::string path = PathOf("main.bytes");
  const char* own[] = {"main.bytes.tmp", "main.bytes.tmp-AbC123", "main.bytes.bak.tmp", "main.bytes.bak.tmp-xYz789"};
  const char* others[] = {"other.bytes.tmp", "main.bytes", "main.bytes.bak", "main.bytes.corrupt"};
  for (const char* n : own) ASSERT_TRUE(File::WriteText(PathOf(n), "half"));
  for (const char* n : others) ASSERT_TRUE(File::WriteText(PathOf(n), "keep"));
  DurableWriter writer(path);
  for (const char* n : own) EXPECT_FALSE(File::Exists(PathOf(n))) << n;
  for (const char* n : others) EXPECT_EQ(Content(PathOf(n)), "keep") << n;
}

TEST_F(DurableWriterTest, ReadFallsBackToTheBackupAndKeepsBadFilesAside) {
  auto parse = [](std::string* into) {
    return [into](std::span<const std::uint8_t> b) {
      std::string s(b.begin(), b.end());
      if (s.rfind("good:", 0) != 0) return false;
      *into = s;
      return true;
    };
  };
  struct Case {
    const char* name;
    const char* main;    // nullptr: no file
    const char* backup;  // nullptr: no file
    DurableWriter::ReadSource source;
    std::string value;
    bool corruptKept;
  };
  const Case cases[] = {
      {"first start", nullptr, nullptr, DurableWriter::ReadSource::Defaults, "", false},
      {"main good", "good:new", "good:old", DurableWriter::ReadSource::Main, "good:new", false},
      {"main bad, backup good", "garbage", "good:old", DurableWriter::ReadSource::Backup, "good:old", true},
      {"main missing, backup good", nullptr, "good:old", DurableWriter::ReadSource::Backup, "good:old", false},
      {"both bad", "garbage", "junk", DurableWriter::ReadSource::Defaults, "", true},
      {"main bad, no backup", "garbage", nullptr, DurableWriter::ReadSource::Defaults, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(PathOf("r"));
    std::filesystem::create_directories(PathOf("r"));
    const std::string path = PathOf("r/main.bytes");
    if (c.main) {
      ASSERT_TRUE(File::WriteText(path, c.main));
    }
    if (c.backup) {
      ASSERT_TRUE(File::WriteText(DurableWriter::BackupPathOf(path), c.backup));
    }
    std::string value;
    EXPECT_EQ(DurableWriter::Read(path, parse(&value)), c.source);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(File::Exists(DurableWriter::CorruptPathOf(path)), c.corruptKept);
    if (c.corruptKept) {
      EXPECT_EQ(Content(DurableWriter::CorruptPathOf(path)), c.main);
    }
  }
}

// A self-checking record: a 4-byte length, the body, a 4-byte sum of the body.
std::vector<std::uint8_t> Record(std::uint32_t serial, std::mt19937& rng) {
  std::uint32_t len = 1 + rng() % 20000;
  std::vector<std::uint8_t> out(8 + len);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(len >> (8 * i));
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < len; ++i) {
    out[4 + i] = static_cast<std::uint8_t>(serial + i * 31);
    sum += out[4 + i];
  }
  for (int i = 0; i < 4; ++i) out[4 + len + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  return out;
}

bool RecordIsWhole(std::span<const std::uint8_t> b) {
  if (b.size() < 8) return false;
  std::uint32_t len = b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  if (b.size() != 8 + static_cast<std::size_t>(len)) return false;
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < len; ++i) sum += b[4 + i];
  std::uint32_t stored = b[4 + len] | b[5 + len] << 8 | b[6 + len] << 16 | static_cast<std::uint32_t>(b[7 + len]) << 24;
  return sum == stored;
}

TEST_F(DurableWriterTest, KilledAtRandomInstantsTheFileIsNeverTorn) {
  const std::string path = PathOf("main.bytes");
  std::mt19937 rng(20261228);
  {
    int err = 0;
    ASSERT_TRUE(DurableWriter::WriteNow(path, Record(0, rng), err));
  }
  const int kKills = 40;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    const unsigned seed = rng();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::mt19937 childRng(seed);
      for (std::uint32_t serial = 1;; ++serial) {
        int err = 0;
        DurableWriter::WriteNow(path, Record(serial, childRng), err);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto bytes = File::ReadBytes(path);
    ASSERT_TRUE(bytes) << "the target never goes missing";
    EXPECT_TRUE(RecordIsWhole(*bytes));
    // The next start clears what the killed writer left half done.
    DurableWriter::ClearStaleTemporaries(path);
    EXPECT_FALSE(File::Exists(DurableWriter::TempPathOf(path)));
    if (File::Exists(DurableWriter::BackupPathOf(path))) {
      auto bak = File::ReadBytes(DurableWriter::BackupPathOf(path));
      ASSERT_TRUE(bak);
      EXPECT_TRUE(RecordIsWhole(*bak));
    }
  }
}

}  // namespace
}  // namespace platformtest
