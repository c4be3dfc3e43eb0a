// The one-tap popup: it shows its text, and a tap anywhere closes it and runs
// its action once; an action that opens it again is shown with its own text.
#include "tests/src/dialog/DialogFixture.h"

namespace dialogtest {
namespace {

class SamplePopupTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitWithTexts({});
  }
  [[nodiscard]] bool WaitForSample() {
    bool shown = RunUntil([&] { return SampleShown() && fsm->IsPause(); });
    rt->RunFrames(1);
    return shown;
  }
  std::string SampleText() const {
    avg::UISample* popup = Form<avg::UISample>();
    engine::Text* text = popup ? popup->TextContent.Get() : nullptr;
    return text ? text->GetText() : "<no text>";
  }
};

TEST_F(SamplePopupTest, ATapAnywhereRunsTheEventOnceThenTheSecondOneAfterAReopen) {
  struct Event {
    int runs = 0;
    bool shownDuring = true;
  };
  Event first, second;
  ui->ShowUIForms<avg::UISample>(avg::UISampleViewModel{"A new picture is open.", [&] {
                                                          ++first.runs;
                                                          first.shownDuring = SampleShown();
                                                        }});
  ASSERT_TRUE(WaitForSample());
  EXPECT_EQ(SampleText(), "A new picture is open.");
  EXPECT_EQ(Form<avg::UISample>()->CurrentUIType().UIForms_Type, avg::UIFormType::PopUp);
  rt->RunFrames(3);
  EXPECT_EQ(first.runs, 0) << "it waits for the tap";

  Tap({640, 360});  // on the panel: the panel lets the tap through to the mask
  EXPECT_EQ(first.runs, 1);
  EXPECT_FALSE(first.shownDuring);
  EXPECT_FALSE(SampleShown());
  Form<avg::UISample>()->OnMaskClick();
  EXPECT_EQ(first.runs, 1) << "the event runs once";

  // An event that opens the popup again with the next text.
  ui->ShowUIForms<avg::UISample>(avg::UISampleViewModel{"One", [&] {
                                                          ++first.runs;
                                                          ui->ShowUIForms<avg::UISample>(avg::UISampleViewModel{
                                                              "Two", [&] { ++second.runs; }});
                                                        }});
  ASSERT_TRUE(WaitForSample());
  Tap({100, 100});
  EXPECT_EQ(first.runs, 2);
  EXPECT_TRUE(SampleShown()) << "the reopened popup stays";
  EXPECT_EQ(SampleText(), "Two");
  rt->RunFrames(1);
  Tap({1200, 700});
  EXPECT_EQ(second.runs, 1);
  EXPECT_FALSE(SampleShown());
}

TEST_F(SamplePopupTest, WithoutAnEventATapOnlyCloses) {
  ui->ShowUIForms<avg::UISample>(avg::UISampleViewModel{"", nullptr});
  ASSERT_TRUE(WaitForSample());
  EXPECT_EQ(SampleText(), "");
  Tap({640, 360});
  EXPECT_FALSE(SampleShown());
  EXPECT_EQ(log->Count("[UISample]"), 0);
}

}  // namespace
}  // namespace dialogtest
