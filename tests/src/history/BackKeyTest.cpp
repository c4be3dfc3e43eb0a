// The back key over the screens: every key of the return table by its
// action, then each screen that exists, pressed with the real key (Escape):
// the title asks before quitting, the settings save and close, the dialog
// answers no, the talk window drops a mode and asks to return to the title,
// the back-log, the in-game menu and the quick menu unload; frozen, nothing
// happens.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/menu/GameUIMenuSystem.h"
#include "src/screens/UIReturnSystem.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "tests/src/history/HistoryFixture.h"

namespace historytest {
namespace {

using Action = avg::UIReturnSystem::Action;

// The steps run in one scene and build on each other: each starts from the screen the one before
// it left, so moving or dropping one breaks those that follow. The second step, for example,
// arranges nothing and only finds the quit question that the first press raised.
TEST_F(HistoryTest, TheBackKeyActsOnTheTopFormAsItsTableSays) {
  // Every key of the table, and a few that are not in it.
  const std::vector<std::pair<std::string, Action>> keys = {
      {"uiselectrole", Action::RoleSelectionBack}, {"uinameinput", Action::LeaveNameInput},
      {"uimain", Action::AskQuit},             {"uilogo", Action::Nothing},
      {"uiloading", Action::Nothing},          {"uipreload_fenk", Action::Nothing},
      {"uipreload_garv", Action::Nothing},     {"uipreload_wov", Action::Nothing},
      {"uipreload_qirn", Action::Nothing},     {"uipreload_cuve", Action::Nothing},
      {"uipreload_zub", Action::Nothing},      {"uipreload_vyx", Action::Nothing},
      {"uipreload_wesp", Action::Nothing},     {"uipreload_jom", Action::Nothing},
      {"uipreload_qox", Action::Nothing},      {"uipreload_lusk", Action::Nothing},
      {"uipreload_tolv", Action::Nothing},     {"uisetting", Action::SaveSettings},
      {"uiappreciatemusic", Action::CloseMusicGallery}, {"uiappreciatecg", Action::ClosePictureGallery},
      {"uispeedmode", Action::NormalModeThenReturnQuestion},
      {"uitalk", Action::LeaveModeThenReturnQuestion},
      {"uimenuset", Action::LeaveModeThenReturnQuestion},
      {"uinovel", Action::Nothing},            {"uimarchingmurv", Action::Nothing},
      {"uimarchingselk", Action::ChapterScreenBack}, {"uicommon", Action::AnswerNo},
      {"uihistory", Action::ForceUnload},      {"uisaveload", Action::ForceUnload},
      {"uimenu", Action::ForceUnload},         {"uiquickmenunew", Action::ForceUnload},
  };
  // The lookup needs no screen and no instance, so keys whose forms are not opened in this test,
  // such as uinameinput, are covered as well.
  for (const auto& [key, action] : keys) EXPECT_EQ(avg::UIReturnSystem::ActionOf(key), action) << key;

  // One press, then three frames in which the key is read and closings take effect. A dialog that
  // has to load may need longer, so the checks that expect one wait for it themselves.
  const auto back = [&] {
    engine::Input::InjectKeyPress(engine::KeyCode::Escape);
    rt->RunFrames(3);
  };
  const auto top = [&] { return ui->GetCurUIFormNamesBySta(); };
  avg::AVGSpeedModeSystem* modes = Systems()->AVGSpeedModeSystem();
  const std::string mainData = persistent + "/bytefiles/android/maindata.bytes";

  struct Step {
    const char* what;
    std::function<bool()> arrange;  // brings the screen up; false if it could not
    const char* topKey;             // the form the key must act on
    std::function<void()> check;    // after one press
  };
  // Declared outside the steps because the handler that fills it runs during the press, after the
  // arrange function has returned. A local of that function would be gone by then.
  std::vector<bool> answers;
  const std::vector<Step> steps = {
      {"the title asks before quitting", [&] { return ToTitle(); }, "uimain",
       [&] {
         ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
         EXPECT_EQ(DialogText(), "Quit the game?");
       }},
      {"the dialog closes and answers no", [&] { return DialogShown(); }, "uicommon",
       [&] {
         EXPECT_FALSE(DialogShown());
         EXPECT_NE(fsm->GetUIForm("uimain"), nullptr) << "the game goes on";
         EXPECT_EQ(top(), "uimain");
       }},
      {"a waiting handler gets no with its data",
       [&] {
         // The last argument, 41, is handed back to the handler as std::any. The cast must name
         // exactly int, as any other type would throw.
         Systems()->GameCommonTextSystem()->ShowCommonUI(
             avg::ENUM_COMMON_TEXTTYPE::SettingInitialize, {}, nullptr,
             [&answers](bool result, const std::any& data) {
               answers.push_back(result);
               EXPECT_EQ(std::any_cast<int>(data), 41);
             },
             41);
         // Being visible is not enough: the form machine must also have come to rest, because a
         // press during a load is held off, as the second test shows.
         return RunUntil([&] { return DialogShown() && fsm->IsPause(); }, 120);
       },
       "uicommon",
       [&] {
         // The size is asserted first, since reading the first answer of an empty list is
         // undefined. It also proves that one press answers once, not twice.
         ASSERT_EQ(answers.size(), 1u);
         EXPECT_FALSE(answers[0]);
         EXPECT_FALSE(DialogShown());
       }},
      {"the settings are saved and the screen closes",
       [&] {
         // Flushing first gets earlier saves out of the way before the file is deleted, so a file
         // found after the press comes from this step's save. Removing a file that does not exist
         // is not an error.
         avg::GameDataLoadAndCreate::FlushAll();
         std::filesystem::remove(mainData);
         Systems()->GameSettingSystem()->Open();
         return RunUntil([&] { return fsm->GetUIForm("uisetting") && fsm->GetUIForm("uisetting")->isActive() && fsm->IsPause(); }, 300);
       },
       "uisetting",
       [&] {
         // A closed settings form stays registered and merely turns inactive, so it can still be
         // looked up here. The back-log and the menus are unloaded instead, and their lookup gives
         // null.
         EXPECT_FALSE(fsm->GetUIForm("uisetting")->isActive());
         EXPECT_TRUE(avg::GameDataLoadAndCreate::FlushAll());
         EXPECT_TRUE(std::filesystem::exists(mainData)) << "the main data file was written";
         EXPECT_EQ(top(), "uimain") << "the title comes back";
       }},
      {"in a story in normal mode the talk window asks to return to the title",
       [&] {
         avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
         return WaitForLine(kLine1);
       },
       "uitalk",
       [&] {
         ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
         EXPECT_EQ(DialogText(), "Return to the title?\nProgress since the last save is lost.");
         EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal);
         // Answers directly rather than with a second press, which clears the question so that the
         // next step finds the talk window free.
         Answer(false);
         rt->RunFrames(3);
         EXPECT_TRUE(InStory()) << "no keeps the story";
       }},
      {"the back-log is unloaded",
       [&] { return Open(); },
       "uihistory",
       [&] {
         EXPECT_EQ(fsm->GetUIForm("uihistory"), nullptr) << "unloaded, though close-all would leave it";
         EXPECT_TRUE(InStory());
       }},
      {"the in-game menu is unloaded",
       [&] {
         // A refused opening fails the step at once instead of waiting out the limit below.
         if (!Systems()->GameUIMenuSystem()->OpenUIMenu()) return false;
         return RunUntil([&] { return top() == "uimenu" && fsm->IsPause(); }, 300);
       },
       "uimenu",
       [&] {
         EXPECT_EQ(fsm->GetUIForm("uimenu"), nullptr);
         EXPECT_EQ(top(), "uitalk");
       }},
      {"the quick menu is unloaded",
       [&] {
         Systems()->GameQuickMenuSystem()->OpenUIQuickMenu(false);
         return RunUntil([&] { return top() == "uiquickmenunew" && fsm->IsPause(); }, 300);
       },
       "uiquickmenunew",
       [&] {
         EXPECT_EQ(fsm->GetUIForm("uiquickmenunew"), nullptr);
         EXPECT_TRUE(InStory());
       }},
      {"an automatic mode is dropped first, then the question",
       [&] {
         // The frames after the change give the badge time to come up, so either form may be on
         // top when the key is pressed. Their table entries differ, but the outcome checked is the
         // same.
         modes->ChangeAutoMode();
         rt->RunFrames(5);
         return modes->CurSpeedMode() == avg::ENUM_SPEEDMODE::Auto;
       },
       nullptr,  // the badge or the talk window: both drop the mode and ask
       [&] {
         EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal);
         ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
         Answer(false);
         rt->RunFrames(3);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.arrange());
    // A null key means that more than one form is acceptable. It must not reach the comparison,
    // because a string cannot be compared with a null pointer.
    if (step.topKey) ASSERT_EQ(top(), step.topKey);
    else EXPECT_TRUE(top() == "uitalk" || top() == "uispeedmode") << top();
    back();
    step.check();
    // A failed ASSERT inside a check leaves only that lambda, so the loop has to stop itself
    // before later steps run on a wrong screen.
    if (HasFatalFailure()) return;
  }

