// A child process writes the main data in a loop through the game's write
// path and is killed at random instants: after every kill the file (and its
// backup) reads back whole, one of the states the child wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameMainData.h"
#include "tests/src/state/MainDataGolden.h"
#include "tests/support/TestSupport.h"

namespace statetest {
namespace {

// State n holds n read-progress keys and the flag "serial" = n, so a whole
// file tells which state it is and a torn one cannot pass for another.
avg::GameMainData StateNumber(int n) {
  avg::GameMainData d;
  for (int k = 0; k < n % 300; ++k) d.TextReadDic["story_function_" + std::to_string(k)] = k;
  d.FlagDic["serial"] = n;
  d.PlayerName = std::string(static_cast<std::size_t>(n % 97), 'n');
  return d;
}

bool IsAWholeState(const std::string& path) {
  auto bytes = engine::File::ReadBytes(path);
  if (!bytes) return false;
  try {
    const avg::GameMainData d = ReadRecord(*bytes);
    const int n = d.FlagDic.at("serial");
    return static_cast<int>(d.TextReadDic.size()) == n % 300 && d.PlayerName.size() == static_cast<std::size_t>(n % 97);
  } catch (...) {
    return false;
  }
}

TEST(MainDataCrashTest, KilledWhileWritingTheFileAlwaysReadsBackWhole) {
  const std::string root = testsupport::MakeTempDir("maindata-kill");
  ASSERT_FALSE(root.empty());
  avg::GameDataLoadAndCreate::CloseAll();  // the data folder is taken afresh
  engine::Paths::SetPersistentDataPath(root);
  const avg::GameMainData first = StateNumber(0);
  const std::string path = avg::GameDataLoadAndCreate::FilePathOf(first);
  avg::GameDataLoadAndCreate::Save(&first);
  ASSERT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
  avg::GameDataLoadAndCreate::CloseAll();  // no writer thread is running at the fork
  ASSERT_TRUE(IsAWholeState(path));

  std::mt19937 rng(16161616);
  const int kKills = 40;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    const int startAt = 1 + k * 1000;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = startAt;; ++n) {
        const avg::GameMainData d = StateNumber(n);
        avg::GameDataLoadAndCreate::Save(&d);
        if (n % 2 == 0) avg::GameDataLoadAndCreate::FlushAll();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 25000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(IsAWholeState(path)) << "the file is old or new, never torn";
    const std::string bak = engine::DurableWriter::BackupPathOf(path);
    if (engine::File::Exists(bak)) {
      EXPECT_TRUE(IsAWholeState(bak));
    }
    // The next start reads it through the game's path without a complaint.
    avg::GameMainData loaded;
    loaded.FlagDic["serial"] = -1;
    EXPECT_EQ(avg::GameDataLoadAndCreate::Load(loaded), avg::GameDataLoadAndCreate::LoadResult::Main);
    EXPECT_GE(loaded.FlagDic.at("serial"), 0);
    engine::DurableWriter::ClearStaleTemporaries(path);
    EXPECT_FALSE(engine::File::Exists(engine::DurableWriter::TempPathOf(path)));
  }
  avg::GameDataLoadAndCreate::CloseAll();
  engine::Paths::Reset();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

TEST(MainDataWriteFailureTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheStateStaysInMemory) {
  const std::string root = testsupport::MakeTempDir("maindata-blocked");
  ASSERT_FALSE(root.empty());
  avg::GameDataLoadAndCreate::CloseAll();
  engine::Paths::SetPersistentDataPath(root);
  // A plain file where the data folder should be.
  testsupport::WriteFile(root + "/bytefiles", "not a folder");
  avg::GameMainData d = StateNumber(5);
  {
    testsupport::LogCapture log;
    for (int n = 0; n < 4; ++n) {
      d.FlagDic["serial"] = n;
      avg::GameDataLoadAndCreate::Save(&d);
      EXPECT_FALSE(avg::GameDataLoadAndCreate::FlushAll());
    }
    int errors = 0;
    for (const auto& line : log.lines) errors += line.kind == engine::LogKind::Error;
    EXPECT_EQ(errors, 1) << "one line for the failing write, not one per attempt";
    EXPECT_EQ(d.FlagDic.at("serial"), 3);
    avg::GameDataLoadAndCreate::CloseAll();
  }
  EXPECT_FALSE(engine::File::Exists(avg::GameDataLoadAndCreate::FilePathOf(d)));
  engine::Paths::Reset();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace statetest
