// The talk system over a two-line story: completion by tap, by the
// automatic wait and when skipping, read skip, the page data of a line
// (names, the player's name, glossary colouring, the centre text) and the
// read state the talk command records.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src/assets/GameSystemDefine.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/story/talk/TextUnits.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

using avg::ENUM_SPEEDMODE;

// At the fixture's text speed of 30 this types for exactly 60 / 30 = 2 s, the figure the timing
// checks below rest on.
const std::string kSixty(60, 'a');

// Follows the two ways to reach the end of typing, by time for the first line and by a tap for the
// second. In both, a further tap completes the line and adds one to the batch count.
TEST_F(TalkTest, NormalTypesForTheTypingTimeThenATapFinishesTheTypingAndTheNextCompletes) {
  auto line0 = Show(0, kSixty);
  EXPECT_TRUE(window.IsTyping());
  EXPECT_NEAR(window.TypingLeft(), 2.0f, 1e-4f) << "60 characters at text speed 30";
  // 1.9 s is 114 frames, which leaves 0.1 s of typing. The wait of up to 0.2 s after it therefore
  // catches the end close to 2 s, with room for rounding.
  Advance(1.9f);
  EXPECT_TRUE(window.IsTyping());
  EXPECT_FALSE(talk->isTextComplete());
  ASSERT_TRUE(TickUntil([&] { return talk->isTextComplete(); }, 0.2f)) << "typing ends at 2 s";
  Advance(1.0f);
  EXPECT_EQ(Counted(), 0) << "normal mode waits for a tap";
  window.OnTap();
  EXPECT_EQ(Counted(), 1);

  auto line1 = Show(1, "Second line.");
  EXPECT_EQ(talk->TalkIndex(), 1);
  window.OnTap();
  EXPECT_FALSE(window.IsTyping()) << "the first tap finishes the typing";
  EXPECT_TRUE(talk->isTextComplete());
  EXPECT_EQ(Counted(), 1);
  window.OnTap();
  EXPECT_EQ(Counted(), 2) << "the second tap completes the line";
  EXPECT_EQ(talk->TalkIndex(), -1);
  EXPECT_FALSE(talk->isTextComplete());
  // No line is active once the index is back at -1, so a stray tap must not count a line twice.
  window.OnTap();
  EXPECT_EQ(Counted(), 2) << "a second completion does nothing";
  batches->BatchEndFunc();
  EXPECT_TRUE(window.ShownContent().empty()) << "the batch end empties the window";
}

// Showing a second line ends the first, even though it was never completed by a tap. Without that
// the count would stay at 1 after both lines, one short of the batch.
TEST_F(TalkTest, ALineReplacedByTheNextOneInItsBatchCountsAsEnded) {
  auto first = Show(0, "First of two.");
  window.OnTap();  // its typing ends; not completed yet
  auto second = Show(1, "Second of two.");
  EXPECT_EQ(Counted(), 1) << "the replaced line ended";
  EXPECT_TRUE(window.IsTyping()) << "the new line types";
  EXPECT_FALSE(talk->isTextComplete());
  window.OnTap();
  window.OnTap();
  EXPECT_EQ(Counted(), 2) << "both lines of the batch counted";
}

// One tick per line is enough: the wait at the force setting of 20 is 0.01 s, shorter than a frame
// of 1/60 s.
TEST_F(TalkTest, SpeedForceRunsTheStoryToItsEndWithoutTaps) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  auto line0 = Show(0, kSixty);
  EXPECT_FALSE(window.IsTyping()) << "skipping shows the whole text at once";
  talk->Update(kFrame);
  EXPECT_EQ(Counted(), 1);
  auto line1 = Show(1, "Second line.");
  talk->Update(kFrame);
  EXPECT_EQ(Counted(), 2);
}

