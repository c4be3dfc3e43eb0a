// The talk window's own work: typing time and visible text, taps, the
// layout per talk type, the panel alpha from the settings and the menu
// button while menus are restricted. The window's elements are small
// scene objects wired by hand, as its template would give them.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/state/GameGlobalData.h"
#include "src/story/talk/TalkViewModel.h"
#include "src/story/talk/TypeWriter.h"
#include "tests/src/talk/TalkFixture.h"
#include "tests/support/ScopedHook.h"

namespace talktest {
namespace {

// Builds the window's object tree by hand: the four panels hang under the group, while the menu
// button sits beside the group under the root, so hiding the group does not by itself hide the
// button. The tests then drive the window through Show, Advance and OnTap and read the wired
// elements back.
class TalkWindowTest : public TalkTest {
 protected:
  engine::GameObject* root = nullptr;

  void SetUp() override {
    TalkTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // wiring would go on over a half-built fixture.
    if (HasFatalFailure()) return;
    root = engine::GameObject::Create("uitalk");
    window.m_Group = engine::GameObject::Create("group", root);
    // Normal and Memory get a speaker plate of their own; CG and Center do not, and several tests
    // below rest on that difference.
    Wire(window.m_Normal, "Normal", true);
    Wire(window.m_Memory, "Memory", true);
    Wire(window.m_CG, "CG", false);
    Wire(window.m_Center, "Center", false);
    engine::GameObject* menu = engine::GameObject::Create("btnmenu", root);
    window.m_BtnMenu = menu->AddComponent<engine::Button>();
  }
  // With a plate, the name and the plate's picture hang under the Speaker node, so switching that
  // one node off hides both. Without one, the name hangs directly on the panel's node and the
  // plate references stay unset. Center gets no name element at all.
  void Wire(avg::UITalk::Panel& panel, const std::string& name, bool plate) {
    engine::GameObject* node = engine::GameObject::Create(name, window.m_Group.Get());
    panel.node = node;
    panel.background = engine::GameObject::Create("BGImg", node)->AddComponent<engine::Image>();
    panel.text = engine::GameObject::Create("Text", node)->AddComponent<engine::Text>();
    engine::GameObject* namePlace = node;
    if (plate) {
      namePlace = engine::GameObject::Create("Speaker", node);
      panel.plate = namePlace;
      panel.plateBackground = engine::GameObject::Create("SpeakerImg", namePlace)->AddComponent<engine::Image>();
    }
    if (name != "Center") panel.name = engine::GameObject::Create("Name", namePlace)->AddComponent<engine::Text>();
  }
  // Reads the node's own flag and not its parents', so a panel can count as active while the group
  // above it is hidden. An unset reference counts as inactive.
  static bool Active(const engine::Ref<engine::GameObject>& node) { return node.Get() && node.Get()->ActiveSelf(); }
  // The "?" keeps an element that was never wired apart from one that shows an empty text.
  static std::string TextOf(const engine::Ref<engine::Text>& text) { return text.Get() ? text.Get()->GetText() : "?"; }
};

const std::string kSixty(60, 'a');

TEST_F(TalkWindowTest, SixtyCharactersAtSpeedThirtyTypeForTwoSecondsAndShowAsTheyGo) {
  auto line = Show(0, kSixty);
  ASSERT_TRUE(window.IsTyping());
  // 60 characters at 30 a second give 2 s.
  EXPECT_NEAR(window.TypingLeft(), 2.0f, 1e-4);
  EXPECT_EQ(TextOf(window.m_Normal.text), "") << "nothing is shown before the first frame";
  Advance(1.0f);
  EXPECT_TRUE(window.IsTyping());
  const std::size_t half = TextOf(window.m_Normal.text).size();
  // After 1 s of the 2 s, 30 of the 60 characters are due; one more or less is allowed for where
  // the frames fall.
  EXPECT_GE(half, 29u);
  EXPECT_LE(half, 31u);
  EXPECT_FALSE(talk->isTextComplete());
  // 1.95 s and then 2.05 s enclose the end at 2 s, so the test does not depend on a frame landing
  // exactly on it.
  Advance(0.95f);
  EXPECT_TRUE(window.IsTyping()) << "still typing just before 2 s";
  Advance(0.1f);
  EXPECT_FALSE(window.IsTyping());
  EXPECT_EQ(TextOf(window.m_Normal.text), kSixty);
  EXPECT_TRUE(talk->isTextComplete());
}

TEST_F(TalkWindowTest, FirstTapFinishesTheTypingSecondCompletesTheLine) {
  auto line = Show(0, kSixty);
  Advance(0.5f);
  // Taken before the first tap and compared after both, so the count shows which of the two
  // completed the line.
  const int before = Counted();
  window.OnTap();
  EXPECT_FALSE(window.IsTyping());
  EXPECT_EQ(TextOf(window.m_Normal.text), kSixty);
  EXPECT_TRUE(talk->isTextComplete());
  EXPECT_EQ(Counted(), before) << "the first tap only finishes the typing";
  window.OnTap();
  EXPECT_EQ(Counted(), before + 1);
}

TEST_F(TalkWindowTest, EmptyTextCompletesAtOnce) {
  auto line = Show(0, "");
  EXPECT_FALSE(window.IsTyping());
  EXPECT_TRUE(talk->isTextComplete());
  const int before = Counted();
  // With no typing to finish, the very first tap is already the completing one.
  window.OnTap();
  EXPECT_EQ(Counted(), before + 1);
}

TEST_F(TalkWindowTest, SkipModesShowTheWholeTextWithoutTyping) {
  for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::SpeedForce, avg::ENUM_SPEEDMODE::SpeedRead}) {
    SCOPED_TRACE(static_cast<int>(mode));
    modes->SetCurSpeedMode(mode);
    auto line = Show(0, kSixty);
    EXPECT_FALSE(window.IsTyping());
    EXPECT_EQ(TextOf(window.m_Normal.text), kSixty);
    EXPECT_TRUE(talk->isTextComplete());
    // Ends this line directly, without taps, before the next mode shows its own.
    talk->TalkComplete();
  }
}

