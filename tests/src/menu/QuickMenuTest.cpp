// The quick menu: the press timer, the long press on the talk window (0.49 s
// is a tap, 0.5 s opens; x 639 opens on the left, 640 on the right), each
// button's effect on the advance mode, hide and the first tap, the mask.
#include <string>
#include <vector>

#include "src/state/GameMenuSetting.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/mask/ENUM_MASK_STATE.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/mask/UIButtonMask.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "tests/src/menu/MenuFixture.h"

namespace menutest {
namespace {

using avg::ENUM_SPEEDMODE;

// The timer alone: frame times in, one call of the handler out.
TEST(QuickMenuPressTimer, CallsItsHandlerOnceAtHalfASecondAndKeepsTiming) {
  // One press: `step` is the length of each frame in seconds and `steps` the number of frames, so
  // the press lasts their product. `opens` says whether the handler should have run by then.
  struct Case {
    const char* what;
    float step;
    int steps;
    bool opens;
  };
  // The rows pin the limit from both sides. Fifty floats of 0.01 add up to slightly less than 0.5
  // and must still count, so the comparison needs a small tolerance, yet 0.49 must stay below it.
  // At 30 frames a second, 14 frames make about 0.467 s and 15 make 0.5 s.
  const Case cases[] = {
      {"0.49 s in one frame", 0.49f, 1, false},
      {"0.5 s in one frame", 0.5f, 1, true},
      {"49 frames of 0.01 s", 0.01f, 49, false},
      {"50 frames of 0.01 s (sums to 0.4999998)", 0.01f, 50, true},
      {"14 frames at 30 per second", 1.0f / 30, 14, false},
      {"15 frames at 30 per second", 1.0f / 30, 15, true},
      {"30 frames at 60 per second", 1.0f / 60, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    avg::GameQuickMenuSystem timer;
    std::vector<float> calls;
    // The x given at the press comes back as the handler's argument; that is how the opener learns
    // the side, long after the pointer went down.
    timer.StartTime(639, [&calls](float x) { calls.push_back(x); }, nullptr);
    for (int i = 0; i < c.steps; ++i) timer.Update(c.step);
    EXPECT_EQ(calls.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(calls[0], 639);
    }
    // The release is judged from the accumulated time by the same limit as the handler. If the two
    // disagreed near 0.5 s, one press could both open the menu and count as a tap, or do neither.
    EXPECT_EQ(avg::GameQuickMenuSystem::IsLongPress(timer.PressTime()), c.opens)
        << "the caller reads the time at the release";
    // For the short rows this carries the press past the limit, 0.49 + 0.5 = 0.99, so the handler
    // may now run for the first time. For the others it must not run again, hence at most one call
    // in both cases.
    timer.Update(0.5f);
    EXPECT_LE(calls.size(), 1u) << "once per press";
    EXPECT_GE(timer.PressTime(), 0.5f) << "timing goes on until the release";
    // Stopping clears the press flag and the time together, so the full second passed to `Update`
    // afterwards adds nothing.
    timer.StopTime();
    EXPECT_FALSE(timer.IsPress());
    EXPECT_EQ(timer.PressTime(), 0);
    timer.Update(1.0f);
    EXPECT_EQ(timer.PressTime(), 0) << "no press, no time";
  }
  // A new press replaces the handler of the previous one.
  avg::GameQuickMenuSystem timer;
  int first = 0, second = 0;
  timer.StartTime(10, [&first](float) { ++first; }, nullptr);
  timer.Update(0.2f);
  timer.StartTime(900, [&second](float) { ++second; }, nullptr);
  // If the 0.2 s of the first press were kept, the total would be 0.69 s and a handler would run
  // here. Starting over leaves 0.49 s, and the next 0.01 s reaches the limit for the second
  // handler alone.
  timer.Update(0.49f);
  EXPECT_EQ(first + second, 0) << "the new press starts from zero";
  timer.Update(0.01f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The talk window's own press: the time a press lasts and where it was.
TEST_F(MenuTest, ALongPressOnTheTalkWindowOpensTheQuickMenuOnThePressSide) {
  ASSERT_TRUE(PlayToTheFirstLine());
  avg::UITalk* window = Window();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    float x;
    float seconds;
    bool opens;
    bool left;
  };
  // The tap comes last because it moves the story on to the second line, while each round starts
  // by requiring the first line. The long presses leave the line alone, so they can share one
  // playthrough.
  const Case cases[] = {
      {"0.5 s at x 100", 100, 0.5f, true, true},
      {"0.5 s at x 639", 639, 0.5f, true, true},
      {"0.5 s at x 640", 640, 0.5f, true, false},
      {"0.5 s at x 1200", 1200, 0.5f, true, false},
      {"0.49 s is a tap", 640, 0.49f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Showing(kLine1));
    // The window's handlers are called directly in the order of a real click: down, time passing,
    // up, then click. The click arrives even after a long press, so the window has to remember
    // that the press was long and ignore it.
    window->OnMaskButtonPointerDown(c.x);
    window->Tick(c.seconds);
    window->OnMaskButtonPointerUp();
    window->OnClickAreaClick();
    rt->RunFrames(1);
    if (!c.opens) {
      EXPECT_FALSE(QuickShown());
      // `WaitForLine` taps only once the line it waits for is already showing, so it cannot cause
      // the advance itself; that has to come from the click above.
      EXPECT_TRUE(WaitForLine(kLine2)) << "the release after 0.49 s is a tap: the line goes on";
      continue;
    }
    ASSERT_TRUE(RunUntil([&] { return QuickShown() && fsm->IsPause(); }, 300));
    EXPECT_EQ(QuickForm()->IsOnLeft(), c.left);
    // A wrongly accepted click would need time to show, so a few frames pass before the line is
    // compared.
    rt->RunFrames(3);
    EXPECT_TRUE(Showing(kLine1)) << "the release after a long press is no tap";
    // Closing the menu also restores the starting state for the next row.
    QuickForm()->m_btnMask->Press();
    EXPECT_FALSE(QuickShown()) << "a tap beside the buttons closes the quick menu";
  }
}

// The same through real input on the screen, at the fixed 30 frames a second.
TEST_F(MenuTest, AHeldPointerOpensTheQuickMenuAfterFifteenFramesAndNotBefore) {
  ASSERT_TRUE(PlayToTheFirstLine());
  // 639 is the last whole x that opens on the left. The y of 360 is half the 720 design height, so
  // it is the same point whether counted from the top or from the bottom.
  const engine::Vec2 at{639, 360};
  engine::Input::InjectMouseButton(0, true, at);
  rt->RunFrames(14);
  EXPECT_FALSE(QuickShown()) << "0.47 s";
  // The fifteenth frame brings the hold to 0.5 s; the sixteenth is slack. The form itself may
  // appear later, so the wait below allows for that.
  rt->RunFrames(2);
  ASSERT_TRUE(RunUntil([&] { return QuickShown(); }, 30)) << "0.5 s opens it while still held";
  // The release comes only after the menu is up. It must neither close the menu nor be taken by
  // the talk window as a tap, which the checks on the form and the line confirm.
  engine::Input::InjectMouseButton(0, false, at);
  ASSERT_TRUE(RunUntil([&] { return fsm->IsPause(); }, 300));
  rt->RunFrames(3);
  EXPECT_TRUE(QuickForm()->IsOnLeft());
  EXPECT_TRUE(Showing(kLine1));
}

TEST_F(MenuTest, EachQuickMenuButtonSwitchesTheAdvanceModeAndClosesTheMenu) {
  ASSERT_TRUE(PlayToTheFirstLine());
  avg::GameMenuSetting* settings = Data()->GetgameMenuSetting();
  struct Case {
    const char* what;
    const char* button;
    ENUM_SPEEDMODE before;
    ENUM_SPEEDMODE after;
    bool storedRead;  // the stored skip kind afterwards (read only, else skip all)
  };
  // The stored skip kind and the running mode are separate results. In the last two rows the
  // button stores its own kind although the skip already running keeps its mode; the auto row
  // leaves the stored pair as it was set up.
  const Case cases[] = {
      {"read from normal", "read", ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::SpeedRead, true},
      {"force from normal", "force", ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::SpeedForce, false},
      {"auto from normal", "auto", ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::Auto, true},
      {"read while auto runs", "read", ENUM_SPEEDMODE::Auto, ENUM_SPEEDMODE::SpeedRead, true},
      {"read while skip all runs keeps skip all", "read", ENUM_SPEEDMODE::SpeedForce, ENUM_SPEEDMODE::SpeedForce, true},
      {"force while read skip runs keeps read skip", "force", ENUM_SPEEDMODE::SpeedRead, ENUM_SPEEDMODE::SpeedRead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mode and settings are put back for each row, because the buttons write to the stored
    // settings and the next row would otherwise start from the previous result.
    Modes()->ChangeNormalMode();
    settings->isRead = true;
    settings->isForce = false;
    ASSERT_TRUE(OpenQuick(true));
    // Set after the menu has opened, so the button meets exactly the `before` mode, whatever
    // opening the menu does to it.
    Modes()->SetCurSpeedMode(c.before);
    engine::GameObject* node = QuickForm()->m_rootTransf->Find(c.button);
    ASSERT_NE(node, nullptr);
    node->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(Modes()->CurSpeedMode(), c.after);
    EXPECT_EQ(settings->isRead, c.storedRead);
    // Only a press on "force" may raise this flag. With `isRead` checked above, this shows that
    // the two flags are switched as a pair and never both left on.
    EXPECT_EQ(settings->isForce, !c.storedRead && std::string(c.button) == "force");
    EXPECT_FALSE(QuickShown());
  }
  Modes()->ChangeNormalMode();
}

TEST_F(MenuTest, HideHidesTheTalkWindowAndTheFirstTapAnywhereOnlyBringsItBack) {
  // Wherever the tap lands (on the window's text, beside it, where its menu
  // button was), the click mask takes it.
  ASSERT_TRUE(PlayToTheFirstLine());
  for (const engine::Vec2 tap : {engine::Vec2{640, 360}, engine::Vec2{300, 600}, engine::Vec2{1190, 38}}) {
    SCOPED_TRACE(std::to_string(tap.x) + "," + std::to_string(tap.y));
    ASSERT_TRUE(OpenQuick(false));
    QuickForm()->m_btnHide->Press();
    EXPECT_FALSE(QuickShown());
    EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::HideUI);
    EXPECT_FALSE(Window()->transform()->ActiveInHierarchy()) << "the whole window is set aside";
    // The hide takes effect at once, but the tap goes through the real input path, so frames are
    // run before it and after it.
    rt->RunFrames(3);
    TapAt(tap.x, tap.y);
    rt->RunFrames(10);
    EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::None);
    EXPECT_TRUE(Window()->transform()->ActiveInHierarchy());
    EXPECT_TRUE(Window()->m_Group->ActiveSelf());
    EXPECT_TRUE(Window()->m_BtnMenu->Owner().ActiveSelf());
    // Together with the two checks above, this shows that the window comes back as it was:
    // children that were active return, and one that was hidden stays hidden.
    EXPECT_FALSE(Window()->m_BtnDictionary->Owner().ActiveSelf()) << "the first line has no glossary word";
    EXPECT_FALSE(MenuShown()) << "a tap where the menu button was opens no menu";
    EXPECT_TRUE(Showing(kLine1)) << "the tap that brings the window back is no advance";
  }
  // This is the counterpart to the loop: an ordinary tap still advances the story, so the
  // unchanged line above was not caused by dead input.
  TapAt(640, 360);
  EXPECT_TRUE(WaitForLine(kLine2)) << "the next tap advances";
}

TEST_F(MenuTest, TheClickMaskLiesOverTheStoryWindowsAndUnderTheQuickMenu) {
  ASSERT_TRUE(PlayToTheFirstLine());
  engine::GameObject* mask = engine::GameObject::FindByPath("Game/AVGCanvas/FrontCanvas/QuickMenu/StoryClickMask");
  ASSERT_NE(mask, nullptr);
  avg::UIButtonMask* filter = mask->GetComponent<avg::UIButtonMask>();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->m_BtnMask.Get(), mask->GetComponent<engine::Button>()) << "it listens to its own button";
  EXPECT_TRUE(mask->ActiveInHierarchy());
  // The mask has to cover at least the 1280 by 720 design area, or taps near the edges would slip
  // past it to the story.
  const engine::Vec2 size = mask->RectSize();
  EXPECT_GE(size.x, 1280);
  EXPECT_GE(size.y, 720);
  // The story's windows lie on the Normal layer below it.
  EXPECT_LT(Window()->transform()->Parent()->SiblingIndex(), mask->Parent()->SiblingIndex());
  ASSERT_TRUE(OpenQuick(false));
  EXPECT_EQ(QuickForm()->transform()->Parent(), mask->Parent());
  // Under the same parent, a later sibling is drawn above an earlier one and is hit first. With
  // the order reversed, the click mask would cover the quick menu's buttons.
  EXPECT_GT(QuickForm()->transform()->SiblingIndex(), mask->SiblingIndex()) << "the quick menu draws and takes taps above it";
  EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::None);
  QuickForm()->m_btnMask->Press();
  EXPECT_FALSE(QuickShown()) << "its own mask, above the click mask, closes it";
}

TEST_F(MenuTest, WithTheMaskStateNoneTapsReachTheTalkWindow) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_EQ(MaskState(), avg::ENUM_MASK_STATE::None);
  // The same point is tapped in the hide test, where the mask takes it; with no mask state set, it
  // has to reach the window and advance the line.
  TapAt(300, 600);
  EXPECT_TRUE(WaitForLine(kLine2));
}

