// Choices played by the story module from Lua in the headless main scene:
// the question and its choice share a batch, the advance mode is held while
// the answers are up, the tap records the key of this script and function
// and the batch ends with a selection node; bad choices are logged and the
// story goes on.
#include <gtest/gtest.h>

#include <string>

#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace choicetest {
namespace {

using Texts = std::vector<std::string>;

// Runs short Lua stories through the real talk, speed mode and menu systems, with a window and a
// form owned by the fixture attached in place of drawn ones. A test builds its story with
// ChoiceStory, starts the action module, then lets TapUntil tap the lines until the form opens or
// the story has ended. Answers are given by calling the form's OnAnswer directly. The results are
// read back from the recorded keys, the script nodes, the speed mode and the log.
class ChoiceStoryTest : public storytest::HelperSceneTest {
 protected:
  // Null until SetUp fills them; TearDown relies on this to tell how far SetUp got.
  avg::TalkSystem* talk = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::MenuSetSystem* menus = nullptr;
  avg::GameDataSystem* data = nullptr;
  avg::GameScriptNodeDataManager* nodes = nullptr;
  avg::UITalk window;
  avg::UIMenuSet form;  // no template: the answers are counted, not drawn

  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would run on a half-built scene.
    if (HasFatalFailure()) return;
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    talk = systems->TalkSystem();
    modes = systems->AVGSpeedModeSystem();
    menus = systems->MenuSetSystem();
    data = avg::GameEntry::GameDataManager();
    nodes = avg::GameEntry::GameScriptNodeDataMgr();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(nodes, nullptr);
    nodes->IsStoryProcess = [] { return true; };
    talk->AttachWindow(&window);
    menus->AttachForm(&form);
    data->GetgameMenuSetting()->TextSpeed = 30;
  }
  // The window and the form are members of this fixture, so both are detached before the base
  // class tears the scene down. The null checks cover a SetUp that returned early.
  void TearDown() override {
    if (talk) talk->AttachWindow(nullptr);
    if (menus) menus->AttachForm(nullptr);
    storytest::HelperSceneTest::TearDown();
  }

  // A story of one line, then the question with a choice made of
  // `answers` and `settings` (Lua), then a last line.
  void ChoiceStory(const std::string& answers, const std::string& settings) {
    // The `)"` after CreateSelectFunctionAction( closes the raw string, not the Lua call; the call
    // is closed by the `})` that opens the next piece. `settings` is the inside of a Lua table, so
    // an empty string passes {}.
    Call(R"(
      Helper.ExecAction('TalkUIControAction', 'control:1')
      Helper.Batch()
      Helper.ShowText('Zub', 'The water turns within the hour.')
      Helper.Batch()
      Helper.ShowText('Garv', 'Well, archivist?')
      Helper.CreateSelectFunctionAction()" + answers + ", {}, {" + settings + R"(})
      Helper.Batch()
      Helper.ShowText('Zub', 'So be it.')
      Helper.Batch()
      Helper.EndFunction()
    )");
  }
  // Taps the lines on screen until `done` holds.
  [[nodiscard]] bool TapUntil(const std::function<bool()>& done, int maxFrames = 600) {
    return RunUntil(
        [&] {
          if (done()) return true;
          // No tap goes out while the form is open, so a choice can only be answered by the test
          // itself. `done` is asked first, so the state it waits for is not tapped away.
          if (talk->TalkIndex() >= 0 && !menus->IsFormOpen()) window.OnTap();
          return false;
        },
        maxFrames);
  }
  int SelNodes() const {
    int n = 0;
    for (const avg::GameScriptNode& node : nodes->Nodes()) n += node.NodeType == avg::ENUM_SCRIPTNODE_TYPE::Selection;
    return n;
  }
  const Texts& Keys() { return data->MainDataMgr()->Data().SelectionStateList; }
  // With no current list this is false, so a story that never started runs into the frame limit
  // instead of counting as ended.
  bool Ended() const {
    const avg::AVGActionManager* list = module->CurAM();
    return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }
};

