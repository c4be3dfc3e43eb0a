// The notice command with the shipped popup: it shows the common text its
// id names, and its batch waits until the player closes the popup.
#include <gtest/gtest.h>

#include <memory>

#include "src/frame/GameEntry.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/commands/SamleAction.h"
#include "tests/src/dialog/DialogFixture.h"

namespace flowtest {
namespace {

// Plays the notice command with its real popup and checks that the batch stays open until a tap
// closes the form. SetUp supplies text row 12, the command names that row by its id, and closing
// the popup reports the end that completes the batch.
class FlowPopupTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    if (HasFatalFailure()) return;
    InitWithTexts({Row(12, "The tide tables are open.")});
  }
};

TEST_F(FlowPopupTest, TheNoticeShowsItsTextAndItsBatchWaitsForTheTapThatClosesIt) {
  avg::AVGModule* module = avg::GameEntry::AVGModule();
  ASSERT_NE(module, nullptr);
  module->CallLuaFunc("none", false);  // a fresh task list
  module->AddAction(std::make_unique<avg::SamleAction>("12"));
  auto* close = static_cast<avg::BatchAction*>(module->AddActionByTrim(std::make_unique<avg::BatchAction>(module)));
  module->StartAction();
  // The form must be up and its state machine paused before the tap is sent.
  ASSERT_TRUE(RunUntil([&] { return SampleShown() && fsm->IsPause(); }));
  rt->RunFrames(1);
  avg::UISample* popup = Form<avg::UISample>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TextContent.Get()->GetText(), "The tide tables are open.");
  // Thirty frames without a tap show that the batch does not complete by time alone.
  rt->RunFrames(30);
  EXPECT_NE(close->GetState(), avg::ActionState::Complete) << "the batch waits for the popup";
  Tap({640, 360});
  EXPECT_FALSE(SampleShown());
  ASSERT_TRUE(RunUntil([&] { return close->GetState() == avg::ActionState::Complete; }, 10));
  EXPECT_EQ(log->Count("ignored the end"), 0);
}

TEST(SamleActionTest, TheWholeTextIsTheId) {
  // The text is read whole as a number, not as a key and value, so "id:12" gives 0 just as an
  // empty text does.
  EXPECT_EQ(avg::SamleAction("12").TextId(), 12);
  EXPECT_EQ(avg::SamleAction("id:12").TextId(), 0);
  EXPECT_EQ(avg::SamleAction("").TextId(), 0);
}

}  // namespace
}  // namespace flowtest
