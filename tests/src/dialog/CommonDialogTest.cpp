// The common texts and the confirm dialog: texts by id with their line
// breaks, the conversion, one answer per question (yes, no, back key), a
// newer question replacing a pending one, a handler that asks again, an
// answer still pending after a close-all, and taps beside the dialog.
#include "tests/src/dialog/DialogFixture.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/Format.h"

namespace dialogtest {
namespace {

using avg::ENUM_COMMON_TEXTTYPE;
using T = ENUM_COMMON_TEXTTYPE;

// Each test starts from the loaded scene with only these four text rows, so a type without a row
// here has no text, whatever the packed table holds.
class CommonDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The row ids are the numeric values of the text types asked for below: 1 is
    // SettingInitialize, 2 NameInputSameName, 7 GameReturnMainConfirm and 25 ReturnTip. The base
    // SetUp has to run first: it loads the scene without the data phase, which InitWithTexts then
    // runs after filling the table.
    InitWithTexts({Row(1, "Reset?"), Row(7, "Return to the title?|Unsaved progress is lost."),
                   Row(2, "Keep {0}?"), Row(25, "Quit|the|game?")});
  }
};

TEST_F(CommonDialogTest, TextsByIdWithLineBreaksAndNothingForAMissingId) {
  struct Case {
    T type;
    std::string text;
  } cases[] = {
      {T::SettingInitialize, "Reset?"},
      {T::GameReturnMainConfirm, "Return to the title?\nUnsaved progress is lost."},
      {T::ReturnTip, "Quit\nthe\ngame?"},
      {T::LoadViewNoData, ""},
      {T::LoginFailed, ""},
      {static_cast<T>(999), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(Texts()->GetCommonText(c.type), c.text);
  }
  // The table already holds row 1 at this point, yet a system whose Init has not run finds
  // nothing. Lookups therefore answer from what Init collected, not from the table itself.
  avg::GameCommonTextSystem fresh;
  EXPECT_EQ(fresh.GetCommonText(T::SettingInitialize), "") << "before Init";

  // Init reads the table afresh: a row gone is a text gone.
  avg::GameEntry::DBManager()->CommonTextDB.DeleteData(1);
  Texts()->Init();
  EXPECT_EQ(Texts()->GetCommonText(T::SettingInitialize), "");
  EXPECT_EQ(Texts()->GetCommonText(T::ReturnTip), "Quit\nthe\ngame?");
}

TEST_F(CommonDialogTest, TheDialogShowsTheTextThroughTheConversion) {
  std::vector<std::string> seen;
  // Notes the text exactly as it is handed over, then puts the data in for {0}. The any_cast
  // throws for data that is not a std::string, so a case that converts has to pass one.
  auto convert = [&](const std::string& text, const std::any& data) {
    seen.push_back(text);
    return engine::Format(text, std::any_cast<std::string>(data));
  };
  struct Case {
    const char* what;
    T type;
    bool withConvert;
    std::string shown;
    std::vector<std::string> seen;
  } cases[] = {
      {"plain", T::GameReturnMainConfirm, false, "Return to the title?\nUnsaved progress is lost.", {}},
      {"converted, the data's marks become breaks too", T::NameInputSameName, true, "Keep Mi\nra?", {"Keep {0}?"}},
      {"the conversion sees the breaks already made", T::ReturnTip, true, "Quit\nthe\ngame?", {"Quit\nthe\ngame?"}},
      {"no row: empty, the conversion is not asked", T::LoadViewNoData, true, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    // In the second case "Keep {0}?" with "Mi|ra" becomes "Keep Mi|ra?" and then "Keep Mi\nra?",
    // so marks are also replaced after the conversion. No case answers the dialog, so from the
    // second case on the question goes to a dialog that is still open.
    Texts()->ShowCommonUI(c.type, std::string("Mi|ra"), c.withConvert ? avg::OnConvertCommonText(convert) : nullptr);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), c.shown);
    EXPECT_EQ(seen, c.seen);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // model fails the assertion below.
    const auto* model = std::any_cast<avg::UICommonViewModel>(&Form<avg::UICommon>()->data);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Content, c.shown);
    EXPECT_EQ(Form<avg::UICommon>()->CurrentUIType().UIForms_Type, avg::UIFormType::PopUp);
  }
  EXPECT_EQ(log->Count("[UICommon]"), 0) << "the template has every part";
}

