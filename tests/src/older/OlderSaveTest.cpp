// The older driver's text saves: the file format against a golden file,
// saving and loading a slot through a reloaded stage (replay and call
// stack), the quick save, the back-log records and their jump back, and
// the saves a load refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Clock.h"
#include "engine/platform/File.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/story/older/LoadAndSave.h"
#include "src/core/GameFrameEntry.h"
#include "src/story/runner/AVGModule.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

namespace fs = std::filesystem;
using avg::LoadAndSave;
using avg::SaveText;

// Binary mode keeps the line feeds as they are, since saves are compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Makes the slot's folder first, because a stream does not create folders. The temporary stream
// closes at the end of its statement, so the text is on disk before a load reads it.
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Gives the save tests a module that can rebuild "Probe" commands, a fixed clock and a reload hook
// that really replaces the stage. A load can thus be followed to its end: the file is read, the
// stage is rebuilt, the kept commands run again and the traced calls go on. What ran, and in what
// order, is read from the probes' trace.
class OlderSave : public OlderTest {
 protected:
  avg::AVGModule* module = nullptr;
  int reloads = 0;

  void SetUp() override {
    OlderTest::SetUp();
    if (HasFatalFailure()) return;
    module = avg::GameFrameEntry::GetModule<avg::AVGModule>();
    ASSERT_EQ(avg::AVGModule::Current(), module);
    // "Probe::<name>" makes a probe that notes under that name.
    module->Actions().Register("Probe", [this](std::string_view args) -> std::unique_ptr<avg::ActionBase> {
      // The text after "Probe::" is both the probe's name in the trace and its argument, so a
      // command rebuilt from a save can be told by its text.
      auto p = std::make_unique<Probe>(std::string(args), &trace);
      p->args = std::string(args);
      return p;
    });
    // The save writes the time into its header, so a moving clock would make the golden file and
    // the time checks differ on each run.
    engine::Clock::SetFixed(engine::LocalTime::Make(2026, 12, 29, 9, 5, 3));
    // A load replaces the stage by a fresh one, as the scene reload does.
    saveReload = LoadAndSave::ReloadScene();
    // Runs in the order of a scene change: the kept state is cleared, the old stage is destroyed
    // at once and its pointer dropped, and only then does a new stage start. The count tells a
    // refused load, which must not get here, from an accepted one.
    LoadAndSave::ReloadScene() = [this] {
      ++reloads;
      LoadAndSave::Uninit();
      if (stage) engine::GameObject::DestroyImmediate(&stage->Owner());
      stage = nullptr;
      StartStage();
      return true;
    };
  }
  // The reload hook and the "Probe" factory both hold this fixture, so the hook is put back and
  // the module removed before the fixture goes. The clock is shared too and returns to system
  // time.
  void TearDown() override {
    LoadAndSave::ReloadScene() = saveReload;
    engine::Clock::UseSystem();
    avg::GameFrameEntry::RemoveModule(&avg::Type::Of<avg::AVGModule>());
    OlderTest::TearDown();
  }
  // A stage playing testStory, held at its first command.
  void Playing() {
    host.scripts["AVG/Story/testStory"] = [this] { Queue("wait", true); };
    // Many saves here name fileA in their trace, so it has to exist. try_emplace adds an empty
    // script only if the test has not set one before calling Playing.
    host.scripts.try_emplace("AVG/Story/fileA", [] {});
    StartStage();
  }
  std::function<bool()> saveReload;
};

// Named by the build, since __FILE__ may be relative under a compiler cache.
fs::path Golden(const char* name) { return fs::path(AVG_OLDER_GOLDEN_DIR) / name; }

