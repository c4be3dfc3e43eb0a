// Save slots: the slot file of a known line byte for byte (the checked-in
// fixture 7.bytes), its summary in the main data, a save refused when there
// is no line to save, and damaged or odd slot files, which are reported
// and never half-adopted.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/frame/GameEntry.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/story/HelperSceneFixture.h"
#include "tests/support/SaveReplayKinds.h"
#include "tests/support/TestSupport.h"

#ifndef AVG_STATE_FIXTURES_DIR
// The fallback is a relative path, so it is found only when the test runs from the folder that
// holds tests; a build that defines the macro itself avoids that.
#define AVG_STATE_FIXTURES_DIR "tests/src/state/fixtures"
#endif

namespace avg {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

// ---- the slot form, written by hand -----------------------------------------

struct SlotBytes {
  Bytes bytes;
  std::vector<std::pair<std::string, std::size_t>> fields;  // each field's first byte
  // These offsets let a test damage one exact spot. They stay 0 until HandWritten fills them in;
  // with its default script name, scriptName is 11 and commandCount is 29.
  std::size_t commandCount = 0, flagCount = 0, scriptName = 0;

  // It notes the current size, so it has to be called before the field is written. "role name"
  // lands at 2, because the file name "3" takes a length byte and one character.
  void Mark(const std::string& name) { fields.emplace_back(name, bytes.size()); }
  // The lowest byte goes first, so 4 becomes 04 00 00 00. The cast to unsigned comes before the
  // shift so that a negative value gives its plain bit pattern.
  void Int(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  }
  // The length goes ahead of the characters in groups of seven bits, lowest first, with the high
  // bit set while more groups follow. A length of 200 is written as C8 01.
  void Text(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes its single length byte 0.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

// The order of the calls is the form itself, written without the game's writer so that a mistake
// shared by the reader and writer would still show. A field added to the saved game must be added
// here at the same place.
SlotBytes HandWritten(const std::string& script = "chapter1", int type = 0) {
  SlotBytes s;
  s.Mark("file name");
  s.Text("3");
  s.Mark("role name");
  s.Text("Mira");
  s.Mark("node type");
  s.Int(type);
  s.Mark("script");
  s.scriptName = s.bytes.size();
  s.Text(script);
  s.Mark("function");
  s.Text("main");
  s.Mark("sequence number");
  s.Int(4);
  s.Mark("command count");
  s.commandCount = s.bytes.size();
  // The count has to equal the number of command strings that follow; otherwise the reader would
  // take the next fields for commands, or commands for fields.
  s.Int(2);
  s.Mark("first command");
  s.Text("TalkType|talktype:1");
  s.Mark("second command");
  s.Text("Talk|name:A content:one | two");
  s.Mark("flag count");
  s.flagCount = s.bytes.size();
  s.Int(1);
  s.Mark("flag name");
  s.Text("met");
  s.Mark("flag value");
  s.Int(1);
  s.Mark("switch value");
  s.Int(6);
  return s;
}

GameSaveData RecordOf(const SlotBytes& s) {
  GameSaveData record;
  GameDataReader r(s.bytes);
  record.Read(r);
  return record;
}

// The hand-written bytes are read into a record and written out again. Equal bytes at the end mean
// that reader and writer both keep to the form, while the checks in between catch two errors that
// would cancel out.
TEST(SaveSlotFormTest, TheWriterWritesTheFormField_by_field) {
  const SlotBytes s = HandWritten();
  GameSaveData record = RecordOf(s);
  EXPECT_EQ(record.FileName, "3");
  EXPECT_EQ(record.RoleName, "Mira");
  EXPECT_EQ(record.FlagSwitchValue, 6);
  ASSERT_TRUE(record.NodeData.has_value());
  EXPECT_EQ(record.NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Talk);
  EXPECT_EQ(record.NodeData->CommandList[1], "Talk|name:A content:one | two");
  GameDataWriter w;
  record.Write(w);
  EXPECT_EQ(Bytes(w.Bytes().begin(), w.Bytes().end()), s.bytes);
}

// The node type is changed alone, and the body is still expected whole: the reader has to consume
// it even for an unknown type, or the switch value after the node would be read from the wrong
// place.
TEST(SaveSlotFormTest, ANodeTypeOtherThanTalkOrChoiceReadsAsAnEmptyNodeWithItsBody) {
  for (int type : {2, 3, 17}) {
    SCOPED_TRACE(type);
    GameSaveData record = RecordOf(HandWritten("chapter1", type));
    ASSERT_TRUE(record.NodeData.has_value());
    EXPECT_EQ(record.NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Empty);
    EXPECT_EQ(record.NodeData->ScriptName, "chapter1");
    EXPECT_EQ(record.NodeData->NodeIndex, 4);
    EXPECT_EQ(record.NodeData->FlagDic.at("met"), 1);
  }
  // Type 1 is the other value that keeps its meaning; type 0, the default of HandWritten, was
  // checked as Talk in the test above.
  EXPECT_EQ(RecordOf(HandWritten("chapter1", 1)).NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Selection);
}

// ---- damaged and odd slot files ------------------------------------------

class SlotFileTest : public ::testing::Test {
 protected:
  std::string root;
  // This manager belongs to the test and is not the one of a running game, so the fixture needs no
  // scene.
  GameSaveDataManager saves;
  void SetUp() override {
    root = testsupport::MakeTempDir("slots");
    ASSERT_FALSE(root.empty());
    GameDataLoadAndCreate::CloseAll();
    // The path is switched before DataPath and SlotPath are used, so that the files land in this
    // test's own folder and not where an earlier test left them.
    engine::Paths::SetPersistentDataPath(root);
    std::filesystem::create_directories(GameDataLoadAndCreate::DataPath());
    // The play gets a name and a flag that no slot file here contains. ExpectPlayUntouched looks
    // for exactly these.
    saves.CreateEmptySaveData("Current");
    saves.SetFlagData("playing", 1);
  }
  void TearDown() override {
    // Closing comes before the path is reset and the folder removed, so nothing is still to be
    // written into a folder that is gone.
    GameDataLoadAndCreate::CloseAll();
    engine::Paths::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Put(const std::string& name, const Bytes& bytes) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked as
    // failed but runs on.
    ASSERT_TRUE(engine::File::WriteBytes(GameSaveDataManager::SlotPath(name), bytes));
  }
  // The play as it was before a load was tried.
  void ExpectPlayUntouched() {
    // The null check has to be fatal, because the last line dereferences the save data. Name, flag
    // and node are checked separately, since a half-adopted load could replace one and leave the
    // others.
    ASSERT_NE(saves.GetSaveData(), nullptr);
    EXPECT_EQ(saves.GetRoleName(), "Current");
    EXPECT_EQ(saves.GetFlagData("playing"), 1);
    EXPECT_EQ(saves.GetSaveData()->NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Empty);
  }
};

TEST_F(SlotFileTest, ABadSlotIsReportedAndNothingOfItIsAdopted) {
  const SlotBytes good = HandWritten();
  struct Case {
    std::string what;
    std::optional<Bytes> file;  // none: no file at all
    std::string logged;         // a part of the error line
  };
  std::vector<Case> cases;
  // Each cut keeps the bytes up to the first byte of one field, so the file ends cleanly between
  // two fields. The first one is cut at 0 and is therefore an empty file.
  for (const auto& [field, at] : good.fields)
    cases.push_back({"cut before the " + field, Bytes(good.bytes.begin(), good.bytes.begin() + at), "damaged at byte"});
  // Three bytes past the start of the field keep the length byte and two characters: the length
  // promises 8 and only "ch" is there.
  cases.push_back({"cut inside the script name", Bytes(good.bytes.begin(), good.bytes.begin() + good.scriptName + 3),
                   "damaged at byte"});
  cases.push_back({"cut before the last byte", Bytes(good.bytes.begin(), good.bytes.end() - 1), "damaged at byte"});
  Bytes hugeCommands = good.bytes;
  // The count is stored lowest byte first, so index 3 is its top byte and 2 becomes 0x7F000002.
  // The value stays positive, so it cannot pass as a count below one.
  hugeCommands[good.commandCount + 3] = 0x7F;
  cases.push_back({"a huge command count", hugeCommands, "cannot fit"});
  Bytes hugeFlags = good.bytes;
  hugeFlags[good.flagCount + 3] = 0x40;
  cases.push_back({"a huge flag count", hugeFlags, "cannot fit"});
  // These bytes are well formed from first to last; the slot is refused for what it says, not for
  // its length.
  cases.push_back({"an empty script name", HandWritten("").bytes, "its script name is empty"});
  Bytes trailing = good.bytes;
  trailing.push_back(0);
  cases.push_back({"a byte after the record", trailing, "follow the end of the saved game"});
  cases.push_back({"an empty file", Bytes{}, "damaged at byte"});
  cases.push_back({"no file while its summary exists", std::nullopt, "its file is missing"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are removed so that no case sees what the one before it left. Removing a file
    // that does not exist is not an error here.
    std::filesystem::remove(GameSaveDataManager::SlotPath("3"));
    std::filesystem::remove(GameSaveDataManager::SlotPath("3") + ".corrupt");
    if (c.file) Put("3", *c.file);
    testsupport::LogCapture log;
    std::string why;
    // The slot is tried twice, first read on its own and then loaded. The reason may therefore be
    // logged more than once, while the line meant for the player must appear once for the pair.
    EXPECT_FALSE(saves.ReadSlot("3", &why).has_value());
    EXPECT_FALSE(saves.LoadData("3"));
    EXPECT_GE(log.Count(c.logged), 1) << why;
    EXPECT_EQ(log.Count("Save slot 3 cannot be loaded"), 1) << "one clear line for the player's load";
    ExpectPlayUntouched();
  }
}

TEST_F(SlotFileTest, ARecordedTextHoldingABarLoadsWholeAndReplaysWhole) {
  Put("3", HandWritten().bytes);
  ASSERT_TRUE(saves.LoadData("3"));
  const GameSaveData* loaded = saves.GetSaveData();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->RoleName, "Mira");
  EXPECT_EQ(loaded->FlagSwitchValue, 6);
  // A flag that is not set reads as -1, so this shows that the old flags are gone and not merged
  // with the loaded ones.
  EXPECT_EQ(saves.GetFlagData("playing"), -1) << "the loaded flags replace the play's";
  // The kinds have to be registered before the plan is made, since the plan turns a recorded name
  // such as Talk into an action such as TalkAction.
  testsupport::RegisterSaveReplayKinds();
  const std::vector<SaveCommandReplayStep> steps = PlanSaveCommandReplay(loaded->NodeData->CommandList);
  ASSERT_EQ(steps.size(), 2u);
  // Only the first bar separates the name from the parameters. The second one, inside "one | two",
  // belongs to the text and must come through unchanged.
  EXPECT_EQ(steps[1], (SaveCommandReplayStep{"TalkAction", "name:A content:one | two"}));
}

TEST_F(SlotFileTest, ADamagedSlotFallsBackToItsPreviousCopy) {
  SlotBytes older = HandWritten("older");
  // Ten bytes hold the file name (2), the role name (5) and three of the four bytes of the node
  // type, so the slot ends in the middle of a number.
  Put("3", Bytes(older.bytes.begin(), older.bytes.begin() + 10));
  ASSERT_TRUE(engine::File::WriteBytes(engine::DurableWriter::BackupPathOf(GameSaveDataManager::SlotPath("3")),
                                       older.bytes));
  testsupport::LogCapture log;
  ASSERT_TRUE(saves.LoadData("3"));
  EXPECT_EQ(saves.GetSaveData()->NodeData->ScriptName, "older");
  // One report is expected for the damaged slot, and none for the backup that was read in its
  // place.
  EXPECT_EQ(log.Count("damaged at byte"), 1);
}

TEST_F(SlotFileTest, SavingWritesTheSlotThroughTheDurableWriterAndReadsBack) {
  // The name mark stands twice in the text, so replacing only its first occurrence would show in
  // the summary below.
  GameScriptTextNode node(TalkLineSaveData{"Ren", "Hi #Name[1], and #Name[1]", "", 8},
                          ScriptNodeSnapshot{"chapter1", "main", {"TalkType|talktype:1"}, {{"switch", 5}, {"a", 1}}});
  std::optional<GameSaveShowData> summary = saves.SaveData("12", node, 5);
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->FileName, "12");
  EXPECT_EQ(summary->ChapterName, "chapter1");
  EXPECT_EQ(summary->ShowText, "Hi Current, and Current");
  EXPECT_EQ(saves.GetSaveData()->FileName, "12") << "the play takes the slot's name";
  EXPECT_EQ(saves.GetSaveData()->NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Empty) << "and keeps its own node";
  // Saving does not promise that the file is on the disk yet; the flush has to finish before the
  // slot is read back.
  ASSERT_TRUE(GameDataLoadAndCreate::FlushAll());
  std::optional<GameSaveData> back = saves.ReadSlot("12");
  ASSERT_TRUE(back.has_value());
  // The snapshot held 5 under "switch". In the file that flag is set to 0, and the 5 passed to
  // SaveData is found in FlagSwitchValue.
  EXPECT_EQ(back->NodeData->FlagDic.at("switch"), 0) << "the switch value travels on its own";
  EXPECT_EQ(back->FlagSwitchValue, 5);
  EXPECT_EQ(back->RoleName, "Current");

  testsupport::LogCapture log;
  // A default snapshot has no script name, so a save made from it would have no place to resume.
  GameScriptTextNode nowhere(TalkLineSaveData{"Ren", "x", "", 1}, ScriptNodeSnapshot{});
  EXPECT_FALSE(saves.SaveData("13", nowhere, 0).has_value());
  EXPECT_EQ(log.Count("Save slot 13 is not written"), 1);
  // No empty save data was created in this manager. The node is the one that was saved above, so
  // only the missing play can be the cause of the refusal.
  GameSaveDataManager noPlay;
  EXPECT_FALSE(noPlay.SaveData("14", node, 0).has_value());
  // Flushing first gives a write that was queued in spite of the refusal the chance to appear
  // before the files are looked for.
  ASSERT_TRUE(GameDataLoadAndCreate::FlushAll());
  EXPECT_FALSE(engine::File::Exists(GameSaveDataManager::SlotPath("13")));
  EXPECT_FALSE(engine::File::Exists(GameSaveDataManager::SlotPath("14")));
}

// ---- saving the two-line story's second line -------------------------------

Bytes ReadFixture(const std::string& name) {
  std::optional<Bytes> bytes = engine::File::ReadBytes(std::string(AVG_STATE_FIXTURES_DIR) + "/" + name);
  // A fixture that cannot be read becomes an empty buffer, so the caller has to check for
  // emptiness to tell this from a real difference.
  return bytes.value_or(Bytes{});
}

// The base class brings up the running scene; this one puts it into a story with a known play and
// attaches a talk window, so that saving goes through the game's own managers.
class SaveGameTest : public storytest::HelperSceneTest {
 protected:
  GameDataSystem* data = nullptr;
  GameScriptNodeDataManager* nodes = nullptr;
  UITalk window;
  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // code below would run on a scene that is not there.
    if (HasFatalFailure()) return;
    data = GameEntry::GameDataManager();
    nodes = GameEntry::GameScriptNodeDataMgr();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(nodes, nullptr);
    // The story process, as a new game enters it.
    nodes->IsStoryProcess = [] { return true; };
    GameEntry::GameCommandDataMgr()->InitData();
    data->CreateEmptySaveData();
    data->SetRoleNameBySaveData("Mira");
    data->SetSaveDataFlag("met", 1);
    // The value 3 is there to be seen changing: the saved node must hold 0 under this flag.
    data->SetSaveDataFlag("switch", 3);
    GameEntry::GameSystem()->TalkSystem()->AttachWindow(&window);
  }
  void TearDown() override {
    // The talk system holds a pointer to the window member, so it is detached while both still
    // exist. The null checks cover a SetUp that stopped early.
    if (GameEntry::GameSystem() && GameEntry::GameSystem()->TalkSystem())
      GameEntry::GameSystem()->TalkSystem()->AttachWindow(nullptr);
    storytest::HelperSceneTest::TearDown();
  }
  // The path is put together by hand instead of asking the game for it, so a change of the folder
  // or file name makes the tests fail.
  std::string SlotPath(int index) const { return persistent + "/bytefiles/android/" + std::to_string(index) + ".bytes"; }
  void PlayToTheSecondLine() {
    // The three stage actions come before the lines because each leaves a command in the record,
    // and the slot is expected to list them in this order. The second line carries a name mark for
    // the summary to resolve.
    Call(R"(
      Helper.ExecAction('TalkTypeAction', 'talktype:1')
      Helper.ExecAction('TalkUIControAction', 'control:1')
      Helper.ExecAction('TalkPosAction', 'ax:12 bx:40')
      Helper.Batch()
      Helper.ShowText('Aya', 'Time: 10, and the tide is out.')
      Helper.Batch()
      Helper.ShowText('Ren', 'Then we walk, #Name[1].')
      Helper.Batch()
      Helper.EndFunction()
    )");
    module->StartAction();
    ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Aya"; }));
    window.OnTap();
    window.OnTap();
    ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Ren"; }));
  }
};

TEST_F(SaveGameTest, SlotSevenOfTheSecondLineIsTheFixtureByteForByte) {
  PlayToTheSecondLine();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(data->CanSaveGameData());
  ASSERT_TRUE(data->SaveGameData(7));
  EXPECT_FALSE(data->GetSaveInfo(7).has_value()) << "the summary waits for the file";
  // SaveGameData returning true means only that the save was accepted. The summary appears after
  // this call, so that it does not point to a file that was not written.
  data->SettleSaves();  // the slot file on the disk, then its summary and the main data
  ASSERT_TRUE(GameDataLoadAndCreate::FlushAll());
  const std::optional<Bytes> written = engine::File::ReadBytes(SlotPath(7));
  ASSERT_TRUE(written.has_value());
  const Bytes fixture = ReadFixture("7.bytes");
  EXPECT_FALSE(fixture.empty()) << "the checked-in fixture";
  EXPECT_EQ(*written, fixture);
  // The bytes are kept only on a mismatch, so that they can be compared with the fixture after the
  // temporary scene folder is gone.
  if (*written != fixture) {
    const std::string aside = ::testing::TempDir() + "/7.written.bytes";
    engine::File::WriteBytes(aside, *written);
    ADD_FAILURE() << "what was written is kept at " << aside;
  }

  std::optional<GameSaveShowData> summary = data->GetSaveInfo(7);
  ASSERT_TRUE(summary.has_value());
  EXPECT_EQ(summary->Index, 7);
  EXPECT_EQ(summary->FileName, "7");
  EXPECT_EQ(summary->ChapterName, "t");
  EXPECT_EQ(summary->ShowText, "Then we walk, Mira.");
  // Month and day have no leading zero and the minutes always have two digits: 3 is accepted as a
  // month and 03 is not, 8:05 is accepted as a time and 8:5 is not.
  EXPECT_TRUE(std::regex_match(summary->Date, std::regex(R"(\d{4}/[1-9]\d?/[1-9]\d? \d{1,2}:\d\d)"))) << summary->Date;
  // The main data was written with it.
  const std::optional<Bytes> main = engine::File::ReadBytes(persistent + "/bytefiles/android/maindata.bytes");
  ASSERT_TRUE(main.has_value());
  GameMainData stored;
  GameDataReader r(*main);
  // The summary is read from the file's bytes and not from the running game, whose memory would
  // show it even if it had never been written.
  stored.Read(r);
  ASSERT_TRUE(stored.SaveDataNameList[7].has_value());
  EXPECT_EQ(stored.SaveDataNameList[7]->ShowText, "Then we walk, Mira.");

  // The slot reads back as the line: its position, stage and flags.
  std::optional<GameSaveData> back = data->ReadSaveData("7");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->NodeData->ScriptName, "t");
  EXPECT_EQ(back->NodeData->FuncName, "f");
  EXPECT_EQ(back->NodeData->CommandList,
            (Strings{"TalkType|talktype:1", "ControlTextUI|control:1", "TextPos|ax:12 bx:40"}));
  EXPECT_EQ(back->NodeData->FlagDic.at("met"), 1);
  EXPECT_EQ(back->NodeData->FlagDic.at("switch"), 0);
  EXPECT_EQ(back->RoleName, "Mira");
}