TEST_F(TalkWindowTest, RichTextTypesWithItsTagsKeptWhole) {
  const std::string content = "ab<color=#9367CF>cd</color>ef";
  auto line = Show(0, content);
  // The typing time counts the tags too; the characters shown do not.
  EXPECT_NEAR(window.TypingLeft(), static_cast<float>(content.size()) / 30, 1e-4);
  // The content is 29 characters long with its tags, so typing takes 29/30 s, about 0.97 s. Half
  // of that time shows half of the six visible characters, which is "abc".
  Advance(window.TypingLeft() / 2);
  const std::string shown = TextOf(window.m_Normal.text);
  EXPECT_EQ(engine::StripRichText(shown).size(), 3u) << shown;
  // The count above ignores tags, so this comparison is what catches a tag cut in the middle or
  // left out of the shown text.
  EXPECT_EQ(engine::RichTextVisiblePrefix(content, 3), shown);
}

TEST_F(TalkWindowTest, LayoutPerTalkType) {
  struct Case {
    int type;
    int layout;
    const char* name;
  };
  // Lucency (3) and unknown types have no panel: they show as Normal.
  for (const Case& c : {Case{0, 0, "CG"}, Case{1, 1, "Normal"}, Case{2, 2, "Memory"}, Case{-1, -1, "Center"},
                        Case{3, 1, "Lucency"}, Case{7, 1, "unknown"}}) {
    SCOPED_TRACE(c.name);
    auto line = Show(0, "Hello there.", "Aya", c.type);
    // For type 3 the expected layout is 1, so the checks below want the Normal panel active and
    // the other three inactive.
    EXPECT_EQ(window.Layout(), c.layout);
    EXPECT_EQ(Active(window.m_CG.node), c.layout == 0);
    EXPECT_EQ(Active(window.m_Normal.node), c.layout == 1);
    EXPECT_EQ(Active(window.m_Memory.node), c.layout == 2);
    EXPECT_EQ(Active(window.m_Center.node), c.layout == -1);
    window.OnTap();  // the line types and completes in every layout
    EXPECT_TRUE(talk->isTextComplete());
    // Picks the panel by the expected layout and not by the talk type, so types 3 and 7 are read
    // from Normal.
    const avg::UITalk::Panel& panel = c.layout == 0    ? window.m_CG
                                      : c.layout == 2  ? window.m_Memory
                                      : c.layout == -1 ? window.m_Center
                                                       : window.m_Normal;
    EXPECT_EQ(TextOf(panel.text), "Hello there.");
    // Center was wired without a name element, so TextOf would give "?" there.
    if (c.layout != -1) {
      EXPECT_EQ(TextOf(panel.name), "Aya");
    }
    // The second tap completes the line, so the next case does not start over an unfinished one.
    window.OnTap();
  }
}

