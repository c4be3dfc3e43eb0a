// The in-game menu over a story of the sample: the show animation by unlock
// state, the click mask while it plays, each button's action, the hide
// before closing, menus restricted, and the return-to-title question.
#include <string>

#include "src/assets/GameSystemDefine.h"
#include "src/screens/menu/UIMenuEvent.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "tests/src/menu/MenuFixture.h"

namespace menutest {
namespace {

using avg::GameSystemDefine;

// Writes 0 as well as 1, so a call also undoes an earlier one: (false, false) after (true, true)
// locks both again.
void SetUnlocks(bool chapter, bool affection) {
  avg::GameDataSystem* data = avg::GameEntry::GameDataManager();
  data->AddMainDataFlag(GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[3], chapter ? 1 : 0);
  data->AddMainDataFlag(GameSystemDefine::FLAG_FEELING_WESP_UNLOCK, affection ? 1 : 0);
}

// Runs the whole cycle of click, show, hide and close four times in one story. Each pass must
// leave the menu closed, or the next would start from the wrong state.
TEST_F(MenuTest, TheMenuButtonOpensTheMenuWithTheShowOfItsUnlockState) {
  ASSERT_TRUE(PlayToTheFirstLine());
  struct Case {
    bool chapter, affection;
    int anitype;
  };
  // The numbers follow no bit pattern: 1 is both unlocked, 2 neither, 3 affection alone and 4
  // chapter alone.
  const Case cases[] = {{true, true, 1}, {false, false, 2}, {false, true, 3}, {true, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << ", affection " << c.affection);
    // Set before the click, since the menu picks its show from the flags as it opens.
    SetUnlocks(c.chapter, c.affection);
    ASSERT_TRUE(avg::UITalk::MenuOpener) << "wired with the story engine";
    Window()->OnMenuClick();
    ASSERT_TRUE(RunUntil([&] { return MenuShown() && fsm->IsPause(); }, 300));
    avg::UIMenu* menu = Menu();
    EXPECT_EQ(menu->transform()->Parent(), fsm->Layer(static_cast<int>(avg::UIFormType::Menu)));
    ASSERT_NE(menu->m_UIAni.Get(), nullptr);
    EXPECT_EQ(menu->m_UIAni->GetInteger("anitype"), c.anitype);
    EXPECT_TRUE(menu->MaskShown()) << "the mask is up while the show plays";
    EXPECT_EQ(menu->BtnXingjunlu->Enabled(), c.chapter);
    EXPECT_EQ(menu->BtnFeeling->Enabled(), c.affection);
    // The drawing tests count 15 frames as 0.5 s, so 60 frames allow the animation two seconds.
    ASSERT_TRUE(RunUntil([&] { return !menu->MaskShown(); }, 60)) << "the show's end lowers the mask";
    // For affection alone, anitype 3, the state to rest in is "shown3".
    EXPECT_TRUE(menu->m_UIAni->GetCurrentAnimatorStateInfo(0).IsName("shown" + std::to_string(c.anitype)));
    // "bg" starts the hide; the menu closes at its end.
    menu->BtnClose->Press();
    // No frame runs between the press and these checks, so the handler itself must raise the mask
    // and set both animator values.
    EXPECT_TRUE(menu->MaskShown());
    EXPECT_EQ(menu->m_UIAni->GetInteger("anitype"), 0);
    EXPECT_TRUE(menu->m_UIAni->GetBool("ishide"));
    ASSERT_TRUE(RunUntil([&] { return !MenuShown(); }, 60)) << "the hide's end closes the menu";
    // The pointer is still read after the close, which relies on closing to hide the form and keep
    // its object; an unload would leave it dangling.
    EXPECT_FALSE(menu->MaskShown());
    EXPECT_FALSE(menu->m_UIAni->GetBool("ishide"));
  }
  // The log is not cleared between passes, so these counts cover all four.
  EXPECT_EQ(log->Count("[UIMenu] The template has no"), 0) << "the template has every control";
  EXPECT_EQ(log->Count("nobody receives"), 0);
}

TEST_F(MenuTest, AClickOnTheBackgroundDuringTheShowIsSwallowedByTheMask) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(Systems()->GameUIMenuSystem()->OpenUIMenu());
  ASSERT_TRUE(RunUntil([&] { return MenuShown() && fsm->IsPause(); }, 300));
  rt->RunFrames(2);
  // The rest proves something only if the show is still running at this point, so a mask that is
  // already down stops the test here.
  ASSERT_TRUE(Menu()->MaskShown());
  // The panel is 480 wide and centred on a 1280 screen, so it starts at x = 400 and this point
  // lies well to its left.
  TapAt(100, 100);  // beside the panel, on "bg"
  rt->RunFrames(2);
  EXPECT_FALSE(Menu()->m_UIAni->GetBool("ishide")) << "the mask took the click";
  ASSERT_TRUE(RunUntil([&] { return !Menu()->MaskShown(); }, 60));
  // The same point as before, so the lowered mask is the one difference between the two taps.
  TapAt(100, 100);
  ASSERT_TRUE(RunUntil([&] { return !MenuShown(); }, 60)) << "once shown, a click on \"bg\" closes it";
  EXPECT_TRUE(Showing(kLine1)) << "the clicks never reached the talk window";
}

// The refusal is checked twice, by the returned value and by five frames in which a late opening
// would show. Opening after the flag is cleared shows that the flag alone held the menu back.
TEST_F(MenuTest, WhileMenusAreRestrictedTheMenuStaysShut) {
  ASSERT_TRUE(PlayToTheFirstLine());
  Data()->GameGlobalData()->IsRestrictMenu = true;
  EXPECT_FALSE(Systems()->GameUIMenuSystem()->OpenUIMenu());
  rt->RunFrames(5);
  EXPECT_FALSE(MenuShown());
  Data()->GameGlobalData()->IsRestrictMenu = false;
  EXPECT_TRUE(OpenMenu());
}

TEST_F(MenuTest, EachMenuButtonDoesItsAction) {
  ASSERT_TRUE(PlayToTheFirstLine());
  SetUnlocks(true, true);
  // When both pointers are null, the button is expected to bring up a dialog instead of a form.
  struct Case {
    const char* button;
    const char* opens;    // the form it shows, or null
    const char* logged;   // the line it logs, or null
  };
  const Case cases[] = {
      {"Save", "uisaveload", nullptr},
      {"Load", nullptr, nullptr},  // no save yet: the dialog says so
      {"Setting", "uisetting", nullptr},
      {"Dictionary", "uicidian", nullptr},
      // The affection and chapter buttons open their screens once unlocked
      // (the chapters end-to-end test goes through both).
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(OpenMenu());
    const int before = c.logged ? log->Count(c.logged) : 0;
    engine::Button* button = MenuButton(c.button);
    ASSERT_NE(button, nullptr);
    button->Press();
    if (c.opens) {
      ASSERT_TRUE(RunUntil([&] { return Shown(c.opens) && fsm->IsPause(); }, 300));
      EXPECT_TRUE(MenuShown()) << "the menu stays open under the screen it opened";
      // Closes just the opened screen; the check after the branches then confirms that the menu is
      // still there.
      fsm->CloseUIForms(c.opens);
    } else if (c.logged) {
      EXPECT_EQ(log->Count(c.logged) - before, 1);
    } else {
      ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 300)) << "the empty load screen's message";
      Answer(true);
      ASSERT_TRUE(RunUntil([&] { return !DialogShown(); }, 60));
    }
    rt->RunFrames(2);
    EXPECT_TRUE(MenuShown());
    // Unloads the menu so that the next pass opens a new one, with nothing carried over from the
    // last button.
    ui->ForceUnloadUI("uimenu");
  }
  // Locked, the two special buttons do nothing, even called past the button.
  SetUnlocks(false, false);
  // The loop unloaded the menu, so this one opens with both flags already locked.
  ASSERT_TRUE(OpenMenu());
  const int before = log->Count("not available yet");
  MenuButton("Duishilu")->Press();
  MenuButton("Xingjunlu")->Press();
  // Calls the handler directly, so the button's disabled state cannot be what stops it.
  Menu()->OnFeelingClick();
  EXPECT_EQ(log->Count("not available yet"), before);
}