TEST_F(ChoiceStoryTest, TheAnswersWaitForATapWhichRecordsTheKeyAndTheNodeAndTheStoryGoesOn) {
  // Set beforehand so that the empty name expected after the answer proves a reset, not just an
  // untouched default.
  data->GameGlobalData()->JumpScriptName = "stale";
  ChoiceStory("{'Take the stranger across', 'Wait until morning'}",
              "funcs = {'branch.crossing', 'branch.archive'}, files = {'t', 't'}");
  // Automatic mode is on before the start, so both the hold at the choice and the return
  // afterwards show as changes.
  modes->SetCurSpeedMode(avg::ENUM_SPEEDMODE::Auto);
  module->StartAction();
  ASSERT_TRUE(TapUntil([&] { return menus->IsFormOpen(); }));
  EXPECT_EQ(window.ShownContent(), "Well, archivist?");
  EXPECT_EQ(form.ShownCount(), 2);
  EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Normal) << "held while the answers are up";
  rt->RunFrames(120);
  EXPECT_TRUE(menus->IsFormOpen()) << "nothing answers by itself";
  EXPECT_EQ(window.ShownContent(), "Well, archivist?");

  form.OnAnswer(0);
  ASSERT_TRUE(RunUntil([&] { return !menus->IsFormOpen(); })) << "the batch ends";
  EXPECT_EQ(modes->CurSpeedMode(), avg::ENUM_SPEEDMODE::Auto) << "the automatic mode comes back";
  EXPECT_EQ(Keys(), (Texts{"t_f_2_0"})) << "the line before is 0, the question 1, the choice 2";
  EXPECT_EQ(SelNodes(), 1);
  EXPECT_EQ(log->Count("[MenuSet] Choice 2 of t: answer 0 leads to branch.crossing in t"), 1);
  EXPECT_EQ(data->GameGlobalData()->JumpScriptName, "") << "an answer in this script clears a stale script name";
  // RunUntil sends no taps: the last line has to come up by the restored automatic mode alone.
  ASSERT_TRUE(RunUntil([&] { return window.ShownContent() == "So be it."; }, 600)) << "the story goes on";
  modes->ChangeNormalMode();
  ASSERT_TRUE(TapUntil([&] { return Ended(); }));
}

TEST_F(ChoiceStoryTest, BadChoicesAreLoggedAndTheStoryGoesOn) {
  struct Case {
    const char* what;
    const char* answers;
    const char* settings;
    // How many answers the form should show; 0 means it must not open at all.
    int offered;
    const char* logged;
  };
  const Case cases[] = {
      {"no answers", "{}", "funcs = {'branch.a'}", 0, "offers no answer"},
      {"no funcs", "{'Cross', 'Wait'}", "", 0, "offers no answer"},
      {"fewer funcs than answers", "{'Cross', 'Wait'}", "funcs = {'branch.a'}", 1, "has no story function"},
      {"a files entry naming no script", "{'Cross', 'Wait'}", "funcs = {'branch.a', 'branch.b'}, files = {'', ''}", 2,
       "leads to branch.a in t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first two cases expect the same message, so a line left from the first would let the
    // second pass.
    log->lines.clear();
    ChoiceStory(c.answers, c.settings);
    module->StartAction();
    // Stops at whichever comes first, the form or the last line, because a choice with nothing to
    // offer never opens the form.
    ASSERT_TRUE(TapUntil([&] { return menus->IsFormOpen() || window.ShownContent() == "So be it."; }));
    EXPECT_EQ(menus->IsFormOpen(), c.offered > 0);
    if (c.offered > 0) {
      EXPECT_EQ(form.ShownCount(), c.offered);
      form.OnAnswer(0);
    }
    ASSERT_TRUE(TapUntil([&] { return Ended(); })) << "no hang";
    EXPECT_GE(log->Count(c.logged), 1) << c.logged;
    EXPECT_EQ(log->Count("ends reported for a batch"), 0);
    EXPECT_EQ(batches->ImmeFuncNum(), 0);
  }
}

}  // namespace
}  // namespace choicetest