TEST_F(OlderSave, ASlotFileHoldsItsHeaderTheTraceAndOneLinePerKeptCommandTargetByTarget) {
  Playing();
  engine::PlayerPrefs::SetString("chapter_string", "2");
  engine::PlayerPrefs::SetString("player_string", "Zub");
  engine::PlayerPrefs::SetInt("select_value", 3);
  engine::PlayerPrefs::SetInt("role2_favor", -4);
  // This key is not among the kept ones, so it must not turn up in the file.
  engine::PlayerPrefs::SetString("not_kept_string", "x");
  LoadAndSave::AddAction("room", avg::ActionStr("MixAction", "type:image path:image/older/room name:room"));
  LoadAndSave::AddAction("words", avg::ActionStr("DisplayWordAction", "name:words content:one\ntwo\nthree"));
  // Added after the "words" command but for the target "room", so the file shows whether commands
  // are grouped by target or written in the order of the calls.
  LoadAndSave::AddAction("room", avg::ActionStr("TweenAction", "name:room a:0.5"));
  const std::optional<avg::SavedInfo> info = LoadAndSave::Save(1);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->solt, 1);
  EXPECT_EQ(info->Get("time_string"), "2026/12/29   9:05:03");
  const std::string path = persistent + "/SAVEDATA/DATA1/Data.txt";
  ASSERT_EQ(LoadAndSave::SlotPath(1), path);
  EXPECT_EQ(ReadFile(path), ReadFile(Golden("older_slot.txt").string()));
}

TEST_F(OlderSave, ASaveWithNoKeptKeysStartsWithTheEmptyLine) {
  Playing();
  const std::string text = LoadAndSave::SaveCurrent();
  // With no header lines the empty separator line comes first. The trace has an empty function
  // field, and index 0 because the script is held at its first command.
  EXPECT_EQ(text, "\nCallFile:testStory::0\n");
  SaveText read;
  std::string error;
  ASSERT_TRUE(LoadAndSave::ReadSaveText(text, -1, read, error)) << error;
  EXPECT_TRUE(read.header.dict.empty());
}

TEST_F(OlderSave, LoadingASlotReplaysItsCommandsThenCallsTheTracedFileAndFunctionAgain) {
  Script("fileA", {"a0", "a1", "a2", "a3", "a4", "a5"});
  // Calling a function in fileB must not play the file's own commands, so this one is queued to
  // show that it never runs.
  host.scripts["AVG/Story/fileB"] = [this] { Queue("topLevelOfB"); };
  host.functions["fn"] = [this] {
    for (const char* n : {"f0", "f1", "f2", "f3"}) Queue(n);
  };
  Playing();
  // The trace nests a call of fn inside fileA. Index 4 leaves a4 and a5 of the file, and index 2
  // leaves f2 and f3 of the function. The doubled backslashes put a backslash and an n into the
  // file, the saved form of a line feed, and the empty line between the commands is passed over.
  WriteFile(LoadAndSave::SlotPath(1),
            "player_string = Zub\nselect_value = 2\n\n"
            "CallFile:fileA::4>CallFuncInFile:fileB:fn:2\n"
            "Probe::kept\\none\\ntwo\n"
            "\n"
            "Probe::second\n");
  // Drops what the first stage noted, so that Done below lists only what the load played.
  trace.clear();
  ASSERT_TRUE(LoadAndSave::Load(1)) << LoadAndSave::LastError();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("player_string"), "Zub") << "the header is back in the store";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("select_value"), 2);
  ASSERT_TRUE(testsupport::StepUntil(*rt, [&] { return !LoadAndSave::NeedRecover(); }, 20));
  // When the restore ends the function's entry has left the call stack, and the file's entry still
  // stands at the saved index.
  ASSERT_EQ(stage->Traces().size(), 1u);
  EXPECT_EQ(stage->Traces()[0].ToString(), "CallFile:fileA::4");
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return stage->Root()->GetAllActoins().empty(); }, 30));
  EXPECT_EQ(Done(), (Strings{"kept\none\ntwo", "second", "f2", "f3", "a4", "a5"}))
      << "the kept commands first (the two line feeds back), then the function's rest, then the file's";
  EXPECT_EQ(Count("topLevelOfB.Do"), 0);
  EXPECT_EQ(Count("wait.Do"), 0) << "the saved script's own start is not played again";
}

