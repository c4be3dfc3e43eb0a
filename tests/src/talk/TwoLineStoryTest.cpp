// A two-line story run by the story module in the headless main scene: the
// lines wait for taps in normal mode and the skip runs the story to its
// end without any.
#include <gtest/gtest.h>

#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace talktest {
namespace {

class TwoLineStoryTest : public storytest::HelperSceneTest {
 protected:
  avg::TalkSystem* talk = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::UITalk window;

  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    talk = systems->TalkSystem();
    modes = systems->AVGSpeedModeSystem();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(modes, nullptr);
    talk->AttachWindow(&window);
    avg::GameEntry::GameDataManager()->GetgameMenuSetting()->TextSpeed = 30;
    Call(R"(
      Helper.ExecAction('TalkUIControAction', 'control:1')
      Helper.Batch()
      Helper.ShowText('Aya', 'Time: 10, and the tide is out.')
      Helper.Batch()
      Helper.ShowText('Ren', 'Then we walk.')
      Helper.Batch()
      Helper.EndFunction()
    )");
  }
  void TearDown() override {
    if (talk) talk->AttachWindow(nullptr);
    storytest::HelperSceneTest::TearDown();
  }
};

TEST_F(TwoLineStoryTest, NormalModeWaitsForATapToFinishTheTypingAndOneToCompleteEachLine) {
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return talk->TalkIndex() >= 0; }));
  EXPECT_EQ(window.ShownName(), "Aya");
  EXPECT_EQ(window.ShownContent(), "Time: 10, and the tide is out.") << "the colon stays in the line";
  EXPECT_TRUE(window.IsTyping());
  rt->RunFrames(200);
  EXPECT_EQ(window.ShownName(), "Aya") << "the line waits for a tap";
  for (const char* next : {"Ren"}) {
    window.OnTap();  // typing ends at once
    window.OnTap();  // the line completes
    ASSERT_TRUE(RunUntil([&] { return window.ShownName() == next; })) << next;
  }
  window.OnTap();
  window.OnTap();
  ASSERT_TRUE(PlayToTheEnd());
}

TEST_F(TwoLineStoryTest, SpeedForceRunsTheStoryToItsEndWithoutTaps) {
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_TRUE(avg::GameEntry::GameDataManager()->GetReadTextState()) << "the function read to its end";
}

TEST_F(TwoLineStoryTest, SkippingDoesNotWaitForAWindowThatCannotOpen) {
  talk->AttachWindow(nullptr);  // the bare scene has no talk window template
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  ASSERT_TRUE(PlayToTheEnd());
}

}  // namespace
}  // namespace talktest