TEST_F(MenuTest, WhileAnEffectSwallowsTapsTheStoryWaits) {
  ASSERT_TRUE(PlayToTheFirstLine());
  Systems()->GameMaskSystem()->SetState(avg::ENUM_MASK_STATE::EffectPlay);
  // Three spaced taps, so that a mask which takes only the first one, as it does after a hide,
  // would be noticed.
  for (int i = 0; i < 3; ++i) {
    TapAt(640, 600);
    rt->RunFrames(10);
  }
  EXPECT_TRUE(Showing(kLine1)) << "no tap reached the window";
  EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::EffectPlay);
  Systems()->GameMaskSystem()->ResetMaskState();
  // The same tap gets through once the state is reset, which shows that the mask state alone was
  // holding the story back.
  TapAt(640, 600);
  EXPECT_TRUE(WaitForLine(kLine2));
}

TEST_F(MenuTest, TheBackLogButtonOpensTheBackLogAndClosesTheQuickMenu) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(OpenQuick(true));
  QuickForm()->m_btnHistory->Press();
  EXPECT_FALSE(QuickShown());
  EXPECT_TRUE(RunUntil([&] { return Shown("uihistory"); }, 300)) << "the back-log opens";
  // Counts the form's messages about controls it did not find in its template; one missing button
  // would make this fail.
  EXPECT_EQ(log->Count("[uiquickmenunew] The template has no"), 0) << "the template has every control";
}