TEST_F(OlderSave, ASavedArgumentWithTwoLineFeedsIsOneLineAndReadsBackWithBoth) {
  Playing();
  // Two line feeds and not one, so that an escape which replaces only the first would be caught.
  LoadAndSave::AddAction("w", avg::ActionStr("Probe", "a\nb\nc"));
  ASSERT_TRUE(LoadAndSave::Save(4));
  const std::string file = ReadFile(LoadAndSave::SlotPath(4));
  EXPECT_NE(file.find("\nProbe::a\\nb\\nc\n"), std::string::npos) << file;
  SaveText read;
  std::string error;
  ASSERT_TRUE(LoadAndSave::ReadSaveText(file, 4, read, error)) << error;
  ASSERT_EQ(read.actions.size(), 1u);
  EXPECT_EQ(read.actions[0].args, "a\nb\nc");
}

// Checks that a save is judged whole before anything is touched: no reload, no pending restore,
// and the stored values unchanged.
TEST_F(OlderSave, ADamagedSaveIsRefusedWithAMessageAndThePlayStaysAsItWas) {
  struct Case {
    const char* what;
    const char* text;
    const char* says;
  };
  // Each text is damaged in one place, and the last column is a part of the message it must give.
  // In the first case the last line would read as a command, "Probe::a", so only the missing line
  // feed at the end tells that the file was cut.
  const Case cases[] = {
      {"cut inside a line", "player_string = Zub\n\nCallFile:fileA::0\nProbe::a", "不完整"},
      {"cut before the trace", "player_string = Zub\n", "不完整"},
      {"cut after the empty line", "player_string = Zub\n\n", "不完整"},
      {"an empty file", "", "不完整"},
      {"a header line without its separator", "player_string=Zub\n\nCallFile:fileA::0\n", "第1行不是有效变量"},
      {"a header integer that is none", "select_value = many\n\nCallFile:fileA::0\n", "不是整数"},
      {"a command class nobody made", "\nCallFile:fileA::0\nNoSuchAction::x\n", "NoSuchAction"},
      {"a command line without its separator", "\nCallFile:fileA::0\njunk\n", "不是有效指令"},
      {"a trace naming a missing script", "\nCallFile:ghost::0\n", "ghost"},
      {"a trace entry of three fields", "\nCallFile:fileA:0\n", "调用记录"},
      {"a trace index that is no number", "\nCallFile:fileA::x\n", "调用记录"},
  };
  Playing();
  // Differs from the "Zub" in the damaged headers, so a header applied before the refusal would
  // show.
  engine::PlayerPrefs::SetString("player_string", "Vosh");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(LoadAndSave::SlotPath(5), c.text);
    EXPECT_FALSE(LoadAndSave::Load(5));
    EXPECT_NE(LoadAndSave::LastError().find(c.says), std::string::npos) << LoadAndSave::LastError();
    EXPECT_TRUE((log->Count(c.says) > 0));
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(LoadAndSave::NeedRecover());
    EXPECT_EQ(engine::PlayerPrefs::GetString("player_string"), "Vosh");
  }
  // A slot without a file is refused with a message of its own, not as a damaged one.
  EXPECT_FALSE(LoadAndSave::Load(9)) << "no file";
  EXPECT_EQ(LoadAndSave::LastError(), "存档不存在");
  EXPECT_EQ(stage, avg::AVGStage::instance) << "the same stage plays on";
}

TEST_F(OlderSave, ASecondSaveKeepsTheFirstAsTheBackupAndAFailedOneKeepsTheFileAndSaysWhy) {
  Playing();
  engine::PlayerPrefs::SetString("chapter_string", "1");
  ASSERT_TRUE(LoadAndSave::Save(2));
  const std::string first = ReadFile(LoadAndSave::SlotPath(2));
  // Changes the header between the two saves, so the backup and the new file can be told apart.
  engine::PlayerPrefs::SetString("chapter_string", "2");
  ASSERT_TRUE(LoadAndSave::Save(2));
  EXPECT_EQ(ReadFile(LoadAndSave::SlotPath(2) + ".bak"), first);
  EXPECT_NE(ReadFile(LoadAndSave::SlotPath(2)), first);
  // No temporary file may be left beside the slot after a save that worked.
  EXPECT_FALSE(fs::exists(LoadAndSave::SlotPath(2) + ".tmp"));

  fs::create_directories(LoadAndSave::SlotPath(3));  // a folder where the file goes
  EXPECT_FALSE(LoadAndSave::Save(3));
  EXPECT_NE(LoadAndSave::LastError().find("保存失败"), std::string::npos) << LoadAndSave::LastError();
  EXPECT_TRUE((log->Count("保存失败") > 0));
  EXPECT_FALSE(LoadAndSave::Save(-1));
}