// One menu serves both answers, so the order matters: "no" must come first because it leaves the
// story and the menu in place, while "yes" ends them.
TEST_F(MenuTest, ReturnToTitleAsksFirstNoKeepsTheStoryYesReturns) {
  ASSERT_TRUE(PlayToTheFirstLine());
  ASSERT_TRUE(OpenMenu());
  const std::string question =
      Systems()->GameCommonTextSystem()->GetCommonText(avg::ENUM_COMMON_TEXTTYPE::GameReturnMainConfirm);
  EXPECT_FALSE(question.empty());
  struct Case {
    bool yes;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    MenuButton("Title")->Press();
    ASSERT_TRUE(RunUntil([&] { return DialogShown() && fsm->IsPause(); }, 300)) << "the question comes first";
    EXPECT_TRUE(InStory());
    Answer(c.yes);
    if (!c.yes) {
      ASSERT_TRUE(RunUntil([&] { return !DialogShown(); }, 60));
      // Gives a return started by mistake ten frames to show itself before the story is checked.
      rt->RunFrames(10);
      EXPECT_TRUE(InStory());
      EXPECT_TRUE(MenuShown()) << "no leaves the menu open";
      EXPECT_TRUE(Showing(kLine1));
    } else {
      // Leaving the story for the title gets 900 frames, three times the wait allowed for a form
      // to open.
      ASSERT_TRUE(RunUntil([&] { return AtTitle() && Shown("uimain"); }, 900)) << "yes returns to the title";
      EXPECT_FALSE(MenuShown()) << "leaving the story unloads the menu";
    }
  }
}

