// A saved line's talk kinds replayed: the two-line story saved at its
// second line, the talk state then reset as a load resets it, and the
// slot's stage list turned back into commands through the replay plan and
// the story's command factory: the talk type, the window, the text position
// and the centre text come back, and the record holds them again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/frame/GameEntry.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TextManager.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace avg {
namespace {

using Strings = std::vector<std::string>;

class TalkReplayTest : public storytest::HelperSceneTest {
 protected:
  GameDataSystem* data = nullptr;
  TalkSystem* talk = nullptr;
  TextManager* textType = nullptr;
  GameSaveDataCommandManager* record = nullptr;
  UITalk window;
  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    data = GameEntry::GameDataManager();
    talk = GameEntry::GameSystem()->TalkSystem();
    textType = GameEntry::GameSystem()->TextTypeSystem();
    record = GameEntry::GameCommandDataMgr();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(textType, nullptr);
    GameEntry::GameScriptNodeDataMgr()->IsStoryProcess = [] { return true; };
    record->InitData();
    data->CreateEmptySaveData();
    talk->AttachWindow(&window);
  }
  void TearDown() override {
    if (talk) talk->AttachWindow(nullptr);
    storytest::HelperSceneTest::TearDown();
  }
};

TEST_F(TalkReplayTest, TheSavedTalkTypeWindowAndTextPositionComeBack) {
  Call(R"(
    Helper.ExecAction('TalkTypeAction', 'talktype:2')
    Helper.ExecAction('TalkUIControAction', 'control:1')
    Helper.ExecAction('TalkPosAction', 'ax:12 bx:40')
    Helper.ExecAction('TextCenterAction', 'ax:30 bx:60')
    Helper.Batch()
    Helper.ShowText('Aya', 'Time: 10, and the tide is out.')
    Helper.Batch()
    Helper.ShowText('Ren', 'Then we walk.')
    Helper.Batch()
    Helper.EndFunction()
  )");
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Aya"; }));
  window.OnTap();
  window.OnTap();
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Ren"; }));
  const float posX = talk->TalkPosX(), posY = talk->TalkPosY();
  ASSERT_TRUE(data->SaveGameData(7));
  const Strings saved = record->GetCommandList();
  EXPECT_EQ(saved, (Strings{"TalkType|talktype:2", "ControlTextUI|control:1", "TextPos|ax:12 bx:40",
                            "TalkCenter|ax:30 bx:60"}));

  // A load resets the talk state and the record before the replay.
  talk->ChangeTalkType(0);
  talk->SetTalkPos(0, 0);
  textType->SetTextType(TextType::None);
  record->ClearCommand();
  ASSERT_TRUE(data->LoadData("7"));

  const std::vector<SaveCommandReplayStep> steps = PlanSaveCommandReplay(data->GetSaveData()->NodeData->CommandList);
  ASSERT_EQ(steps.size(), 4u);
  std::vector<std::unique_ptr<ActionBase>> commands;
  for (const SaveCommandReplayStep& step : steps) {
    std::unique_ptr<ActionBase> command = module->Actions().Create(step.ClassName, step.Text);
    ASSERT_NE(command, nullptr) << step.ClassName;
    commands.push_back(std::move(command));
  }
  EXPECT_EQ(talk->m_TalkType, 2) << "the talk type is back as soon as its command is made";
  for (auto& command : commands) command->Do();
  EXPECT_EQ(textType->GetTextType(), TextType::Talk) << "the window is open again";
  EXPECT_FLOAT_EQ(talk->TalkPosX(), posX);
  EXPECT_FLOAT_EQ(talk->TalkPosY(), posY);
  EXPECT_EQ(record->GetCommandList(), saved) << "the replay recorded the stage anew";
}

}  // namespace
}  // namespace avg