TEST_F(CommonDialogTest, YesNoAndTheBackKeyAnswerOnceWithTheDataAfterTheDialogClosed) {
  // The back key must count as a "no", not as a third outcome.
  struct Case {
    const char* what;
    std::function<void()> answer;
    bool result;
  };
  const std::vector<Case> cases = {
      {"yes", [&] { Tap(kYes); }, true},
      {"no", [&] { Tap(kNo); }, false},
      {"back key", [&] { BackKey(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Noting keeps a reference to this vector, so the question has to be answered before the pass
    // ends and the vector is gone.
    std::vector<Answer> answers;
    Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, Noting(answers), std::string(c.what));
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(ui->GetCurUIFormNamesBySta(), "uicommon");
    c.answer();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, c.result);
    EXPECT_EQ(answers[0].data, c.what);
    EXPECT_FALSE(answers[0].dialogShown) << "closed before the handler runs";
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(ui->GetCurUIFormNamesBySta(), "");
    // Calls the confirm entry directly, as a late second press would. The first answer has already
    // used up the handler, so the count stays at one.
    Texts()->OnCommonUIConfirmCallback(true);
    EXPECT_EQ(answers.size(), 1u) << "one answer per question";
  }
  // With nothing pending the back key only closes the dialog.
  Texts()->ShowCommonUI(T::SettingInitialize);
  ASSERT_TRUE(WaitForDialog());
  BackKey();
  EXPECT_FALSE(DialogShown());
}

TEST_F(CommonDialogTest, ASecondQuestionReplacesThePendingOne) {
  std::vector<Answer> first, second;
  Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, Noting(first), std::string("first"));
  // Asked before any frame has run, so the first question is replaced before its dialog could be
  // answered.
  Texts()->ShowCommonUI(T::ReturnTip, {}, nullptr, Noting(second), std::string("second"));
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), "Quit\nthe\ngame?");
  Tap(kYes);
  // The replaced handler is dropped without a call; it does not receive a "no" either.
  EXPECT_TRUE(first.empty());
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].data, "second");
  // Asked again while shown: the same dialog shows the newer text.
  Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, Noting(first), std::string("third"));
  ASSERT_TRUE(WaitForDialog());
  Texts()->ShowCommonUI(T::GameReturnMainConfirm, {}, nullptr, Noting(second), std::string("fourth"));
  // No frame runs between the question and this check: an open dialog takes the new text within
  // the call.
  EXPECT_EQ(DialogText(), "Return to the title?\nUnsaved progress is lost.");
  Tap(kNo);
  EXPECT_TRUE(first.empty());
  // The vector served the second and the fourth question, hence two entries; "third" was replaced
  // and left none in the other one.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1].data, "fourth");
  EXPECT_FALSE(second[1].result);
}

TEST_F(CommonDialogTest, AHandlerThatAsksAgainGetsItsSecondAnswer) {
  std::vector<Answer> again;
  int firstCalls = 0;
  Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, [&](bool, const std::any&) {
    ++firstCalls;
    // This question is set while the first answer is still being delivered. It survives only if
    // the old handler is let go before it is called; clearing it afterwards would wipe the new
    // one.
    Texts()->ShowCommonUI(T::ReturnTip, {}, nullptr, Noting(again), std::string("again"));
  });
  ASSERT_TRUE(WaitForDialog());
  Tap(kYes);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_TRUE(DialogShown()) << "the second question is on screen";
  EXPECT_EQ(DialogText(), "Quit\nthe\ngame?");
  // The reopened dialog needs a frame before its buttons listen, the same frame WaitForDialog
  // adds.
  rt->RunFrames(1);
  Tap(kNo);
  EXPECT_EQ(firstCalls, 1);
  ASSERT_EQ(again.size(), 1u) << "the second question's answer arrives";
  EXPECT_FALSE(again[0].result);
  EXPECT_EQ(again[0].data, "again");
}

TEST_F(CommonDialogTest, CloseAllLeavesTheAnswerPendingForTheNextAnswer) {
  std::vector<Answer> answers;
  Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, Noting(answers), std::string("kept"));
  ASSERT_TRUE(WaitForDialog());
  // Closing is not answering: the handler gets neither yes nor no, even after two more frames.
  ui->CloseAllUIForms();
  EXPECT_FALSE(DialogShown());
  rt->RunFrames(2);
  EXPECT_TRUE(answers.empty());
  // The dialog opened some other way answers the question still pending.
  ui->ShowUIForms<avg::UICommon>(avg::UICommonViewModel{"Other"});
  ASSERT_TRUE(WaitForDialog());
  EXPECT_EQ(DialogText(), "Other");
  Tap(kYes);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].result);
  EXPECT_EQ(answers[0].data, "kept");
}

TEST_F(CommonDialogTest, TapsBesideTheDialogAreSwallowed) {
  // A full-screen button on the page layer, behind the dialog.
  engine::GameObject* under = engine::GameObject::Create("Under", fsm->Layer(static_cast<int>(avg::UIFormType::Normal)));
  under->SetSizeDelta({1280, 720});
  under->AddComponent<engine::Image>();
  int underClicks = 0;
  under->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++underClicks; });
  rt->RunFrames(1);
  // A control tap: it proves that the button can be hit at this point, so the zero counts below
  // are due to the dialog.
  Tap(kBeside);
  ASSERT_EQ(underClicks, 1) << "the page takes taps";
  underClicks = 0;

  std::vector<Answer> answers;
  Texts()->ShowCommonUI(T::SettingInitialize, {}, nullptr, Noting(answers));
  ASSERT_TRUE(WaitForDialog());
  // Two points lie near the lower corners and the third is the screen's centre, on the dialog but
  // 90 pixels above its buttons. None may reach the page or count as an answer.
  for (engine::Vec2 at : {kBeside, engine::Vec2{1200, 40}, engine::Vec2{640, 360}}) {
    Tap(at);
    EXPECT_EQ(underClicks, 0) << at.x << "," << at.y;
  }
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(DialogShown());

  Tap(kYes);
  ASSERT_EQ(answers.size(), 1u);
  // The same point as in the control tap; the closed dialog must leave nothing behind that still
  // catches taps.
  Tap(kBeside);
  EXPECT_EQ(underClicks, 1) << "without the dialog the tap reaches the page";
}

}  // namespace
}  // namespace dialogtest
