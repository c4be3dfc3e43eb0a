// Novel mode and the monologue form: lines fill the three slots of a page,
// a fourth waits for the next page, one tap counts every waiting line, a
// line before any page still gets one, and a line keeps its text through
// its argument text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/story/talk/NovelAction.h"
#include "src/story/talk/NovelControlAction.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/talk/NovelViewModel.h"
#include "src/story/talk/TextManager.h"
#include "src/story/talk/UIMonologue.h"
#include "src/story/talk/UINovel.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

// Each text goes in through FromContent, and a second action is then built from the resulting args
// alone. Colons, backslashes, outer blanks and an empty text must all come back unchanged.
TEST(NovelLineText, TheTextSurvivesItsArgumentText) {
  for (const char* content : {"Time: 10 o'clock", "a content:inside the line", "back\\slash\\: and colon", "",
                              "ends with a colon:", "  blanks kept  "}) {
    std::unique_ptr<avg::NovelAction> line = avg::NovelAction::FromContent(content);
    EXPECT_EQ(line->m_Content, content);
    avg::NovelAction read(line->args);
    EXPECT_EQ(read.m_Content, content) << line->args;
    EXPECT_EQ(read.sd["content"], content) << line->args;
    EXPECT_EQ(read.dirtyType, avg::SaveCond::TillRemove);
  }
}

// Only the first colon separates the key from the value; the later one stays in the text although
// it has no escape. The args are kept exactly as given.
TEST(NovelLineText, TheOlderUnescapedFormReadsAsBefore) {
  avg::NovelAction line("content:Time: 10 and more");
  EXPECT_EQ(line.m_Content, "Time: 10 and more");
  EXPECT_EQ(line.args, "content:Time: 10 and more");

  // The constructor itself reports the missing key, so the capture has to start before the action
  // is made.
  testsupport::LogCapture log;
  avg::NovelAction missing("text:no content key");
  EXPECT_EQ(missing.m_Content, "");
  EXPECT_EQ(log.Count("a novel line needs a content"), 1);
}

// Attaches a bare page, with no template, to the novel system and measures progress by how many
// batch members have been counted since base.
class NovelTest : public TalkTest {
 protected:
  avg::NovelSystem* novel = nullptr;
  avg::TextManager* textType = nullptr;
  avg::UINovel page;
  int base = 0;  // the members counted before the lines under test

  void SetUp() override {
    TalkTest::SetUp();
    if (HasFatalFailure()) return;
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    novel = systems->NovelSystem();
    textType = systems->TextTypeSystem();
    ASSERT_NE(novel, nullptr);
    ASSERT_NE(textType, nullptr);
    novel->AttachWindow(&page);
  }
  void TearDown() override {
    // SetUp may have stopped before novel was set, hence the check. The page is detached before
    // the base class takes the rest down.
    if (novel) novel->AttachWindow(nullptr);
    TalkTest::TearDown();
  }

  // A control command as the script makes it and the task list runs it;
  // it counts itself at once.
  void Control(const std::string& value) {
    avg::NovelControlAction command("control:" + value);
    command.Do();
    EXPECT_EQ(command.GetState(), avg::ActionState::Complete);
    // The command has just counted itself, so base is taken again here and Waiting starts from 0
    // for the lines that follow.
    base = Counted();
  }
  // Runs a line as the task list would. The action is complete at once, but its batch member is
  // counted only by a later tap. Callers hold the result until their scope ends, so the line is
  // still alive when that tap comes.
  std::unique_ptr<avg::NovelAction> Line(const std::string& content) {
    std::unique_ptr<avg::NovelAction> line = avg::NovelAction::FromContent(content);
    line->Do();
    EXPECT_EQ(line->GetState(), avg::ActionState::Complete) << "the batch goes on while the line waits";
    return line;
  }
  // Drives the typing in whole frames, rounded to the nearest count. Without it no time passes,
  // and a slot stops typing only through a tap.
  void Tick(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) novel->Update(kFrame);
  }
  // The number of members counted since base was taken, not the number still waiting: 0 while four
  // lines wait, and 4 once a tap has counted them.
  int Waiting() const { return Counted() - base; }
};

TEST_F(NovelTest, ThreeLinesFillTheSlotsAndTheFourthWaitsForTheNextPage) {
  Control("novel_st");
  auto a = Line("Top line");
  auto b = Line("Middle line");
  auto c = Line("Bottom line");
  auto d = Line("A fourth line");
  EXPECT_EQ(page.SlotContent(0), "Top line");
  EXPECT_EQ(page.SlotContent(1), "Middle line");
  EXPECT_EQ(page.SlotContent(2), "Bottom line");
  EXPECT_TRUE(page.IsTyping(2)) << "the last shown line types";
  EXPECT_EQ(Waiting(), 0) << "novel lines wait for the tap";

  page.OnTweenComplete();
  EXPECT_FALSE(page.IsLastTyping()) << "the first tap finishes the typing";
  EXPECT_EQ(Waiting(), 0);
  page.OnTweenComplete();
  EXPECT_EQ(Waiting(), 4) << "one tap counts every waiting line, the unshown fourth too";
  page.OnTweenComplete();
  EXPECT_EQ(Waiting(), 4) << "a later tap counts nothing twice";

  // The new page empties the slots, and Control also resets the base, so the four lines counted
  // above no longer show in Waiting.
  Control("novel_next_page");
  for (int slot = 0; slot < avg::UINovel::kSlots; ++slot) EXPECT_EQ(page.SlotContent(slot), "") << slot;
  page.OnTweenComplete();
  EXPECT_EQ(Waiting(), 0) << "a tap on a page with no line does nothing";
  auto e = Line("Next page");
  EXPECT_EQ(page.SlotContent(0), "Next page") << "the next line goes to the top slot";
}

