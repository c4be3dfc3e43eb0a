// The choice command, the choice menu and the choice form on their own: the
// answers shown and placed by their count, seen answers marked, the answer
// tap (seen key, pending jump, selection node at the batch end, one count
// for a double tap), the advance mode held while the answers are up, bad
// choices, and the mask's quick-menu press.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/story/talk/TalkAction.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/choice/ChoiceFixture.h"
#include "tests/support/ScopedHook.h"

namespace choicetest {
namespace {

// With no batch end in this test, each case runs only the choice command and reads the form
// straight after it. The answer buttons are checked by slot, so a button left visible from a
// longer choice would show up in a shorter one.
TEST_F(ChoiceTest, AnswersSitAtTheAnchorsOfTheirCountAndOneStaysWhereTheTemplatePutsIt) {
  struct Case {
    Texts answers;
    int shown;
  };
  const Case cases[] = {
      {{"Cross"}, 1},
      {{"Cross", "Wait"}, 2},
      {{"Cross", "Wait", "Ask"}, 3},
      {{"Cross", "Wait", "Ask", "Row"}, 4},
      {{"Cross", "Wait", "Ask", "Row", "Swim"}, 4},  // a fifth is never offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.size());
    std::string funcs = "funcs = {";
    // Each answer gets its own function name, because an answer without one is not offered and the
    // shown count would drop for the wrong reason.
    for (std::size_t i = 0; i < c.answers.size(); ++i) funcs += "'branch.f" + std::to_string(i) + "',";
    auto choice = Choice(0, c.answers, funcs + "}");
    EXPECT_EQ(choice->GetState(), avg::ActionState::Complete) << "the task list moves on at once";
    ASSERT_EQ(form.ShownCount(), c.shown);
    // The loop covers all four buttons, not just the shown ones, so the hidden ones are checked
    // too; text and position are read only for visible buttons.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(form.IsAnswerShown(i), i < c.shown) << i;
      if (i >= c.shown) continue;
      EXPECT_EQ(form.AnswerText(i), c.answers[static_cast<std::size_t>(i)]);
      // A single answer has no anchor set, so the first button keeps the place BuildForm gave it,
      // -500 - 1 = -501. Otherwise the anchor decides: the second of three answers sits at 200 -
      // 80 - 30 = 90.
      const float y = c.shown == 1 ? -501.0f : AnchorY(c.shown, i);
      EXPECT_FLOAT_EQ(form.AnswerPosition(i).y, y) << i;
    }
    // Closes this choice before the next case, since no answer or batch end does it here.
    menus->ResetMenuSetSystem();
  }
  // The log runs across the whole loop, so a count of one means that only the five-answer case
  // warned and the four-answer case did not.
  EXPECT_EQ(log->Count("only the first 4 are offered"), 1);
}

// The empty middle answer has a function but is still dropped. The two left keep their own
// buttons, 0 and 2, yet take the two-answer anchors in order: 180 for the first and 100 for the
// second.
TEST_F(ChoiceTest, AnAnswerLeftOutLeavesNoGapInThePlacement) {
  auto choice = Choice(0, {"Cross", "", "Wait"}, "funcs = {'branch.a', 'branch.b', 'branch.c'}");
  ASSERT_EQ(form.ShownCount(), 2);
  EXPECT_TRUE(form.IsAnswerShown(0));
  EXPECT_FALSE(form.IsAnswerShown(1));
  EXPECT_TRUE(form.IsAnswerShown(2));
  EXPECT_FLOAT_EQ(form.AnswerPosition(0).y, AnchorY(2, 0));
  EXPECT_FLOAT_EQ(form.AnswerPosition(2).y, AnchorY(2, 1));
}

// The question and its choice in one batch, as the task list runs them.
class AnsweredChoiceTest : public ChoiceTest {
 protected:
  // Held as members so that both actions outlive Ask and are still there when the test taps an
  // answer and ends the batch.
  std::unique_ptr<avg::TalkAction> question;
  std::unique_ptr<avg::SelectFunctionAction> choice;