TEST_F(SaveGameTest, WithNoLineShownTheSaveIsRefusedAndNothingIsWritten) {
  EXPECT_FALSE(data->CanSaveGameData());
  EXPECT_FALSE(data->SaveGameData(4));
  nodes->AddSelNode({"a", "b"}, 3, 0);
  EXPECT_FALSE(data->CanSaveGameData()) << "a choice alone carries no line";
  EXPECT_FALSE(data->SaveGameData(4));
  // Both ends are tried just outside the range, 100 above and -1 below; the index is refused
  // before it can be used as a place in the list.
  EXPECT_FALSE(data->SaveGameData(100)) << "outside the slots";
  EXPECT_FALSE(data->SaveGameData(-1));
  // The two attempts on slot 4 each log this reason. The count is a lower bound because the
  // refused indexes may log it as well.
  EXPECT_GE(log->Count("no line has been shown yet"), 2);
  ASSERT_TRUE(GameDataLoadAndCreate::FlushAll());
  EXPECT_FALSE(engine::File::Exists(SlotPath(4)));
  EXPECT_FALSE(data->GetSaveInfo(4).has_value());
}

TEST_F(SaveGameTest, ALoadedSlotBecomesThePlayAndAFailedOneLeavesItAlone) {
  PlayToTheSecondLine();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(data->SaveGameData(7));
  // The flag is changed after the save, so 9 stands for the running play and 1 for the slot, and
  // each check below tells which one is active.
  data->SetSaveDataFlag("met", 9);
  EXPECT_FALSE(data->LoadData("8")) << "no such slot";
  EXPECT_EQ(data->GetSaveDataFlag("met"), 9) << "the play is untouched";
  // The slot is loaded without SettleSaves in between, so a load must see a save that was accepted
  // just before it.
  ASSERT_TRUE(data->LoadData("7"));
  EXPECT_EQ(data->GetSaveDataFlag("met"), 1);
  EXPECT_EQ(data->GetSaveData()->FileName, "7");
  EXPECT_EQ(data->GetRoleNameBySaveData(), "Mira");
}

