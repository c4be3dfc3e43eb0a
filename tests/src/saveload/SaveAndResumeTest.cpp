// The sample played to its second line, saved into slot 7, then loaded
// from the title's load screen: the story resumes at that line with the
// recorded talk window replayed.
#include <filesystem>
#include <string>

#include "src/story/talk/TalkSystem.h"
#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

using avg::ENUM_PROCESSTYPE;

TEST_F(SaveLoadTest, ASavedLineIsResumedFromTheTitlesLoadScreen) {
  ASSERT_TRUE(PlayToTheSecondLine());
  ASSERT_TRUE(Saves()->CanSave());
  const int talkType = Systems()->TalkSystem()->m_TalkType;

  ASSERT_TRUE(Saves()->SaveSlot(7));
  // The slot file is written off the frame loop; its summary follows it.
  ASSERT_TRUE(RunUntil([&] { return Data()->GetSaveInfo(7).has_value(); }, 300));
  EXPECT_TRUE(std::filesystem::exists(persistent + "/bytefiles/android/7.bytes"));
  EXPECT_EQ(Data()->GetSaveInfo(7)->ShowText, kLine2);

  avg::IProcessTransfer::Current()->DungeonTransferToHome();
  ASSERT_TRUE(RunUntil([&] { return Process()->CurrentProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld); }));
  ASSERT_TRUE(RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->IsPause(); }, 300));
  ASSERT_TRUE(Open(1));
  EXPECT_EQ(List()->TotalCount(), 1);
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_EQ(Cell(0)->GetDataIndex(), 7);
  EXPECT_TRUE(CellText(0).starts_with("Save8  ")) << "slot index 7 is numbered 8";
  rt->RunFrames(1);  // the cell's sound companion hooks its button when it starts
  Cell(0)->m_BtnClick->Press();
  ASSERT_TRUE(WaitForLine(kLine2)) << "the story resumes at the saved line";
  EXPECT_EQ(Window()->ShownName(), "Zub");
  EXPECT_EQ(Systems()->TalkSystem()->m_TalkType, talkType) << "the talk type is replayed";
  EXPECT_EQ(Form(), nullptr) << "the load screen went";
  Tap();
  ASSERT_TRUE(RunUntil([&] { return Window()->ShownName() == "Garv"; }, 600))
      << "and plays on from there; shown: " << Window()->ShownName() << ": " << Window()->ShownContent();
}

}  // namespace
}  // namespace saveloadtest

namespace saveloadtest {
namespace {

// From a running story: an empty cell saves at once and shows the save as
// soon as its file is on the disk; a filled one asks, cancel keeps the old
// save, yes replaces it.
TEST_F(SaveLoadTest, TheSaveScreenSavesAnEmptySlotAtOnceAndAsksBeforeOverwriting) {
  const std::string saved = std::string("Save2      ");
  ASSERT_TRUE(PlayToTheSecondLine());
  ASSERT_TRUE(Open(0));
  EXPECT_EQ(Form()->GetFormShowMode(), avg::UIFormShowMode::Normal) << "in a story the talk window stays under it";
  ASSERT_NE(Cell(1), nullptr);
  EXPECT_TRUE(Cell(1)->m_BtnClick->Interactable());
  Cell(1)->OnBtnClick();
  EXPECT_FALSE(DialogShown());
  ASSERT_TRUE(RunUntil([&] { return Data()->GetSaveInfo(1).has_value(); }, 300));
  EXPECT_EQ(Data()->GetSaveInfo(1)->ShowText, kLine2);
  EXPECT_TRUE(CellText(1).starts_with(saved)) << CellText(1);
  EXPECT_TRUE(CellText(1).ends_with(std::string(kLine2) + "\n")) << "the clicked cell shows the save";

  // On to the next line, then over the same slot.
  ui->CloseUIForm<avg::UISaveLoad>();
  Tap();
  const char* kLine3 = "The tables are paper, Zub. The water has never read them.";
  ASSERT_TRUE(WaitForLine(kLine3));
  ASSERT_TRUE(Open(0));
  struct Case {
    const char* what;
    bool answer;
    const char* line;
  };
  for (const Case& c : {Case{"cancel keeps the old save", false, kLine2}, Case{"yes replaces it", true, kLine3}}) {
    SCOPED_TRACE(c.what);
    Cell(1)->OnBtnClick();
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }));
    Answer(c.answer);
    Data()->SettleSaves();
    rt->RunFrames(1);
    EXPECT_EQ(Data()->GetSaveInfo(1)->ShowText, c.line);
    EXPECT_TRUE(CellText(1).ends_with(std::string(c.line) + "\n")) << CellText(1);
  }
}

}  // namespace
}  // namespace saveloadtest
