// A child process saves slots in a loop through the game's save path and is
// killed at random instants: after every kill each slot file (and its
// backup) reads back whole, one of the states the child wrote, and the
// game's slot reader takes it without a complaint.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameSaveDataManager.h"
#include "tests/support/TestSupport.h"

namespace statetest {
namespace {

constexpr int kSlots = 4;

// State n: n % 40 stage entries and the flag "serial" = n, so a whole file
// tells which state it is and a torn one cannot pass for another.
avg::GameScriptNode StateNumber(int n) {
  avg::ScriptNodeSnapshot snap;
  snap.ScriptName = "chapter1";
  snap.FuncName = "main";
  for (int k = 0; k < n % 40; ++k) snap.CommandList.push_back("Talk|name:A content:line " + std::to_string(k));
  snap.FlagDic["serial"] = n;
  return avg::GameScriptTextNode(avg::TalkLineSaveData{"A", "line", "", n}, std::move(snap));
}

bool IsAWholeState(const std::string& path) {
  auto bytes = engine::File::ReadBytes(path);
  if (!bytes) return false;
  try {
    avg::GameSaveData record;
    avg::GameDataReader reader(*bytes);
    record.Read(reader);
    const int n = record.NodeData->FlagDic.at("serial");
    return static_cast<int>(record.NodeData->CommandList.size()) == n % 40 && record.NodeData->NodeIndex == n &&
           record.IsLoadable();
  } catch (...) {
    return false;
  }
}

TEST(SlotSaveCrashTest, KilledWhileSavingSlotsEverySlotReadsBackWhole) {
  const std::string root = testsupport::MakeTempDir("slot-kill");
  ASSERT_FALSE(root.empty());
  avg::GameDataLoadAndCreate::CloseAll();
  engine::Paths::SetPersistentDataPath(root);
  {
    avg::GameSaveDataManager saves;
    saves.CreateEmptySaveData("Mira");
    for (int slot = 0; slot < kSlots; ++slot) ASSERT_TRUE(saves.SaveData(std::to_string(slot), StateNumber(0), 0));
    ASSERT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
  }
  avg::GameDataLoadAndCreate::CloseAll();  // no writer thread is running at the fork

  std::mt19937 rng(20202020);
  const int kKills = 30;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    const int startAt = 1 + k * 100000;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      avg::GameSaveDataManager saves;
      saves.CreateEmptySaveData("Mira");
      for (int n = startAt;; ++n) {
        saves.SaveData(std::to_string(n % kSlots), StateNumber(n), n);
        if (n % 3 == 0) avg::GameDataLoadAndCreate::FlushAll();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 25000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    avg::GameSaveDataManager reader;
    for (int slot = 0; slot < kSlots; ++slot) {
      SCOPED_TRACE(slot);
      const std::string path = avg::GameSaveDataManager::SlotPath(std::to_string(slot));
      EXPECT_TRUE(IsAWholeState(path)) << "the slot is old or new, never torn";
      const std::string bak = engine::DurableWriter::BackupPathOf(path);
      if (engine::File::Exists(bak)) {
        EXPECT_TRUE(IsAWholeState(bak));
      }
      testsupport::LogCapture log;
      std::optional<avg::GameSaveData> loaded = reader.ReadSlot(std::to_string(slot));
      ASSERT_TRUE(loaded.has_value());
      int complaints = 0;
      for (const auto& line : log.lines)
        complaints += line.kind == engine::LogKind::Error || line.kind == engine::LogKind::Warning;
      EXPECT_EQ(complaints, 0) << "read without a complaint (a killed write's leftover is only noted)";
      EXPECT_FALSE(engine::File::Exists(engine::DurableWriter::TempPathOf(path))) << "a killed write's leftovers go";
    }
  }
  avg::GameDataLoadAndCreate::CloseAll();
  engine::Paths::Reset();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace statetest