TEST_F(NovelTest, TwoLinesTypeSideBySideAndATapFinishesOnlyTheLast) {
  Control("novel_st");
  auto a = Line("The first line is a good deal longer than the second");
  auto b = Line("Second");
  EXPECT_TRUE(page.IsTyping(0));
  EXPECT_TRUE(page.IsTyping(1));
  // No time has passed, so both slots are still typing. The tap reaches only slot 1, the last to
  // start, and slot 0 carries on. The second tap then counts both lines without finishing slot 0.
  page.OnTweenComplete();
  EXPECT_TRUE(page.IsTyping(0)) << "the page holds only the last typing";
  EXPECT_FALSE(page.IsTyping(1));
  page.OnTweenComplete();
  EXPECT_EQ(Waiting(), 2) << "both lines count, the first still typing";
}

TEST_F(NovelTest, TypingEndsAtTheTextSpeedInEveryMode) {
  for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::Auto,
                                   avg::ENUM_SPEEDMODE::SpeedForce, avg::ENUM_SPEEDMODE::SpeedRead}) {
    modes->SetCurSpeedMode(mode);
    // A new page for each mode puts the line in slot 0 again and resets the count, so one mode's
    // result does not leak into the next.
    Control("novel_next_page");
    auto line = Line("Thirty characters typed in 1s.");  // 30 units at text speed 30
    // After 0.5 s about 15 of the 30 units are typed. The further 0.6 s makes 1.1 s, just past the
    // full second the line needs.
    Tick(0.5f);
    EXPECT_TRUE(page.IsTyping(0)) << static_cast<int>(mode);
    Tick(0.6f);
    EXPECT_FALSE(page.IsTyping(0)) << static_cast<int>(mode);
    EXPECT_EQ(Waiting(), 0) << "no mode advances a novel line by itself: " << static_cast<int>(mode);
    page.OnTweenComplete();
    EXPECT_EQ(Waiting(), 1) << static_cast<int>(mode);
  }
}

TEST_F(NovelTest, ALineBeforeAnyPageStartsOneWithAWarning) {
  // An index of -1 means that no page has been started yet.
  EXPECT_EQ(novel->TextIndex(), -1);
  testsupport::LogCapture log;
  // No control command runs in this test, so the base is taken by hand.
  base = Counted();
  auto line = Line("Too early");
  EXPECT_EQ(log.Count("before any \"novel_st\""), 1);
  EXPECT_EQ(page.SlotContent(0), "Too early");
  // Two taps are needed as usual: the first ends the typing and the second counts the line.
  page.OnTweenComplete();
  page.OnTweenComplete();
  EXPECT_EQ(Waiting(), 1) << "the line is counted, so its batch does not hang";
}

TEST_F(NovelTest, ThePlayerNameShowsOnThePage) {
  data->CreateEmptySaveData();
  // The name has to be in the save data before the line runs, because the line puts it in place of
  // the #Name[1] mark when it is shown.
  data->SetRoleNameBySaveData("Mika");
  Control("novel_st");
  auto line = Line("Good night, #Name[1].");
  EXPECT_EQ(page.SlotContent(0), "Good night, Mika.");
}

// The text type changes as soon as a command is constructed, while the page itself starts only
// with Do. Script lines made after the command but before it runs therefore already see the right
// type.
TEST_F(NovelTest, TheControlCommandSwitchesTheTextTypeAsTheScriptMakesIt) {
  avg::NovelControlAction start("control:novel_st");
  EXPECT_EQ(textType->GetTextType(), avg::TextType::Novel) << "before it runs";
  start.Do();
  EXPECT_EQ(novel->TextIndex(), 0);
  auto line = Line("Shown");
  avg::NovelControlAction end("control:novel_end");
  EXPECT_EQ(textType->GetTextType(), avg::TextType::None);
  // The constructor has already left novel mode, so the type is set back by hand. Otherwise the
  // check after Do would pass even if Do changed nothing.
  textType->SetTextType(avg::TextType::Novel);
  end.Do();
  EXPECT_EQ(textType->GetTextType(), avg::TextType::None) << "again when it runs";

  testsupport::LogCapture log;
  // The first text lacks the control key and the second has a value that is not known. Each logs
  // its own message once, and both still complete and count themselves, so a bad script line
  // cannot stall its batch.
  for (const char* text : {"other:1", "control:novel_sideways"}) {
    const int before = Counted();
    avg::NovelControlAction odd(text);
    odd.Do();
    EXPECT_EQ(odd.GetState(), avg::ActionState::Complete) << text;
    EXPECT_EQ(Counted(), before + 1) << "it never holds its batch: " << text;
  }
  EXPECT_EQ(log.Count("needs a \"control\""), 1);
  EXPECT_EQ(log.Count("unknown control"), 1);
}

// Display leaves the text complete, so the first tap calls the handler. That tap also clears the
// complete state, so the second only restores it and the third calls the handler again: the count
// goes 1, 1, 2.
TEST(Monologue, ShowsItsTextWholeAndCompletesOnTheTap) {
  avg::UIMonologue form;
  int completed = 0;
  form.SetCompleteHandler([&] { ++completed; });
  form.data = avg::MonologueViewModel{"I remember the rain."};
  form.Display();
  EXPECT_EQ(form.ShownText(), "I remember the rain.");
  EXPECT_TRUE(form.IsPlayComplete());
  form.OnMaskClick();
  EXPECT_EQ(completed, 1);
  form.OnMaskClick();
  EXPECT_EQ(completed, 1) << "the next tap only finishes a text not yet complete";
  form.OnMaskClick();
  EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace talktest
