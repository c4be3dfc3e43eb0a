#include <any>
#include <string>

#include "engine/canvas/Image.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/assets/GameSystemDefine.h"
#include "src/frame/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/ui/GameCommonTextSystem.h"
#include "tests/src/title/TitleFixture.h"

namespace titletest {
namespace {

constexpr const char* kChapterLine = "[UIMain] The chapter screen is not available yet";

TEST_F(TitleTest, ShowUIMainShowsTheTitleWithViewStateOneAndTheLockState) {
  ASSERT_TRUE(ShowTitle());
  EXPECT_EQ(Title()->UIName(), "uimain");
  EXPECT_TRUE(Title()->isActive());
  const auto* view = std::any_cast<avg::UIMainViewData>(&Title()->data);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewState, 1);
  EXPECT_FALSE(view->MarchingLockState) << "no chapter-unlock flag is set on a fresh install";
  EXPECT_FALSE(Title()->isMarchingUnLock);
  EXPECT_EQ(Title()->transform()->Parent(), fsm->Layer(static_cast<int>(avg::UIFormType::Normal)));
  ASSERT_NE(Controller(), nullptr) << "the intro controller sits on the form's root";
  EXPECT_NE(Anim(), nullptr);
  for (const char* path : {"BtnList/BtnStart", "BtnList/BtnContinue", "BtnList/BtnXingjunlu", "BtnList/BtnShow",
                           "BtnList/BtnDictionary", "BtnList/BtnSetting", "BtnList/BtnQuit", "BtnPreClick"})
    EXPECT_NE(ButtonAt(path), nullptr) << path;
  EXPECT_TRUE(PressAreaShown());
  EXPECT_TRUE(Find("BG/tip")->ActiveSelf());
  EXPECT_EQ(log->Count("[UIMain] No "), 0) << "the template has every control the form finds";
}

TEST_F(TitleTest, AFreshInstallShowsTheChapterButtonWithoutClickResponse) {
  ASSERT_TRUE(ShowTitle());
  engine::Button* chapter = ButtonAt("BtnList/BtnXingjunlu");
  ASSERT_NE(chapter, nullptr);
  EXPECT_FALSE(chapter->Enabled());
  const engine::Color shade = chapter->Owner().GetComponent<engine::Image>()->GetColor();
  EXPECT_EQ(shade, (engine::Color{0.5f, 0.5f, 0.5f, 0.0f}));
  chapter->Press();
  Title()->OnXingJunLuClick();  // even a call past the button does nothing while locked
  rt->RunFrames(2);
  EXPECT_EQ(log->Count(kChapterLine), 0);
}

// A page record handed to the shown title refreshes the chapter button at
// once; a record with another view state leaves it as it was.
TEST_F(TitleTest, RedisplayRefreshesTheChapterButton) {
  ASSERT_TRUE(ShowTitle());
  engine::Button* chapter = ButtonAt("BtnList/BtnXingjunlu");
  ASSERT_NE(chapter, nullptr);
  struct Case {
    const char* what;
    avg::UIMainViewData view;
    bool unlocked;  // what the button shows afterwards
  };
  const Case cases[] = {
      {"unlocked", {true, 1}, true},
      {"other view state", {false, 2}, true},
      {"locked again", {false, 1}, false},
      {"unlocked again", {true, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui->ShowUIForms<avg::UIMain>(c.view);
    rt->RunFrames(1);
    EXPECT_EQ(Title()->isMarchingUnLock, c.unlocked);
    EXPECT_EQ(chapter->Enabled(), c.unlocked);
    const float grey = c.unlocked ? 1.0f : 0.5f;
    EXPECT_EQ(chapter->Owner().GetComponent<engine::Image>()->GetColor(), (engine::Color{grey, grey, grey, 0.0f}));
    // Unlocked, the press opens the chapter screen (its unlock flag is set).
    avg::GameEntry::GameDataManager()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
    chapter->Press();
    rt->RunFrames(2);
    EXPECT_EQ(fsm->GetUIForm("uimarchingselk") != nullptr, c.unlocked);
    ui->ForceUnloadUI("uimarchingselk");
    rt->RunFrames(1);
  }
}

// Quit asks the question the back key asks on the title; nothing quits
// before the answer.
TEST_F(TitleTest, QuitAsksTheBackKeysQuestion) {
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(1);
  ButtonAt("BtnList/BtnQuit")->Press();
  rt->RunFrames(2);
  EXPECT_NE(fsm->GetUIForm("uicommon"), nullptr);
  EXPECT_FALSE(rt->QuitRequested());
}

// Continue, settings, extras and the glossary ask for their screens.
TEST_F(TitleTest, ContinueAndSettingsAskForTheirScreens) {
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(1);
  for (const auto& [path, form] :
       {std::pair{"BtnList/BtnContinue", "uisaveload"}, std::pair{"BtnList/BtnSetting", "uisetting"},
        std::pair{"BtnList/BtnShow", "uiappreciate"}, std::pair{"BtnList/BtnDictionary", "uicidian"}}) {
    SCOPED_TRACE(path);
    ButtonAt(path)->Press();
    rt->RunFrames(2);
    EXPECT_NE(fsm->GetUIForm(form), nullptr);
  }
}

// The start button begins a new game from the title process: the transfer
// is entered with the configured start script, which this sample does not
// have, so the game comes back to the title and says why.
TEST_F(TitleTest, TheStartButtonStartsANewGameWithTheConfiguredScript) {
  avg::ProcessComponent* process = avg::GameEntry::Process();
  const int title = static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld);
  process->ChangeProcess(title);
  ASSERT_EQ(process->CurrentProcessType(), title);
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(1);  // the sound companions hook their buttons when they start
  ButtonAt("BtnList/BtnStart")->Press();
  EXPECT_EQ(log->Count("[UIMain] A new game is not available yet"), 0);
  EXPECT_EQ(log->Count("Process 9 entered"), 1) << "the transfer was entered";
  EXPECT_EQ(log->Count("[ProcessTransfer] The story function start of 1.lua cannot be found; back to the title"),
            1);
  EXPECT_EQ(process->CurrentProcessType(), title);
}

// Away from the title process the start button changes nothing.
TEST_F(TitleTest, TheStartButtonOutsideTheTitleProcessChangesNothing) {
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(1);
  const int before = avg::GameEntry::Process()->CurrentProcessType();
  ASSERT_NE(before, static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
  ButtonAt("BtnList/BtnStart")->Press();
  EXPECT_EQ(avg::GameEntry::Process()->CurrentProcessType(), before);
  EXPECT_EQ(log->Count("Process 9 entered"), 0);
  EXPECT_EQ(log->Count("[UIMain] A new game is not available yet"), 0);
}

// Two presses before "main" has played through: "PreClick" is set and the
// tip hidden by the first only; the press area goes only once "main" has run
// past its end.
TEST_F(TitleTest, PressesBeforeMainEndsMoveTheIntroOnOnceAndThePressAreaGoesAfterMain) {
  ASSERT_TRUE(ShowTitle());
  rt->RunFrames(45);  // the intro loops; nothing happens without a press
  EXPECT_TRUE(PressAreaShown());
  EXPECT_TRUE(Anim()->GetCurrentAnimatorStateInfo(0).IsName("start"));

  TapMiddle();
  rt->RunFrames(1);
  ASSERT_TRUE(Controller()->IsClick());
  EXPECT_TRUE(Anim()->GetBool("PreClick"));
  EXPECT_FALSE(Find("BG/tip")->ActiveSelf());

  // Undo both by hand: a second press must not set or hide them again.
  Anim()->SetBool("PreClick", false);
  Find("BG/tip")->SetActive(true);
  TapMiddle();
  rt->RunFrames(1);
  EXPECT_FALSE(Anim()->GetBool("PreClick"));
  EXPECT_TRUE(Find("BG/tip")->ActiveSelf());
  Anim()->SetBool("PreClick", true);

  int frames = 0;
  while (PressAreaShown() && frames < 200) {
    const engine::AnimatorStateInfo state = Anim()->GetCurrentAnimatorStateInfo(0);
    EXPECT_FALSE(state.IsName("main") && state.normalizedTime > 1.0f && frames > 2)
        << "the press area outlived the end of main";
    rt->RunFrames(1);
    ++frames;
  }
  EXPECT_FALSE(PressAreaShown());
  const engine::AnimatorStateInfo state = Anim()->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(state.IsName("main"));
  EXPECT_GT(state.normalizedTime, 1.0f);
}

TEST_F(TitleTest, TheBackKeyQuestionQuitsOnYesAndKeepsTheTitleOnNo) {
  struct Case {
    const char* what;
    bool answer;
  };
  for (const Case& c : {Case{"no", false}, Case{"yes", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ShowTitle());
    Views()->ReturnUIMain();
    rt->RunFrames(5);
    EXPECT_FALSE(rt->QuitRequested()) << "only the answer quits";
    avg::GameEntry::GameSystem()->GameCommonTextSystem()->OnCommonUIConfirmCallback(c.answer);
    EXPECT_EQ(rt->QuitRequested(), c.answer);
    if (!c.answer) {
      EXPECT_TRUE(Title()->isActive());
      EXPECT_TRUE(Title()->transform()->ActiveInHierarchy());
    }
  }
}

// The title's handlers that no button is bound to: showing after an event
// is the plain show, the feeling handler does nothing, and the direct quits
// quit without a question.
TEST_F(TitleTest, TheUnboundHandlersShowQuitAtOnceOrDoNothing) {
  Views()->ShowUIMainByEventComplete();
  ASSERT_TRUE(RunUntil([&] { return Title() && Title()->transform() && Title()->isActive() && fsm->IsPause(); }));
  const avg::UIMainViewData* view = std::any_cast<avg::UIMainViewData>(&Title()->data);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ViewState, 1);
  EXPECT_FALSE(view->MarchingLockState);

  Title()->OnFeelingClick();
  rt->RunFrames(2);
  EXPECT_FALSE(rt->QuitRequested());
  EXPECT_TRUE(Title()->isActive());

  Title()->OnGameQuit();
  EXPECT_TRUE(rt->QuitRequested());
  EXPECT_EQ(fsm->GetUIForm("uicommon"), nullptr) << "no question asked";
}

TEST_F(TitleTest, TheConfirmedQuitQuitsWithoutAQuestion) {
  ASSERT_TRUE(ShowTitle());
  Views()->OnReturnClickConfirmSuccess();
  EXPECT_TRUE(rt->QuitRequested());
  EXPECT_EQ(fsm->GetUIForm("uicommon"), nullptr);
}

}  // namespace
}  // namespace titletest