  // Frozen, or with nothing opened, the key does nothing.
  Globals()->IsFreezeUI = true;
  // The back-log still opens while the flag is set, so what is tested is the key alone being
  // ignored.
  ASSERT_TRUE(Open());
  back();
  EXPECT_TRUE(FormShown()) << "frozen: nothing happens";
  Globals()->IsFreezeUI = false;
}

TEST_F(HistoryTest, TheBackKeyWaitsForAQuestionStillLoadingOverTheSettings) {
  // A player who presses back right after asking for a reset must not close
  // the settings under a question that then opens over the title.
  ASSERT_TRUE(ToTitle());
  Systems()->GameSettingSystem()->Open();
  ASSERT_TRUE(RunUntil([&] { return fsm->GetUIForm("uisetting") && fsm->GetUIForm("uisetting")->isActive() && fsm->IsPause(); }, 300));
  Systems()->GameSettingSystem()->ResetUISetting();
  // Without this the test could pass for the wrong reason: if the question were already up, the
  // press would simply answer it.
  ASSERT_TRUE(fsm->IsOpeningAForm()) << "the question's form is still to load";
  // No frames are run between the press and the wait, so the key is handled while the question is
  // still loading.
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
  EXPECT_TRUE(fsm->GetUIForm("uisetting")->isActive()) << "the settings stay under their question";
  Answer(false);
  rt->RunFrames(3);
  // A press kept back until the question had gone would close the settings within these three
  // frames.
  EXPECT_TRUE(fsm->GetUIForm("uisetting")->isActive());
}

}  // namespace
}  // namespace historytest
