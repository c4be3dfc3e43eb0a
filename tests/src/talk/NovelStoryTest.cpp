// Novel mode in a story run by the story module: the control command routes
// the script's lines to the page, two lines of one batch share the page and
// one tap counts both; no advance mode moves a novel line on by itself.
#include <gtest/gtest.h>

#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/talk/TextManager.h"
#include "src/story/talk/UINovel.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace talktest {
namespace {

class NovelStoryTest : public storytest::HelperSceneTest {
 protected:
  avg::NovelSystem* novel = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::UINovel page;

  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    novel = systems->NovelSystem();
    modes = systems->AVGSpeedModeSystem();
    ASSERT_NE(novel, nullptr);
    ASSERT_NE(modes, nullptr);
    novel->AttachWindow(&page);
    avg::GameEntry::GameDataManager()->GetgameMenuSetting()->TextSpeed = 30;
    Call(R"(
      Helper.ExecAction('NovelControlAction', 'control:novel_st')
      Helper.Batch()
      Helper.ShowText('Aya', 'Time: 10, and the tide is out.')
      Helper.ShowText('Aya', 'Then we walk.')
      Helper.Batch()
      Helper.ExecAction('NovelControlAction', 'control:novel_end')
      Helper.Batch()
      Helper.EndFunction()
    )");
  }
  void TearDown() override {
    if (novel) novel->AttachWindow(nullptr);
    storytest::HelperSceneTest::TearDown();
  }
};

TEST_F(NovelStoryTest, TwoLinesOfABatchShareThePageAndOneTapCountsBoth) {
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return page.SlotContent(1) == "Then we walk."; }));
  EXPECT_EQ(page.SlotContent(0), "Time: 10, and the tide is out.") << "the colon stays in the line";
  rt->RunFrames(200);
  EXPECT_FALSE(PlayToTheEnd(30)) << "the lines wait for the tap";
  page.OnTweenComplete();  // the last line's typing ends
  page.OnTweenComplete();  // both lines are counted
  ASSERT_TRUE(PlayToTheEnd());
  avg::TextManager* textType = avg::GameEntry::GameSystem()->TextTypeSystem();
  ASSERT_NE(textType, nullptr);
  EXPECT_EQ(textType->GetTextType(), avg::TextType::None) << "novel mode is left";
}

TEST_F(NovelStoryTest, TheSkipModesStillWaitForTheTap) {
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return page.SlotContent(1) == "Then we walk."; }));
  EXPECT_FALSE(PlayToTheEnd(60)) << "a novel line is never skipped on its own";
  page.OnTweenComplete();
  page.OnTweenComplete();
  ASSERT_TRUE(PlayToTheEnd());
}

}  // namespace
}  // namespace talktest