TEST_F(SaveGameTest, AChoiceAfterTheLineSavesTheLineItFollowed) {
  PlayToTheSecondLine();
  if (HasFatalFailure()) return;
  const int lineIndex = nodes->GetScriptNode(nodes->GetScriptNodeCount() - 1)->NodeIndex;
  // The choice takes the next sequence number and becomes the last node, so a save that simply
  // took the last node would store lineIndex + 1 and the wrong type.
  nodes->AddSelNode({"left", "right"}, lineIndex + 1, 1);
  ASSERT_TRUE(data->CanSaveGameData());
  ASSERT_TRUE(data->SaveGameData(8));
  data->SettleSaves();
  std::optional<GameSaveData> back = data->ReadSaveData("8");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->NodeData->NodeType, ENUM_SCRIPTNODE_TYPE::Talk);
  EXPECT_EQ(back->NodeData->NodeIndex, lineIndex);
  EXPECT_EQ(data->GetSaveInfo(8)->ShowText, "Then we walk, Mira.");
}

TEST_F(SaveGameTest, TheDefaultProtagonistNameIsMarkedInTheSaveFlags) {
  // The default name comes from a function, which the test replaces so that the result does not
  // depend on the game's data.
  data->protagonistDefaultName = [] { return std::string("Kai"); };
  struct Case {
    const char* name;
    int defName;
  } cases[] = {{"Kai", 1}, {"Mira", 0}, {"", 0}};
  // The flag is written on every change of name, not only when it matches: after "Kai" sets it to
  // 1, "Mira" has to bring it back to 0. An empty name is not taken for the default.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->SetRoleNameBySaveData(c.name);
    EXPECT_EQ(data->GetSaveDataFlag("def_name"), c.defName);
    EXPECT_EQ(data->GetRoleNameBySaveData(), c.name);
    EXPECT_EQ(data->GetMainDataPlayerName(), c.name);
  }
}

}  // namespace
}  // namespace avg