TEST_F(TalkWindowTest, EmptySpeakerHidesTheNamePlateOfNormalButNotOfCG) {
  auto normal = Show(0, "Quiet.", "", 1);
  EXPECT_FALSE(Active(window.m_Normal.plate));
  // One tap ends the typing and one completes the line, before the next line is shown.
  window.OnTap();
  window.OnTap();
  auto named = Show(1, "Loud.", "Aya", 1);
  EXPECT_TRUE(Active(window.m_Normal.plate));
  window.OnTap();
  window.OnTap();
  auto cg = Show(2, "Quiet.", "", 0);
  // CG has no plate to look at, so only its name text is checked: it is wired, and empty.
  EXPECT_EQ(TextOf(window.m_CG.name), "");
}

TEST_F(TalkWindowTest, PanelAlphaFollowsTheTransparencySetting) {
  // The setting is a percentage: 50 becomes an alpha of 0.5.
  settings->DialogAlpha = 50;
  for (int type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    auto line = Show(0, "Hello.", "Aya", type);
    EXPECT_FLOAT_EQ(window.PanelAlpha(), 0.5f);
    const avg::UITalk::Panel& panel = type == 0 ? window.m_CG : type == 2 ? window.m_Memory : window.m_Normal;
    EXPECT_FLOAT_EQ(panel.background.Get()->Alpha(), 0.5f);
    // Only Normal and Memory have a plate picture; for CG the reference is unset.
    if (panel.plateBackground.Get()) {
      EXPECT_FLOAT_EQ(panel.plateBackground.Get()->Alpha(), 0.5f);
    }
    window.OnTap();
    window.OnTap();
  }
  auto center = Show(0, "Centre.", "", -1);
  EXPECT_FLOAT_EQ(window.m_Center.background.Get()->Alpha(), 1.0f) << "the centre panel keeps its own alpha";
}

TEST_F(TalkWindowTest, MenuButtonHiddenWhileMenusAreRestricted) {
  avg::GameGlobalData* global = data->GameGlobalData();
  ASSERT_NE(global, nullptr);
  // The flag changes only between lines, so the test pins the button's state as each line is
  // shown, not a change while one stands.
  global->IsRestrictMenu = true;
  auto first = Show(0, "One.");
  EXPECT_FALSE(window.MenuButtonShown());
  EXPECT_FALSE(window.m_BtnMenu.Get()->Owner().ActiveSelf());
  window.OnTap();
  window.OnTap();
  global->IsRestrictMenu = false;
  auto second = Show(1, "Two.");
  EXPECT_TRUE(window.MenuButtonShown());
  EXPECT_TRUE(window.m_BtnMenu.Get()->Owner().ActiveSelf());
}

TEST_F(TalkWindowTest, TapOnAHiddenWindowOnlyShowsItAgain) {
  auto line = Show(0, kSixty);
  // The line is still typing when the window is hidden, so a tap handled in the usual way would
  // finish it and fail the last check.
  window.OnQuickMenuHideHandle();
  EXPECT_FALSE(Active(window.m_Group));
  window.OnTap();
  EXPECT_TRUE(Active(window.m_Group));
  EXPECT_TRUE(window.IsTyping()) << "the tap neither finishes the typing nor completes the line";
}

TEST_F(TalkWindowTest, TheClearingPageBetweenLinesTakesTheNamePlateAway) {
  // After a named line the batch's end clears the window; a transition may
  // follow, and no empty plate may stand over it.
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    auto line = Show(0, "Loud.", "Aya", type);
    const avg::UITalk::Panel& panel = type == 2 ? window.m_Memory : window.m_Normal;
    ASSERT_TRUE(Active(panel.plate));
    window.OnTap();
    window.OnTap();  // typed out, then completed
    // Handed straight to RefreshView with nothing but the clear flag set, so the emptied name and
    // text come from that flag.
    avg::TalkViewModel clear;
    clear.isClearView = true;
    window.RefreshView(clear);
    EXPECT_FALSE(Active(panel.plate));
    EXPECT_EQ(TextOf(panel.name), "");
    EXPECT_EQ(TextOf(panel.text), "");
    EXPECT_TRUE(Active(panel.node)) << "the panel itself stays, as the layout does";
    auto next = Show(1, "Again.", "Aya", type);
    EXPECT_TRUE(Active(panel.plate)) << "the next named line brings it back";
    window.OnTap();
    window.OnTap();
  }
}

