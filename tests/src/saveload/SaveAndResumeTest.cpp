// The sample played to its second line, saved into slot 7, then loaded
// from the title's load screen: the story resumes at that line with the
// recorded talk window replayed.
#include <filesystem>
#include <string>

#include "src/story/TalkSystem.h"
#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

using avg::ENUM_PROCESSTYPE;

TEST_F(SaveLoadTest, ASavedLineIsResumedFromTheTitlesLoadScreen) {
  ASSERT_TRUE(PlayToTheSecondLine());
  ASSERT_TRUE(Saves()->CanSave());
  const int talkType = Systems()->TalkSystem()->m_TalkType;

  ASSERT_TRUE(Saves()->SaveSlot(7));
  // The slot file is written off the frame loop.
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(persistent + "/bytefiles/android/7.bytes"); }, 300));
  ASSERT_TRUE(Data()->GetSaveInfo(7));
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