  // The question takes the index just before the choice's, so the default gives 2 and 3. The
  // choice's index ends up in the seen key and in the selection node.
  void Ask(const std::string& settings, int index = 3) {
    question = std::make_unique<avg::TalkAction>("name:Garv content:Well? texttype:1 seltext:1");
    question->Index = index - 1;
    question->Do();
    choice = Choice(index, {"Cross tonight", "Wait for dawn"}, settings);
  }
};

TEST_F(AnsweredChoiceTest, ATapOnAnswerZeroRecordsTheKeySetsTheJumpAndAddsANodeAtTheBatchEnd) {
  global->JumpScriptName = "stale";  // left by an earlier jump
  Ask("funcs = {'branch.cross', 'branch.wait'}");
  EXPECT_TRUE(window.ShownContent() == "Well?");
  EXPECT_TRUE(talk->isTextComplete()) << "the question is shown whole";
  EXPECT_TRUE(menus->IsFormOpen());
  // Taken once the question and the choice have both run, so the difference below counts only what
  // the taps add.
  const int before = Counted();

  form.OnMenu1Click();
  form.OnMenu1Click();  // a second tap before the batch ends counts for nothing
  EXPECT_EQ(Counted() - before, 2) << "the choice and its question reported once each";
  // The last two numbers of the key are the choice's index and the answer's zero-based place:
  // index 3, answer 0.
  EXPECT_EQ(Keys(), (Texts{"Story1_Func1_3_0"}));
  EXPECT_EQ(global->JumpFuncName, "branch.cross");
  EXPECT_EQ(global->JumpScriptName, "") << "an answer in this script clears a stale script name";
  EXPECT_TRUE(menus->IsClickLocked());
  EXPECT_EQ(SelNodes(), 0) << "the node waits for the batch end";

  // The batch end does three things the tap left open: it closes the form, releases the click lock
  // and adds the selection node.
  batches->BatchEndFunc();
  EXPECT_FALSE(menus->IsFormOpen());
  EXPECT_FALSE(menus->IsClickLocked());
  ASSERT_EQ(SelNodes(), 1);
  const avg::SelectionSaveData* made = nodes->Nodes().back().SelectionData();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->SelectionTextArr, (Texts{"Cross tonight", "Wait for dawn"}));
  EXPECT_EQ(made->Index, 3);
  EXPECT_EQ(made->SelIndex, 0);
}

TEST_F(AnsweredChoiceTest, AnAnswerInAnotherScriptSetsTheScriptTooAndAMissingScriptMeansThisOne) {
  struct Case {
    const char* files;
    int answer;
    const char* func;
    const char* script;
  };
  const Case cases[] = {
      {"files = {'ferry', 'ferry'}", 0, "branch.shore", "ferry"},
      {"files = {'ferry', ''}", 1, "branch.back", ""},
      {"files = {'ferry'}", 1, "branch.back", ""},  // shorter than the answers
      {"", 0, "branch.shore", ""},                  // no "files" at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    // Set anew in each round, so an empty script name afterwards proves that the answer cleared it
    // rather than that it was empty all along.
    global->JumpScriptName = "stale";
    // With no files text the table ends in a comma, which Lua accepts.
    Ask(std::string("funcs = {'branch.shore', 'branch.back'}, ") + c.files);
    form.OnAnswer(c.answer);
    EXPECT_EQ(global->JumpFuncName, c.func);
    EXPECT_EQ(global->JumpScriptName, c.script);
    batches->BatchEndFunc();
  }
}

TEST_F(AnsweredChoiceTest, ASecondPlayMarksTheAnswerChosenBeforeAndAddsNoSecondKey) {
  Ask("funcs = {'branch.cross', 'branch.wait'}");
  EXPECT_EQ(form.AnswerColor(0), avg::UIMenuSet::kNewColor);
  EXPECT_EQ(form.AnswerColor(1), avg::UIMenuSet::kNewColor);
  form.OnAnswer(1);
  batches->BatchEndFunc();

  Ask("funcs = {'branch.cross', 'branch.wait'}");
  // The page flags count from one while the answers count from zero, so answer 1 is Menu2.
  EXPECT_TRUE(menus->LastPage().IsMenu2Selected);
  EXPECT_FALSE(menus->LastPage().IsMenu1Selected);
  EXPECT_EQ(form.AnswerColor(0), avg::UIMenuSet::kNewColor);
  EXPECT_EQ(form.AnswerColor(1), (engine::Color{0.4f, 0.8f, 1.0f, 1.0f}));
  form.OnAnswer(1);
  batches->BatchEndFunc();
  // Both plays use index 3 and answer 1, so they make the same key and it is stored once. Nodes
  // are not merged: each finished play adds its own, hence two.
  EXPECT_EQ(Keys(), (Texts{"Story1_Func1_3_1"}));
  EXPECT_EQ(SelNodes(), 2);
}

