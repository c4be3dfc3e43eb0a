// The sample played to its third line, then a jump back to the first line
// from the back-log: the question asks first, the back-log keeps its entries
// and gains a Review entry, the first line's save flags and stage come back
// and the story resumes at that line and plays on.
#include <algorithm>
#include <string>
#include <vector>

#include "src/state/GameSaveDataCommandManager.h"
#include "tests/src/history/HistoryFixture.h"

namespace historytest {
namespace {

using avg::ENUM_HISTORYDATA_TYPE;

bool HasRole(const std::vector<std::string>& commands) {
  return std::any_of(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("role|"); });
}

TEST_F(HistoryTest, AJumpBackToTheFirstLineRestoresItsFlagsAndStageAndResumesThere) {
  ASSERT_TRUE(PlayToTheThirdLine());
  ASSERT_EQ(History()->Count(), 3);
  const std::vector<std::string> firstStage = Nodes()->GetScriptNode(0)->CommandList;
  EXPECT_FALSE(HasRole(firstStage)) << "nobody stands on the stage at the first line";
  EXPECT_TRUE(HasRole(avg::GameEntry::GameCommandDataMgr()->GetCommandList())) << "Zub and Garv do at the third";
  // A save flag set after the first line.
  Data()->SetSaveDataFlag("probe", 7);
  ASSERT_EQ(Data()->GetSaveDataFlag("probe"), 7);

  ASSERT_TRUE(Open());
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_EQ(Cell(0)->m_TextContent->GetText(), kLine1);
  EXPECT_EQ(Cell(1)->m_TextName->GetText(), "Zub");
  // Zub's line is voiced: its voice button replays it through the sound manager.
  Cell(1)->OnBtnClick();
  EXPECT_TRUE(Shown(Form()->BtnVoice));
  rt->RunFrames(1);
  Form()->BtnVoice->Press();
  rt->RunFrames(2);
  EXPECT_TRUE(FormShown()) << "a replay leaves the back-log open";
  // The narrator's first line has no voice.
  Cell(0)->OnBtnClick();
  EXPECT_FALSE(Shown(Form()->BtnVoice));
  ASSERT_TRUE(Shown(Form()->BtnJump));
  rt->RunFrames(1);  // a button just shown binds its click sound when it starts
  Form()->BtnJump->Press();
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
  EXPECT_EQ(DialogText(), "Jump back to this line?");
  Answer(false);
  rt->RunFrames(3);
  EXPECT_TRUE(FormShown()) << "no keeps the back-log open";
  EXPECT_EQ(History()->Count(), 3);

  Form()->BtnJump->Press();
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
  Answer(true);
  ASSERT_TRUE(WaitForLine(kLine1)) << "the story resumes at the first line";
  EXPECT_FALSE(FormShown()) << "the back-log closed";
  EXPECT_EQ(History()->CurSelectIndex(), -1);
  // The old entries stay, the Review entry follows them, then the line shown again.
  ASSERT_GE(History()->Count(), 5);
  EXPECT_EQ(History()->Entries()[0].ContentText, kLine1);
  EXPECT_EQ(History()->Entries()[2].ContentText, kLine3);
  EXPECT_EQ(History()->Entries()[3].DataType, ENUM_HISTORYDATA_TYPE::Review);
  EXPECT_EQ(History()->Entries()[3].ContentText, "Review");
  EXPECT_EQ(History()->Entries()[4].ContentText, kLine1);
  EXPECT_EQ(Nodes()->GetScriptNode(3)->NodeType, avg::ENUM_SCRIPTNODE_TYPE::Review);
  // The first line's flags and stage.
  EXPECT_NE(Data()->GetSaveDataFlag("probe"), 7) << "the flag set later is gone";
  EXPECT_FALSE(HasRole(avg::GameEntry::GameCommandDataMgr()->GetCommandList())) << "the characters left";

  // And it plays on from there.
  Tap();
  ASSERT_TRUE(WaitForLine(kLine2));
  EXPECT_EQ(Window()->ShownName(), "Zub");
}

}  // namespace
}  // namespace historytest