// The count runs on across both passes, one from the first run and one from the skipped repeat, so
// the 2 after the unread line means that it was not completed.
TEST_F(TalkTest, SpeedReadOnASecondRunStopsAtTheFirstLineNotReadBefore) {
  // First run: only line 0 is seen.
  auto first = Show(0, "First line.");
  window.OnTap();
  window.OnTap();
  ASSERT_EQ(data->GetReadTextNum(), 0);

  modes->SetCurSpeedMode(ENUM_SPEEDMODE::SpeedRead);
  auto again = Show(0, "First line.");
  talk->Update(kFrame);
  EXPECT_EQ(Counted(), 2) << "the line read before is skipped";
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::SpeedRead);
  // Index 1 lies beyond the last read index, 0, so skipping ends here. That has to be judged by
  // the read number from before this line, because showing it raises the number to 1 and the line
  // would then look read.
  auto unread = Show(1, "Second line.");
  talk->Update(kFrame);
  EXPECT_EQ(Counted(), 2) << "the unread line stays on screen";
  EXPECT_EQ(modes->CurSpeedMode(), ENUM_SPEEDMODE::Normal);
  EXPECT_EQ(talk->TalkIndex(), 1);
  EXPECT_EQ(data->GetReadTextNum(), 1) << "and is now recorded as read";
}

// Typing 50 characters takes about 1.67 s, so the first second ends before the text does.
TEST_F(TalkTest, AutoCompletesAfterTheWaitOfItsLength) {
  const std::string fifty(50, 'b');
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  auto line = Show(0, fifty);
  Advance(1.0f);
  EXPECT_FALSE(talk->IsAutoCountdownArmed()) << "no countdown while typing";
  window.OnTap();        // the typing ends
  // The arming tick takes nothing off, so the full wait can be checked: (6 - 3) * (50 * 0.012 +
  // 0.1) = 2.1 s. After 2.0 s more, about 0.1 s is left and the line is still open.
  talk->Update(kFrame);  // arms the countdown, nothing subtracted yet
  ASSERT_TRUE(talk->IsAutoCountdownArmed());
  EXPECT_NEAR(talk->AutoCountdownLeft(), (6 - 3) * (50 * 0.012f + 0.1f), 1e-4f);
  Advance(2.0f);
  EXPECT_EQ(Counted(), 0);
  ASSERT_TRUE(TickUntil([&] { return Counted() == 1; }, 0.2f)) << "completes at 2.1 s";
  EXPECT_FALSE(talk->IsAutoCountdownArmed());
}

// The empty text takes typing out of the picture, so the voice is the one thing that can hold the
// countdown back. Five seconds is far more than the 0.3 s wait, which shows that the wait starts
// after the voice and does not run beside it.
TEST_F(TalkTest, AutoWaitsForTheVoiceToEnd) {
  bool voicePlaying = true;
  talk->VoiceWaiting = [&] { return voicePlaying; };
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  auto line = Show(0, "");
  ASSERT_TRUE(talk->isTextComplete()) << "an empty text is shown at once";
  Advance(5.0f);
  EXPECT_FALSE(talk->IsAutoCountdownArmed());
  EXPECT_EQ(Counted(), 0);
  // The callback reads this variable by reference, so the next tick sees the voice as ended and
  // arms the countdown.
  voicePlaying = false;
  talk->Update(kFrame);
  EXPECT_TRUE(talk->IsAutoCountdownArmed());
  EXPECT_NEAR(talk->AutoCountdownLeft(), 0.3f, 1e-4f);
  ASSERT_TRUE(TickUntil([&] { return Counted() == 1; }, 0.5f));
}