// SetUp makes the module but no stage, and this test does not call Playing. Neither kind of save
// may then leave anything behind, not even the folder.
TEST_F(OlderSave, SavingWithoutAnOlderStageDoesNothing) {
  EXPECT_FALSE(LoadAndSave::Save(1));
  LoadAndSave::FastSave();
  EXPECT_FALSE(LoadAndSave::HasFastSave());
  EXPECT_FALSE(fs::exists(persistent + "/SAVEDATA"));
}

TEST_F(OlderSave, TheListHoldsTheSlotsZeroToFortyNineThatExistInSlotOrder) {
  Playing();
  // Saved out of order to show that the list sorts by slot. Slot 50 can be written but lies past
  // the end of the list, so three of the four are listed.
  for (int n : {7, 0, 50, 2}) ASSERT_TRUE(LoadAndSave::Save(n)) << n;
  std::vector<int> listed;
  for (const avg::SavedInfo& info : LoadAndSave::GetAllInfo()) listed.push_back(info.solt);
  EXPECT_EQ(listed, (std::vector<int>{0, 2, 7}));
}

TEST_F(OlderSave, TheQuickSaveIsARestoreUntilTheStageHasRunIt) {
  Playing();
  EXPECT_FALSE(LoadAndSave::NeedRecover());
  LoadAndSave::FastSave();
  EXPECT_TRUE(LoadAndSave::HasFastSave());
  EXPECT_TRUE(LoadAndSave::NeedRecover()) << "the quick save alone asks for it";
  // The quick save also puts its time into the store, where the other header values are kept.
  EXPECT_EQ(engine::PlayerPrefs::GetString("time_string"), "2026/12/29   9:05:03");
  LoadAndSave::SetNeedRecover(true);
  EXPECT_TRUE(LoadAndSave::NeedRecover());
  // Declining the restore throws the quick save away, which is why FastLoad has nothing to load
  // two lines on.
  LoadAndSave::SetNeedRecover(false);
  EXPECT_FALSE(LoadAndSave::NeedRecover());
  EXPECT_FALSE(LoadAndSave::FastLoad()) << "gone with the restore choice";

  // AddAction only records the command and does not run it, so the single run counted at the end
  // comes from the restore.
  LoadAndSave::AddAction("w", avg::ActionStr("Probe", "kept"));
  LoadAndSave::FastSave();
  ASSERT_TRUE(LoadAndSave::FastLoad());
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return !LoadAndSave::NeedRecover(); }, 20));
  EXPECT_EQ(Count("kept.Do"), 1);
}

TEST_F(OlderSave, ALineRecordCarriesTheSaveTextOfItsMomentAndJumpingBackRestoresIt) {
  Script("fileA", {"a0", "a1", "a2"});
  host.scripts["AVG/Story/testStory"] = [this] { Queue("wait", true); };
  StartStage();
  avg::AVGStage::CallLuaFile("fileA", 0);
  Frames(3);  // the trace entry goes once a0 ends
  LoadAndSave::AddAction("w", avg::ActionStr("Probe", "kept"));
  // The voice is stored ahead of its line, and the next dialog record takes it up.
  LoadAndSave::SaveDialogVoice("voice/a");
  LoadAndSave::SaveDialogRecord("Zub", "Hello");
  // A reference to the live list, so the entry that the jump adds is seen through it further down.
  auto& records = LoadAndSave::GetDialogRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].ToString(), "Dialogue   name:Zub   content:Hello   voice:voice/a");
  // A copy, compared with a save made at the same moment: the record must hold just what a slot
  // file would.
  const std::string saved = records[0].saveInfo;
  EXPECT_EQ(saved, LoadAndSave::SaveCurrent());

  EXPECT_FALSE(LoadAndSave::LoadDialogRecord(1)) << "the index equal to the count";
  EXPECT_FALSE(LoadAndSave::LoadDialogRecord(-1));
  EXPECT_EQ(reloads, 0);
  // The play goes on by itself, so a1 may have run already. Only a rise over this count shows that
  // the jump played the rest of the file again.
  const int doneBefore = Count("a1.Do") + Count("a2.Do");
  ASSERT_TRUE(LoadAndSave::LoadDialogRecord(0)) << LoadAndSave::LastError();
  // A jump back keeps the list and adds to it, unlike a slot load, which starts an empty one.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].ToString(), "Playback");
  EXPECT_EQ(LoadAndSave::LoadedRecord(), 0);
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return !LoadAndSave::NeedRecover(); }, 20));
  EXPECT_TRUE(testsupport::StepUntil(*rt, [&] { return Count("a2.Do") >= 1; }, 20));
  EXPECT_EQ(Count("kept.Do"), 1);
  EXPECT_GT(Count("a1.Do") + Count("a2.Do"), doneBefore) << "the file's rest plays again";
}