TEST_F(TalkWindowTest, AHiddenWindowComesBackWithTheGlossaryButtonOnlyWhenItsLineHasOne) {
  // SetUp leaves the glossary button unwired, so the other tests run without one. It hangs under
  // the root, outside the group, and its own flag must therefore follow the hiding and the return.
  engine::GameObject* glossary = engine::GameObject::Create("btncidian", root);
  window.m_BtnDictionary = glossary->AddComponent<engine::Button>();
  for (bool hasDic : {false, true}) {
    SCOPED_TRACE(hasDic);
    avg::TalkViewModel page;
    page.SpeakerName = "Aya";
    page.Content = "A word.";
    page.UIType = 1;
    page.isHasDic = hasDic;
    window.RefreshView(page);
    ASSERT_EQ(glossary->ActiveSelf(), hasDic);
    window.OnQuickMenuHideHandle();
    EXPECT_FALSE(glossary->ActiveSelf());
    window.OnTap();
    // The pass without a glossary entry matters most: a return that simply switched everything on
    // would show the button there.
    EXPECT_EQ(glossary->ActiveSelf(), hasDic);
  }
}

// Start returns false when there is nothing to play and does not run the callback, so a caller has
// to treat that result as completion itself.
TEST(TextTypingTest, EmptyTextOrNoTimeCompletesAtOnceWithoutItsCallback) {
  avg::TextTyping typing;
  int done = 0;
  EXPECT_FALSE(typing.Start(nullptr, "", 2.0f, [&] { ++done; }));
  EXPECT_FALSE(typing.Start(nullptr, "abc", 0.0f, [&] { ++done; }));
  EXPECT_FALSE(typing.IsPlaying());
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(typing.Start(nullptr, "abc", 1.0f, [&] { ++done; }));
  // 5 s overshoots the 1 s typing by far, yet the callback runs exactly once.
  typing.Advance(5.0f);
  EXPECT_FALSE(typing.IsPlaying());
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace talktest

namespace talktest {
namespace {

TEST_F(TalkWindowTest, LongPressOpensTheQuickMenuOnThePressSideOrFinishesTheTyping) {
  bool opened = false, left = false;
  // Stands in for the menu opener and records the call and its side, so no real menu is needed.
  testsupport::ScopedHook opener(avg::UITalk::QuickMenuOpener, [&](bool onLeft) {
    opened = true;
    left = onLeft;
  });
  auto line = Show(0, kSixty);
  window.OnMaskButtonPointerDown(100);
  // The hold time lies between 0.4 s and 0.55 s, as the loop below shows; 0.55 s is also well
  // short of the 2 s typing, so only the press can have ended it.
  Advance(0.55f);
  EXPECT_FALSE(window.IsTyping()) << "a long press on a line still typing finishes the typing";
  EXPECT_FALSE(opened);
  window.OnMaskButtonPointerUp();
  const int before = Counted();
  // The click arrives after the pointer is up, so the window has to remember that the press was a
  // long one.
  window.OnClickAreaClick();
  EXPECT_EQ(Counted(), before) << "the release after a long press is no tap";
  struct Case {
    float x;
    bool left;
  };
  // 639 and 640 sit on either side of the middle of a 1280 wide screen; the middle itself counts
  // as right. The line is fully typed by now, so a long press reaches the menu.
  for (const Case& c : {Case{100, true}, Case{639, true}, Case{640, false}, Case{1200, false}}) {
    SCOPED_TRACE(c.x);
    // Only this flag needs a reset: once it is true again, the hook has also written a fresh side.
    opened = false;
    window.OnMaskButtonPointerDown(c.x);
    Advance(0.4f);
    EXPECT_FALSE(opened);
    Advance(0.15f);
    EXPECT_TRUE(opened);
    EXPECT_EQ(left, c.left);
    window.OnMaskButtonPointerUp();
    window.OnClickAreaClick();
    EXPECT_EQ(Counted(), before);
  }
  // No time passes between down and up, so the click counts as a tap, which also shows that the
  // long presses before it left nothing behind.
  window.OnMaskButtonPointerDown(100);
  window.OnMaskButtonPointerUp();
  window.OnClickAreaClick();
  EXPECT_EQ(Counted(), before + 1) << "a short tap completes the shown line";
}

}  // namespace
}  // namespace talktest
