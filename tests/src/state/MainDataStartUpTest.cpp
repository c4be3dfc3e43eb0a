// The main data file in the running game: a start over a damaged file goes
// on with the backup or the defaults, logs one error, keeps the damaged file
// aside and never writes half-read state back; the file is written at each
// batch start, after a line, at the end of a function not yet read, on a
// settings save and at shutdown; settings from the file win over the
// defaults and the chapter lock reads the main flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/File.h"
#include "src/assets/GameSystemDefine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/extras/marching/UIMarchingSelkSystem.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveData.h"
#include "tests/src/state/MainDataGolden.h"
#include "tests/src/story/BareMainScene.h"
#include "tests/src/story/HelperSceneFixture.h"
#include "tests/support/GameSceneFixture.h"

namespace statetest {
namespace {

namespace fs = std::filesystem;
using testsupport::LogCapture;

int ErrorsNaming(const LogCapture& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.lines)
    n += line.kind == engine::LogKind::Error && line.text.find(part) != std::string::npos;
  return n;
}

std::optional<avg::GameMainData> ReadFileWhole(const std::string& path) {
  auto bytes = engine::File::ReadBytes(path);
  if (!bytes) return std::nullopt;
  try {
    return ReadRecord(*bytes);
  } catch (const avg::GameDataReadError&) {
    return std::nullopt;
  }
}

// Starts the bare main scene with the given files in the data folder and
// runs the second start-up phase, the log captured from before it.
class MainDataStartTest : public testsupport::GameSceneTest {
 protected:
  std::string dataDir() const { return persistent + "/bytefiles/android"; }
  std::string mainPath() const { return dataDir() + "/maindata.bytes"; }

  void StartGame(const std::optional<Bytes>& main, const std::optional<Bytes>& backup) {
    MakeFolders("maindata");
    if (HasFatalFailure()) return;
    storytest::PackBareMainScene(packed);
    fs::create_directories(dataDir());
    if (main) {
      ASSERT_TRUE(engine::File::WriteBytes(mainPath(), *main));
    }
    if (backup) {
      ASSERT_TRUE(engine::File::WriteBytes(mainPath() + ".bak", *backup));
    }
    if (staleTemporary) testsupport::WriteFile(mainPath() + ".tmp", "half a write");
    if (mainIsFolder) fs::create_directories(mainPath() + "/kept");
    for (const auto& [slot, bytes] : slotFiles)
      ASSERT_TRUE(engine::File::WriteBytes(dataDir() + "/" + std::to_string(slot) + ".bytes", bytes));
    testsupport::GameSceneOptions options;
    options.preloadManifest = false;
    options.afterSceneLoad = [this] { startLog = std::make_unique<LogCapture>(); };
    StartRuntime(packed, options);
    LoadMainScene();
  }
  void StopGame() {
    startLog.reset();
    TearDown();
    root.clear();
  }
  avg::GameDataSystem* Data() const { return avg::GameEntry::GameDataManager(); }