TEST_F(OlderSave, ASlotLoadStartsANewRecordListAndDropsTheQuickSave) {
  Playing();
  LoadAndSave::SaveDialogRecord("", "one");
  // Made before the slot is loaded, since a quick save that survived would ask for a restore of
  // its own over the slot's.
  LoadAndSave::FastSave();
  ASSERT_TRUE(LoadAndSave::Save(1));
  ASSERT_TRUE(LoadAndSave::Load(1));
  EXPECT_TRUE(LoadAndSave::GetDialogRecords().empty());
  EXPECT_FALSE(LoadAndSave::HasFastSave());
  EXPECT_EQ(LoadAndSave::LoadedInfo().solt, 1);
}

TEST(OlderSaveText, RecordsAndHeadersHaveTheirOneTextForm) {
  using T = avg::DialogRecordType;
  struct Case {
    avg::DialogRecord record;
    const char* text;
  };
  // The fields are type, choices, chosen index, name, content, voice and save text. Each type
  // writes only its own fields: the save text "ignored" is left out, and a playback drops its
  // name, content and voice. With no choices the separators before and after them meet, which
  // gives six spaces.
  const Case cases[] = {
      {{T::Selection, {"a", "b", "c"}, 1, "", "", "", ""}, "Selection   :a:b:c   chosen:1"},
      {{T::Selection, {}, 0, "", "", "", ""}, "Selection      chosen:0"},
      {{T::Dialogue, {}, 0, "Zub", "Hi there", "", "ignored"}, "Dialogue   name:Zub   content:Hi there   voice:"},
      {{T::Playback, {}, 0, "n", "c", "v", ""}, "Playback"},
      {{T::Invalid, {}, 0, "", "", "", ""}, "Invalid"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.record.ToString(), c.text);

  avg::SavedInfo info(3);
  EXPECT_EQ(info.ToString(), "solt:3  args: \n");
  info.Add("chapter_string", "1");
  info.Add("player_string", "Zub");
  // Adding a key again replaces its value, so chapter_string appears once, with 2, and stays ahead
  // of player_string.
  info.Add("chapter_string", "2");
  EXPECT_EQ(info.ToString(), "solt:3  args: \n\tchapter_string = 2\n\tplayer_string = Zub\n");
  EXPECT_EQ(info.Get("player_string"), "Zub");
  EXPECT_FALSE(info.Get("time_string"));
}

TEST_F(OlderSave, TheSceneChangeClearsTheKeptKeysAndCommandsButNotTheRecords) {
  Playing();
  engine::PlayerPrefs::SetString("chapter_string", "1");
  engine::PlayerPrefs::SetString("other_string", "stays");
  LoadAndSave::AddAction("w", avg::ActionStr("Probe", "x"));
  // A chosen index without choices before it still makes one record, enough to see that the list
  // survives.
  LoadAndSave::AddChosenRecord(0);
  // Only the kept keys are erased from the store. Other values, such as other_string, belong to
  // the rest of the game and have to stay.
  LoadAndSave::Uninit();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("chapter_string"));
  EXPECT_EQ(engine::PlayerPrefs::GetString("other_string"), "stays");
  EXPECT_TRUE(LoadAndSave::KeptActions().empty());
  EXPECT_EQ(LoadAndSave::GetDialogRecords().size(), 1u);
}

}  // namespace
}  // namespace oldertest