TEST_F(MenuTest, TheTalkWindowHookOpensTheQuickMenu) {
  ASSERT_TRUE(PlayToTheFirstLine());
  // The hook is a static callable on the talk window's class, so it must be set before it can be
  // called. Its argument is the side: true for left, false for right.
  ASSERT_TRUE(avg::UITalk::QuickMenuOpener) << "wired with the story engine";
  avg::UITalk::QuickMenuOpener(false);
  ASSERT_TRUE(RunUntil([&] { return QuickShown() && fsm->IsPause(); }, 300));
  EXPECT_FALSE(QuickForm()->IsOnLeft());
  EXPECT_EQ(QuickForm()->transform()->Parent(), fsm->Layer(static_cast<int>(avg::UIFormType::QuickMenu)));
  EXPECT_FALSE(QuickForm()->m_btnTouchArea->Owner().ActiveSelf()) << "hidden at collection";
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(MenuTest, HideAlsoHidesTheChoiceFormUntilATapOnTheMask) {
  ASSERT_TRUE(PlayToTheFirstLine());
  avg::GameMenuSetting* settings = Data()->GetgameMenuSetting();
  // `ChangeSpeedMode` picks the kind of skip from these stored flags, so they have to be set
  // before the call.
  settings->isForce = true;
  settings->isRead = false;
  Modes()->ChangeSpeedMode();  // skip all runs to the first choice
  // At 30 frames a second, 1800 frames allow the skip one minute of game time to reach the choice.
  ASSERT_TRUE(RunUntil([&] { return Shown("uimenuset") && fsm->IsPause(); }, 1800));
  rt->RunFrames(3);
  avg::UIMenuSet* form = Systems()->MenuSetSystem()->Form();
  ASSERT_NE(form, nullptr);
  // Remembered so that the end of the test can tell the same answers coming back from a choice
  // having been made or the form having been refilled.
  const int answers = form->ShownCount();
  ASSERT_GT(answers, 0);
  ASSERT_TRUE(OpenQuick(false));
  QuickForm()->m_btnHide->Press();
  EXPECT_FALSE(form->transform()->ActiveInHierarchy());
  EXPECT_FALSE(Window()->transform()->ActiveInHierarchy());
  EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::HideUI);
  rt->RunFrames(2);
  TapAt(640, 360);
  rt->RunFrames(3);
  EXPECT_TRUE(form->transform()->ActiveInHierarchy()) << "a tap on the mask brings the answers back";
  EXPECT_TRUE(Window()->transform()->ActiveInHierarchy());
  EXPECT_TRUE(Shown("uimenuset")) << "and chooses nothing";
  EXPECT_EQ(form->ShownCount(), answers);
  EXPECT_EQ(MaskState(), avg::ENUM_MASK_STATE::None);
}

}  // namespace
}  // namespace menutest