// A load or a return to the title tears the story down while a choice is
// up: the next story's choice is not blocked by it.
TEST_F(AnsweredChoiceTest, AChoiceAbandonedByATeardownDoesNotBlockTheNextOne) {
  Ask("funcs = {'branch.cross', 'branch.wait'}");
  form.OnAnswer(0);  // answered, but the batch never ends: the story is torn down
  // These two resets take the place of BatchEndFunc, so the first answer's node is dropped and the
  // click lock has to be released by the menu reset instead.
  batches->ResetBatch();
  menus->ResetMenuSetSystem();
  EXPECT_FALSE(menus->IsClickLocked());
  Ask("funcs = {'branch.cross', 'branch.wait'}");
  const int before = Counted();
  form.OnAnswer(1);
  EXPECT_EQ(Counted() - before, 2);
  EXPECT_EQ(global->JumpFuncName, "branch.wait");
  batches->BatchEndFunc();
  EXPECT_EQ(SelNodes(), 1) << "only the choice whose batch ended has its node";
}

// Index -1 stands for a choice without a place in the script. No seen key is stored for it, but
// the node is still added and carries the -1.
TEST_F(AnsweredChoiceTest, AChoiceWithoutAnIndexRecordsNoKeyButStillItsNode) {
  Ask("funcs = {'branch.cross', 'branch.wait'}", -1);
  form.OnAnswer(0);
  batches->BatchEndFunc();
  EXPECT_TRUE(Keys().empty());
  ASSERT_EQ(SelNodes(), 1);
  EXPECT_EQ(nodes->Nodes().back().SelectionData()->Index, -1);
}

TEST_F(AnsweredChoiceTest, TheModeIsHeldWhileTheAnswersAreUpAndComesBackAsTheSettingsSay) {
  struct Case {
    avg::ENUM_SPEEDMODE before;
    bool pauseStops;  // the setting that stops this mode after a choice
    avg::ENUM_SPEEDMODE after;
  };
  using M = avg::ENUM_SPEEDMODE;
  // Each row gives the mode before the choice, whether the pause settings are on, and the mode
  // after the batch end. Auto returns as Auto with them off and as Normal with them on.
  const Case cases[] = {
      {M::Normal, false, M::Normal},  {M::Auto, false, M::Auto},
      {M::Auto, true, M::Normal},     {M::SpeedForce, false, M::SpeedForce},
      {M::SpeedForce, true, M::Normal}, {M::SpeedRead, false, M::SpeedRead},
  };
  for (const Case& c : cases) {
    // The last digit of the trace is the pause setting and the digits before it are the mode, so
    // two rows with the same mode can be told apart.
    SCOPED_TRACE(static_cast<int>(c.before) * 10 + c.pauseStops);
    settings->isPauseByAutoMode = c.pauseStops;
    settings->isPauseByForceMode = c.pauseStops;
    settings->isPauseByReadMode = c.pauseStops;
    // The mode must be set before Ask, because the choice puts it aside when the answers come up
    // and the batch end brings it back.
    modes->SetCurSpeedMode(c.before);
    Ask("funcs = {'branch.cross', 'branch.wait'}");
    EXPECT_EQ(modes->CurSpeedMode(), M::Normal);
    EXPECT_TRUE(modes->IsPause());
    modes->ChangeAutoMode();  // refused while the answers are up
    EXPECT_EQ(modes->CurSpeedMode(), M::Normal);
    Advance(1.0f);
    EXPECT_TRUE(menus->IsFormOpen()) << "nothing advances by itself";
    form.OnAnswer(0);
    EXPECT_EQ(modes->CurSpeedMode(), M::Normal) << "until the batch ends";
    batches->BatchEndFunc();
    EXPECT_EQ(modes->CurSpeedMode(), c.after);
    EXPECT_FALSE(modes->IsPause());
    modes->ChangeNormalMode();
  }
}