  std::unique_ptr<LogCapture> startLog;
  bool staleTemporary = false;  // a killed run's temporary file is there at the start
  bool mainIsFolder = false;    // a folder stands where the main data file should be
  std::map<int, Bytes> slotFiles;  // slot files in the data folder at the start
};

// A whole slot file standing on line `line` of script `script`.
Bytes SlotFile(int slot, const std::string& script, int line) {
  avg::GameSaveData record;
  record.FileName = std::to_string(slot);
  record.RoleName = "Mira";
  avg::ScriptNodeSnapshot snap;
  snap.ScriptName = script;
  snap.FuncName = "f";
  record.NodeData = avg::GameScriptTextNode(avg::TalkLineSaveData{"A", "a line", "", line}, std::move(snap));
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(avg::GameDataLoadAndCreate::Serialise(avg::GameSaveDataFile(record), bytes));
  return bytes;
}

// A good earlier state, as the backup holds it.
Bytes BackupState() {
  avg::GameMainData d;
  d.PlayerName = "Bak";
  d.FlagDic["fromBackup"] = 1;
  return WriteRecord(d);
}

TEST_F(MainDataStartTest, ADamagedFileStartsWithTheBackupOrTheDefaultsAndIsKeptAside) {
  // The damaged files of the reader test, each started once with and once
  // without a backup.
  const GoldenFile g = Golden();
  std::vector<std::pair<std::string, Bytes>> cases;
  auto cut = [&](std::size_t at) { return Bytes(g.bytes.begin(), g.bytes.begin() + static_cast<std::ptrdiff_t>(at)); };
  cases.emplace_back("empty", Bytes{});
  for (std::size_t i = 1; i + 1 < g.sectionStarts.size(); ++i)
    cases.emplace_back("cut before section " + std::to_string(i), cut(g.sectionStarts[i]));
  cases.emplace_back("cut mid-string", cut(g.midString));
  Bytes longLength = cut(4);
  Put(longLength, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  longLength.insert(longLength.end(), g.bytes.begin() + 18, g.bytes.end());
  cases.emplace_back("a length prefix over 5 bytes", longLength);
  for (std::uint32_t count : {0xFFFFFFFFu, 0x7FFFFFFFu}) {
    Bytes b = g.bytes;
    for (int k = 0; k < 4; ++k) b[g.firstCount + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(count >> (8 * k));
    cases.emplace_back("count " + std::to_string(static_cast<std::int32_t>(count)), b);
  }
  Bytes unknown = g.bytes;
  unknown[g.flagName + 1] = 'o';
  cases.emplace_back("an unknown section name", unknown);
  Bytes slots = g.bytes;
  slots[g.slotCount] = 101;
  cases.emplace_back("a summary count of 101", slots);
  Bytes noise(200);
  std::uint32_t x = 2463534242u;
  for (auto& byte : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    byte = static_cast<std::uint8_t>(x);
  }
  noise[0] = 3;
  noise[1] = noise[2] = noise[3] = 0;
  cases.emplace_back("random bytes", noise);

  for (const auto& [what, bad] : cases) {
    for (bool withBackup : {false, true}) {
      SCOPED_TRACE(what + (withBackup ? ", with a backup" : ", alone"));
      StartGame(bad, withBackup ? std::optional<Bytes>(BackupState()) : std::nullopt);
      if (HasFatalFailure()) return;
      avg::GameDataSystem* data = Data();
      ASSERT_NE(data, nullptr);
      EXPECT_TRUE(data->IsMainDataReady());
      EXPECT_NE(data->GameGlobalData(), nullptr) << "the start-up phase went on";
      EXPECT_NE(avg::GameEntry::GameSystem()->TalkSystem(), nullptr) << "and its later steps ran";
      EXPECT_EQ(ErrorsNaming(*startLog, "maindata.bytes is damaged at byte"), 1);
      EXPECT_EQ(engine::File::ReadBytes(mainPath() + ".corrupt"), std::optional<Bytes>(bad)) << "kept aside";
      EXPECT_FALSE(engine::File::Exists(mainPath())) << "not written over before the next write";
      avg::GameMainDataManager* mgr = data->MainDataMgr();
      EXPECT_EQ(mgr->PlayerName, withBackup ? "Bak" : "");
      EXPECT_EQ(mgr->GetMainFlagData("fromBackup"), withBackup ? 1 : -1);
      EXPECT_EQ(mgr->GetMainFlagData("a"), -1) << "nothing of the damaged file is used";
      EXPECT_TRUE(mgr->Data().TextReadDic.empty());
      ASSERT_NE(mgr->GetGameMenuSetting(), nullptr) << "the defaults were copied in";

      // The next write puts the state in use, whole, in place.
      data->SaveMainData();
      ASSERT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
      const std::optional<avg::GameMainData> written = ReadFileWhole(mainPath());
      ASSERT_TRUE(written);
      EXPECT_EQ(written->PlayerName, withBackup ? "Bak" : "");
      EXPECT_TRUE(written->TextReadDic.empty());
      EXPECT_EQ(written->FlagDic.count("a"), 0u);
      EXPECT_EQ(engine::File::ReadBytes(mainPath() + ".corrupt"), std::optional<Bytes>(bad)) << "still aside";
      StopGame();
    }
  }
}

TEST_F(MainDataStartTest, AFirstStartCreatesTheFileAndASecondStartReadsItBack) {
  staleTemporary = true;
  StartGame(std::nullopt, std::nullopt);
  staleTemporary = false;
  if (HasFatalFailure()) return;
  EXPECT_EQ(ErrorsNaming(*startLog, "maindata"), 0);
  EXPECT_FALSE(engine::File::Exists(mainPath()));
  EXPECT_FALSE(engine::File::Exists(mainPath() + ".tmp")) << "a killed run's temporary file goes at the start";
  Data()->UnlockCG(5);
  Data()->AddMainDataFlag("chapter", 2);
  Data()->MainDataMgr()->PlayerName = "Rin";
  Data()->GetgameMenuSetting()->DialogAlpha = 42;
  const std::string path = mainPath();
  const std::string rootBefore = root;
  rt.reset();  // the game stops: the data module writes and flushes
  const std::optional<avg::GameMainData> stored = ReadFileWhole(path);
  ASSERT_TRUE(stored) << "written whole at shutdown";
  EXPECT_EQ(stored->UnlockCgList, (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(stored->FlagDic.at("chapter"), 2);
  EXPECT_EQ(stored->PlayerName, "Rin");
  ASSERT_TRUE(stored->SettingData);
  EXPECT_EQ(stored->SettingData->DialogAlpha, 42);
  const Bytes bytes = *engine::File::ReadBytes(path);
  StopGame();

  StartGame(bytes, std::nullopt);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ErrorsNaming(*startLog, "maindata"), 0);
  EXPECT_TRUE(Data()->IsCGUnlock(5));
  EXPECT_EQ(Data()->GetMainDataFlag("chapter"), 2);
  EXPECT_EQ(Data()->GetMainDataPlayerName(), "Rin");
  EXPECT_EQ(Data()->GetgameMenuSetting()->DialogAlpha, 42) << "the stored settings, not the defaults";
  StopGame();
}

// Without a readable main data file the slots would vanish from the load
// screen though their files are whole: their summaries are rebuilt from the
// files (script, slot, the file's time), a damaged slot is kept aside and
// left out, and the rebuilt summaries are written.
TEST_F(MainDataStartTest, WithoutReadableMainDataTheSlotSummariesAreRebuiltFromTheSlotFiles) {
  struct Case {
    const char* what;
    std::optional<Bytes> main, backup;
  };
  const Case cases[] = {
      {"main data deleted", std::nullopt, std::nullopt},
      {"main data and its backup damaged", Bytes{1, 2, 3}, Bytes{4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slotFiles = {{0, SlotFile(0, "prologue", 3)}, {3, SlotFile(3, "1", 8)}, {5, SlotFile(5, "2", 1)},
                 {9, SlotFile(9, "2", 4)}, {6, Bytes{7, 0}}};
    StartGame(c.main, c.backup);
    slotFiles.clear();
    if (HasFatalFailure()) return;
    avg::GameDataSystem* data = Data();
    ASSERT_NE(data, nullptr);
    const std::map<int, std::string> listed = {{0, "prologue"}, {3, "1"}, {5, "2"}, {9, "2"}};
    for (int slot = 0; slot < avg::GameSystemDefine::SAVEDATA_COUNT; ++slot) {
      SCOPED_TRACE(slot);
      const std::optional<avg::GameSaveShowData> info = data->GetSaveInfo(slot);
      auto it = listed.find(slot);
      ASSERT_EQ(info.has_value(), it != listed.end());
      if (!info) continue;
      EXPECT_EQ(info->ChapterName, it->second);
      EXPECT_EQ(info->Index, slot);
      EXPECT_EQ(info->FileName, std::to_string(slot));
      EXPECT_TRUE(std::regex_match(info->Date, std::regex(R"(\d{4}/[1-9]\d?/[1-9]\d? \d{1,2}:\d\d)"))) << info->Date;
    }
    EXPECT_EQ(startLog->Count("the summaries of 4 save slots (1, 4, 6, 10) were rebuilt from their files"), 1);
    EXPECT_TRUE(engine::File::Exists(dataDir() + "/6.bytes.corrupt")) << "the damaged slot is kept aside";
    if (c.main) {
      EXPECT_EQ(engine::File::ReadBytes(mainPath() + ".corrupt"), c.main) << "the damaged main data too";
    }
    ASSERT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
    const std::optional<avg::GameMainData> written = ReadFileWhole(mainPath());
    ASSERT_TRUE(written) << "the rebuilt summaries are written";
    EXPECT_TRUE(written->SaveDataNameList[9].has_value());
    StopGame();
  }
}

// A folder where the main data file should be is named once, kept, never
// written into; the player is told once, and the quit names the file.
TEST_F(MainDataStartTest, AFolderInTheMainDataPlaceIsNamedOnceKeptAndNeverReplaced) {
  mainIsFolder = true;
  StartGame(std::nullopt, std::nullopt);
  mainIsFolder = false;
  if (HasFatalFailure()) return;
  avg::GameDataSystem* data = Data();
  ASSERT_NE(data, nullptr);
  int told = 0;
  data->tellDataNotSaved = [&] { ++told; };
  for (int i = 0; i < 30; ++i) {
    data->AddMainDataFlag("n", i);
    data->SaveMainData();
    rt->RunFrames(1);
  }
  EXPECT_FALSE(avg::GameDataLoadAndCreate::FlushAll());
  rt->RunFrames(2);
  EXPECT_EQ(told, 1) << "the player hears of it once";
  EXPECT_EQ(ErrorsNaming(*startLog, "is a folder"), 1) << "named once";
  EXPECT_EQ(ErrorsNaming(*startLog, "maindata"), 1) << "and nothing else about it";
  EXPECT_TRUE(fs::is_directory(mainPath() + "/kept")) << "kept as it is";
  EXPECT_FALSE(engine::File::Exists(mainPath() + ".tmp")) << "nothing is written beside it";
  data->OnApplicationQuit();
  EXPECT_TRUE(rt->Failed()) << "the run ends as failed";
  EXPECT_NE(rt->FailureLine().find("Not saved: " + mainPath()), std::string::npos) << rt->FailureLine();
  StopGame();
}

TEST_F(MainDataStartTest, TheChapterScreenUnlocksAtTheFirstUnlockFlagThatReadsOne) {
  StartGame(std::nullopt, std::nullopt);
  if (HasFatalFailure()) return;
  using avg::GameSystemDefine;
  const avg::UIMarchingSelkSystem chapters;
  EXPECT_FALSE(chapters.IsMarchingUnlock());
  Data()->AddMainDataFlag(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 2);
  EXPECT_FALSE(chapters.IsMarchingUnlock()) << "only the value 1 unlocks";
  Data()->AddMainDataFlag(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[11], 1);
  EXPECT_TRUE(chapters.IsMarchingUnlock());
  StopGame();
}

// The write moments, on a story played in the running game.
class MainDataWriteMomentTest : public storytest::HelperSceneTest {
 protected:
  std::string mainPath() const { return persistent + "/bytefiles/android/maindata.bytes"; }
  avg::GameDataSystem* Data() const { return avg::GameEntry::GameDataManager(); }
  // The file as it is once every pending write is done.
  avg::GameMainData Stored() {
    EXPECT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
    std::optional<avg::GameMainData> d = ReadFileWhole(mainPath());
    EXPECT_TRUE(d) << "the file reads whole";
    return d ? *d : avg::GameMainData{};
  }
  int StoredFlag(const char* key) {
    const avg::GameMainData d = Stored();
    auto it = d.FlagDic.find(key);
    return it == d.FlagDic.end() ? -1 : it->second;
  }
};

TEST_F(MainDataWriteMomentTest, TheFileIsWrittenAtBatchStartsLinesFunctionEndsSettingsSavesAndShutdown) {
  ASSERT_TRUE(Data()->IsMainDataReady());
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nHelper.ExecAction('WaitAction', 't:1')\n"
       "Helper.Batch()\nHelper.EndFunction()");
  ASSERT_EQ(Listed(), (storytest::Texts{"WaitAction(t:1)", "BatchAction[1]", "WaitAction(t:1)", "BatchAction[1]",
                                        "EndFunctionAction()"}));
  Data()->AddMainDataFlag("m", 1);
  EXPECT_FALSE(engine::File::Exists(mainPath())) << "a flag changes only memory";

  module->StartAction();
  const avg::ActionBase* firstBatch = module->CurAM()->WaitingTalkList()[1].get();
  auto started = [&] { return firstBatch->GetState() != avg::ActionState::NotStart; };
  ASSERT_TRUE(static_cast<bool>(RunUntil(started)) || started());
  EXPECT_EQ(StoredFlag("m"), 1) << "written when the batch started";
  EXPECT_EQ(Stored().TextStateDic.count("t_f"), 0u);

  Data()->AddMainDataFlag("m", 2);
  const bool ended = PlayToTheEnd();
  ASSERT_TRUE(ended) << (module->CurAM() ? std::to_string(module->CurAM()->Position()) : std::string("no list"))
                     << " process " << (avg::GameEntry::Process() ? avg::GameEntry::Process()->CurrentProcessType() : -1);
  avg::GameMainData atEnd = Stored();
  EXPECT_EQ(atEnd.TextStateDic.count("t_f"), 1u) << "written when the unread function ended";
  EXPECT_TRUE(atEnd.TextStateDic["t_f"]);
  EXPECT_EQ(atEnd.FlagDic.at("m"), 2);

  // A function already read writes nothing at its end.
  Data()->AddMainDataFlag("m", 3);
  Call("Helper.EndFunction()");
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(StoredFlag("m"), 2);

  // A line shown: recorded (nothing for a read function) and written, at
  // most once per interval: right after the function end's write it waits
  // for a frame past the interval.
  Data()->AddReadTextNum(4);
  EXPECT_TRUE(Data()->MainDataChanged());
  Data()->SaveCoalesceInterval = std::chrono::milliseconds(0);
  Data()->Update(0, 0);
  EXPECT_EQ(StoredFlag("m"), 3);

  // The settings screen's save.
  Data()->AddMainDataFlag("m", 4);
  Data()->SaveMainData();
  EXPECT_EQ(StoredFlag("m"), 4);
  Data()->SaveMainDataByFunction("a", "b");

  // The game stops.
  Data()->AddMainDataFlag("m", 5);
  const std::string path = mainPath();
  rt.reset();
  const std::optional<avg::GameMainData> last = ReadFileWhole(path);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->FlagDic.at("m"), 5);
}

TEST_F(MainDataWriteMomentTest, ReadProgressFollowsTheStoryFunctionBeingPlayed) {
  Call("Helper.Batch()\nHelper.EndFunction()");
  Data()->AddReadTextNum(3);
  Data()->AddReadTextNum(1);
  EXPECT_EQ(Data()->GetReadTextNum(), 3);
  EXPECT_FALSE(Data()->GetReadTextState());
  EXPECT_EQ(Stored().TextReadDic.at("t_f"), 3) << "keyed by script and bare function name";
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_TRUE(Data()->GetReadTextState());
  EXPECT_EQ(Data()->GetReadTextNum(), -1) << "the index goes once the function is read";
  const avg::GameMainData stored = Stored();
  EXPECT_EQ(stored.TextReadDic.count("t_f"), 0u);
  EXPECT_TRUE(stored.TextStateDic.at("t_f"));

  Data()->AddSelectionState(0, 2);
  Data()->AddSelectionState(0, 2);
  EXPECT_TRUE(Data()->HasSelectionState(0, 2));
  EXPECT_EQ(Data()->MainDataMgr()->Data().SelectionStateList, (std::vector<std::string>{"t_f_0_2"}))
      << "a choice is recorded once";
}

}  // namespace
}  // namespace statetest