// A tap completes the first line with about 1.1 s of its countdown left. That rest must not carry
// over to the second line.
TEST_F(TalkTest, ATapDuringTheAutomaticCountdownDisarmsIt) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  auto line0 = Show(0, std::string(50, 'c'));
  window.OnTap();        // typing done
  talk->Update(kFrame);  // countdown of 2.1 s armed
  Advance(1.0f);
  ASSERT_TRUE(talk->IsAutoCountdownArmed());
  window.OnTap();
  EXPECT_EQ(Counted(), 1);
  EXPECT_FALSE(talk->IsAutoCountdownArmed()) << "the next line gets its own full wait";

  auto line1 = Show(1, std::string(50, 'd'));
  window.OnTap();
  talk->Update(kFrame);
  // 1.5 s is chosen to lie between the two outcomes: a leftover of 1.1 s would have completed the
  // line by now, while its own 2.1 s has not run out.
  Advance(1.5f);
  EXPECT_EQ(Counted(), 1) << "not completed by the rest of the earlier countdown";

  // About 0.6 s is still left on the second line's countdown, so the reset has something to
  // disarm.
  talk->ResetTalkState();
  EXPECT_FALSE(talk->IsAutoCountdownArmed()) << "leaving the story disarms it too";
}

// The three lines build on each other: the first checks the player's name in both text and
// speaker, the second meets a glossary word, and the third needs that word to be known already.
TEST_F(TalkTest, PageDataConvertsThePlayerNameAndColoursAGlossaryWordOnce) {
  data->CreateEmptySaveData();
  data->SetRoleNameBySaveData("Mika");
  auto named = Show(0, "Hello, #Name[1]!", "PLOM #Name[1]");
  EXPECT_EQ(talk->LastPage().Content, "Hello, Mika!");
  EXPECT_EQ(talk->LastPage().SpeakerName, "PLOM Mika");
  window.OnTap();
  window.OnTap();

  // The lookup is asked for the word and its number joined by an underscore, so 3 and "Apple" find
  // "Apple_3", while "Pear_4" has no entry.
  talk->DictionaryLookup = [](std::string_view key) -> std::optional<avg::HighLightTextData> {
    if (key == "Apple_3") return avg::HighLightTextData{7, "Apple"};
    return std::nullopt;
  };
  talk->SetupDictionaryText(3, "Apple");
  talk->SetupDictionaryText(4, "Pear");  // no entry: nothing registered
  EXPECT_TRUE(talk->isHasDictionaryItem());
  auto coloured = Show(1, "Apple, then Apple again.");
  EXPECT_EQ(talk->LastPage().Content,
            "<color=#9367CF>Apple</color>, then <color=#9367CF>Apple</color> again.");
  EXPECT_TRUE(talk->LastPage().isHasDic);
  // The word is coloured in both places, but its id is listed once.
  EXPECT_EQ(talk->DicIds(), (std::vector<std::uint32_t>{7}));
  EXPECT_TRUE(data->IsDictionaryNewItemUnlock(7));
  window.OnTap();
  window.OnTap();
  EXPECT_TRUE(talk->DicIds().empty()) << "the ids go with the completed line";

  // Id 7 was unlocked by the line before, so the setup registers nothing and the next line stays
  // uncoloured.
  talk->SetupDictionaryText(3, "Apple");
  EXPECT_FALSE(talk->isHasDictionaryItem()) << "a word already met is not coloured again";
  auto plain = Show(2, "Apple once more.");
  EXPECT_EQ(talk->LastPage().Content, "Apple once more.");
  EXPECT_FALSE(talk->LastPage().isHasDic);
  EXPECT_EQ(talk->LastPage().SpeakerName, "Aya");
}

// The read number starts at -1, meaning no line read, and moves on as soon as a line is shown,
// before any tap.
TEST_F(TalkTest, EachShownLineIsRecordedAsReadAndWrittenOnce) {
  EXPECT_EQ(data->GetReadTextNum(), -1);
  auto line0 = Show(0, "One.");
  EXPECT_EQ(data->GetReadTextNum(), 0);
  window.OnTap();
  window.OnTap();
  auto line1 = Show(1, "Two.");
  EXPECT_EQ(data->GetReadTextNum(), 1);
  data->AddReadTextState(functionKey, true);
  // Showing an earlier line again must not clear the read mark set for the whole function.
  auto again = Show(0, "One.");
  EXPECT_EQ(data->GetReadTextState(), true) << "a function marked read keeps its mark";
}