// Bad choices are logged and end at once, so their batch and the story go
// on: no answer, no "funcs", or fewer functions than answers.
TEST_F(ChoiceTest, BadChoicesOfferOnlyAnswersWithAFunctionAndEndAtOnceWithNone) {
  struct Case {
    const char* what;
    Texts answers;
    const char* settings;
    // How many answers remain once those without a function are dropped: three answers with one
    // function leave 1.
    int offered;
    const char* logged;  // "" for nothing
  };
  const Case cases[] = {
      {"no answers", {}, "funcs = {'branch.a'}", 0, "offers no answer"},
      {"no funcs", {"Cross", "Wait"}, "", 0, "offers no answer"},
      {"funcs not a list of names", {"Cross"}, "funcs = 'branch.a'", 0, "offers no answer"},
      {"fewer funcs than answers", {"Cross", "Wait", "Ask"}, "funcs = {'branch.a'}", 1,
       "answer 1 (\"Wait\") has no story function"},
      {"an empty function", {"Cross", "Wait"}, "funcs = {'', 'branch.b'}", 1,
       "answer 0 (\"Cross\") has no story function"},
      {"a files entry naming no script", {"Cross", "Wait"}, "funcs = {'branch.a', 'branch.b'}, files = {''}", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that a message from an earlier one cannot satisfy the check below.
    log->lines.clear();
    // Auto makes the hold visible: a choice that offers nothing must leave it running.
    modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
    // Taken before the choice runs, unlike in the tests above, because a choice with nothing to
    // offer reports its end while it is being started.
    const int before = Counted();
    auto choice = Choice(5, c.answers, c.settings);
    EXPECT_EQ(choice->GetState(), avg::ActionState::Complete);
    EXPECT_EQ(menus->IsFormOpen(), c.offered > 0);
    EXPECT_EQ(static_cast<int>(menus->MenuEvents().size()), c.offered);
    if (c.offered == 0) {
      EXPECT_EQ(Counted() - before, 1) << "ended at once";
      EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Auto) << "the mode is not held";
    } else {
      EXPECT_EQ(form.ShownCount(), c.offered);
      EXPECT_EQ(Counted(), before) << "waits for an answer";
    }
    if (*c.logged) EXPECT_GE(log->Count(c.logged), 1) << c.logged;
    if (c.offered > 0) {
      // The tap must land on an answer that was offered. With funcs {'', 'branch.b'} only Menu2 is
      // registered, so answer 1 is tapped; in the other offering cases Menu1 comes first and
      // answer 0 is used.
      const int first = menus->MenuEvents().begin()->first == "Menu1" ? 0 : 1;
      form.OnAnswer(first);
      EXPECT_FALSE(global->JumpFuncName.empty());
      EXPECT_EQ(global->JumpScriptName, "");
      batches->BatchEndFunc();
    }
    modes->ChangeNormalMode();
  }
}

TEST_F(ChoiceTest, ALongPressOnTheMaskOpensTheQuickMenuOnTheSidePressedAndAShortOneShowsTheAnswersAgain) {
  std::vector<bool> opened;  // left?
  testsupport::ScopedHook opener(avg::UITalk::QuickMenuOpener, [&](bool left) { opened.push_back(left); });
  auto choice = Choice(0, {"Cross", "Wait"}, "funcs = {'branch.a', 'branch.b'}");
  // The two positions lie on either side of the dividing line: 639 counts as left, 640 already as
  // right.
  for (float x : {639.0f, 640.0f}) {
    form.OnMaskButtonPointerDown(x);
    form.TickPress(0.3f);
    // After 0.3 s the current press must not have opened anything, so the list is empty in the
    // first round and holds one entry in the second. The next tick brings the press to 0.6 s, past
    // the half second.
    EXPECT_TRUE(opened.size() < (x < 640 ? 1u : 2u)) << "not before half a second";
    form.TickPress(0.3f);
    form.OnMaskButtonPointerUp();
  }
  EXPECT_EQ(opened, (std::vector<bool>{true, false}));

  // Hiding the quick menu's way leaves the answers and the menu button invisible, and the 0.1 s
  // press that follows has to bring both back.
  form.OnQuickMenuHideHandle();
  EXPECT_TRUE(form.IsGroupHidden());
  EXPECT_FALSE(form.BtnMenuButton.Get()->Owner().ActiveSelf());
  form.OnMaskButtonPointerDown(100);
  form.TickPress(0.1f);
  form.OnMaskButtonPointerUp();
  EXPECT_FALSE(form.IsGroupHidden()) << "a short press brings the answers back";
  EXPECT_TRUE(form.BtnMenuButton.Get()->Owner().ActiveSelf());
  // Still the two entries of the long presses, so the short press opened no quick menu.
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
}  // namespace choicetest