TEST_F(MenuTest, TheBackKeyQuestionIsTheSameQuestion) {
  ASSERT_TRUE(PlayToTheFirstLine());
  // Despite its name, this call puts up the question. No menu is open here and no key is injected;
  // the test goes straight to the system's entry point.
  Systems()->MenuSystem()->CloseUIMenu();
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 300));
  Answer(false);
  rt->RunFrames(10);
  EXPECT_TRUE(InStory());
}

// The animation events reach their handlers by name; the affection-only
// entry points call the handlers named after the chapters.
TEST_F(MenuTest, TheAnimationEventsCallTheirHandlers) {
  // Needs no story: a bare object with the component is enough to receive messages.
  engine::GameObject* object = engine::GameObject::Create("Events", nullptr);
  auto* events = object->AddComponent<avg::UIMenuEvent>();
  // Must come before SendMessage, which finds the methods by the names registered here.
  avg::UIMenuEvent::RegisterMessages();
  // Each handler appends its own word, so the final comparison checks the order and the number of
  // calls as well as which ran.
  std::string called;
  events->OnShowCompleteEventByAllLock = [&] { called += "showAllLock "; };
  events->OnHideCompleteEventByAllLock = [&] { called += "hideAllLock "; };
  events->OnShowCompleteEventByOnlyMarchingUnlock = [&] { called += "showMarching "; };
  events->OnHideCompleteEventByOnlyMarchingUnlock = [&] { called += "hideMarching "; };
  events->OnShowCompleteEventByAllUnlock = [&] { called += "showAllUnlock "; };
  // Six messages go to five handlers: OnHideCompleteEventByAllUnlock is left unset, so the last
  // message must add no word.
  for (const char* name : {"OnShowCompleteByAllLock", "OnHideCompleteByAllLock", "OnShowCompleteByOnlyFeelingUnlock",
                           "OnHideCompleteByOnlyFeelingUnlock", "OnShowCompleteByAllUnlock",
                           "OnHideCompleteByAllUnlock"})
    object->SendMessage(name);
  EXPECT_EQ(called, "showAllLock hideAllLock showMarching hideMarching showAllUnlock ")
      << "an entry point without a handler does nothing";
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// The back key on either menu takes it away at once, without an animation.
TEST_F(MenuTest, TheBackKeyUnloadsEitherMenuAtOnce) {
  ASSERT_TRUE(PlayToTheFirstLine());
  for (const char* key : {"uimenu", "uiquickmenunew"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(std::string(key) == "uimenu" ? OpenMenu() : OpenQuick(true));
    // The key acts on the current form, so the menu has to be that form before Escape is sent.
    ASSERT_EQ(fsm->GetCurUIFormNamesBySta(), key);
    engine::Input::InjectKeyPress(engine::KeyCode::Escape);
    // Two frames are far fewer than the 60 allowed for the hide animation elsewhere, so a menu
    // that played it would still be there.
    rt->RunFrames(2);
    // A null form means it was unloaded, which is more than the hiding that the close button leads
    // to.
    EXPECT_EQ(fsm->GetUIForm(key), nullptr) << "unloaded";
    EXPECT_TRUE(InStory());
    EXPECT_TRUE(Showing(kLine1));
  }
}

}  // namespace
}  // namespace menutest