// Type 3 falls back to layout 1, and the usual two taps still finish the line.
TEST_F(TalkTest, ALineWithoutAPanelShowsInTheNormalLayoutAndCompletes) {
  auto lucency = Show(0, "Through glass.", "Aya", 3);
  EXPECT_EQ(window.Layout(), 1);
  window.OnTap();
  window.OnTap();
  EXPECT_EQ(Counted(), 1);
  auto before = Show(1, "Pick one.", "Aya", 1);
}

// The line is built from its text because the fixture's Show has no way to set seltext. Its index
// must then be set by hand before Do, as Show does. No skip mode is set here, so the flag alone is
// what suppresses the typing.
TEST_F(TalkTest, ALineBeforeAChoiceIsShownWholeAtOnce) {
  avg::TalkAction line("name:Aya content:Pick one. texttype:1 seltext:1");
  line.Index = 0;
  line.Do();
  EXPECT_TRUE(talk->LastPage().isSelText);
  EXPECT_FALSE(window.IsTyping());
  EXPECT_TRUE(talk->isTextComplete());
}

// Positions refer to a screen of 960 by 544 and are scaled on each axis separately. The page data
// turns the sign of y, so 40 becomes -40 * h / 544.
TEST_F(TalkTest, CentreTextPositionsScaleFromTheReferenceScreen) {
  const float w = static_cast<float>(avg::GameSystemDefine::SCREEN_WIDTH());
  const float h = static_cast<float>(avg::GameSystemDefine::SCREEN_HEIGHT());
  talk->SetTalkPos(12, 40);
  EXPECT_FLOAT_EQ(talk->TalkPosX(), 12 * w / 960);
  EXPECT_FLOAT_EQ(talk->TalkPosY(), 40 * h / 544);
  auto centred = Show(0, "Centre.", "", -1);
  EXPECT_FLOAT_EQ(talk->LastPage().TextPosY, -40 * h / 544) << "y counted upwards on screen";
  EXPECT_EQ(talk->LastPage().SpeakerName, "");
  // On a screen 960 wide this gives 480 - 30 * 20 = -120. The half width is cut to a whole number
  // first, which matters for an odd width.
  talk->CalcTalkPos(30, 9);
  EXPECT_FLOAT_EQ(talk->TalkPosY(), 0);
  EXPECT_FLOAT_EQ(talk->TalkPosX(), static_cast<float>(static_cast<int>(w) / 2) - 30 * (20 * w / 960));
  // Here each of the 10 steps is 18 wide instead of 20 at the reference width, giving 480 - 10 *
  // 18 = 300.
  talk->CalcTalkPos(10, 3);
  EXPECT_FLOAT_EQ(talk->TalkPosY(), 206 * h / 544);
  EXPECT_FLOAT_EQ(talk->TalkPosX(), static_cast<float>(static_cast<int>(w) / 2) - 10 * (20 * w / 960 - 2 * w / 960));
}

// The count is neither bytes nor characters. The two kana take six bytes but count 2, and the
// emoji needs a surrogate pair, so with the "!" it counts 3.
TEST(TalkText, LengthsCountSixteenBitUnits) {
  struct Case {
    const char* text;
    int units;
  } cases[] = {{"", 0}, {"abc", 3}, {"\xE3\x81\x82\xE3\x81\x84", 2}, {"\xF0\x9F\x98\x80!", 3}, {"\xC3\xA9", 1}};
  for (const Case& c : cases) EXPECT_EQ(avg::TextUnitLength(c.text), c.units) << c.text;
}

// Each piece between marks gets a line break after it, the last one included. The empty piece
// between two marks in a row is dropped, and empty text gives no break at all.
TEST(TalkText, ConvertContentSplitsAtLineMarks) {
  EXPECT_EQ(avg::TalkSystem::ConvertContent("one#ntwo#n#nthree"), "one\ntwo\nthree\n");
  EXPECT_EQ(avg::TalkSystem::ConvertContent(""), "");
}

}  // namespace
}  // namespace talktest
