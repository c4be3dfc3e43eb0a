// The story module: calling story functions by name, numbering lines and
// choices per function, the hand-off of a finished queue, and the command
// classes scripts create by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/talk/TalkAction.h"

namespace storytest {
namespace {

// Script functions here are lambdas in the fixture's host table, and they run inside the module
// call that names them. What a function queues can therefore be checked as soon as the call
// returns.
class StoryModuleTest : public StoryTest {
 protected:
  // Queues a talk line into the open batch and hands back a borrowed pointer. The pointer is taken
  // before the move, because the module owns the line afterwards, so it may be read just as long
  // as the module keeps that line.
  avg::TalkAction* Line(const std::string& name) {
    auto line = std::make_unique<avg::TalkAction>("name:" + name + " content:Hello world texttype:1");
    avg::TalkAction* raw = line.get();
    module.AddAction(std::move(line));
    return raw;
  }
};

TEST_F(StoryModuleTest, LinesAndChoicesAreNumberedFromZeroInEachFunction) {
  std::vector<avg::ActionBase*> numbered;
  std::vector<Probe*> others;
  host.functions["first"] = [&] {
    numbered.push_back(Line("A"));
    others.push_back(Queue("flag"));
    numbered.push_back(Line("B"));
    CloseBatch();
    // The choice enters the vector before line C but the module after it. Numbers follow the order
    // of the AddAction calls, not of construction: A 0, B 1, C 2, choice 3, so numbered[2] holds 3
    // and numbered[3] holds 2.
    auto choice = std::make_unique<avg::SelectFunctionAction>();
    numbered.push_back(choice.get());
    numbered.push_back(Line("C"));  // the choice's question
    module.AddAction(std::move(choice));
    CloseBatch();
    module.ChangeLoadState();  // what the end-of-function marker's creation does
  };
  host.functions["second"] = [&] {
    numbered.push_back(Line("D"));
    CloseBatch();
    module.ChangeLoadState();
  };
  module.CallLuaFunc("first", false);
  ASSERT_EQ(numbered.size(), 4u);
  EXPECT_EQ(numbered[0]->Index, 0);
  EXPECT_EQ(numbered[1]->Index, 1);
  EXPECT_EQ(numbered[2]->Index, 3) << "the choice was queued after its question";
  EXPECT_EQ(numbered[3]->Index, 2);
  EXPECT_EQ(others[0]->Index, -1);
  for (const auto& action : module.CurAM()->WaitingTalkList()) {
    if (dynamic_cast<avg::BatchAction*>(action.get())) {
      EXPECT_EQ(action->Index, -1);
    }
  }
  EXPECT_TRUE(module.isLoadSuccess());
  module.CallLuaFunc("second", false);
  EXPECT_EQ(numbered[4]->Index, 0) << "the next function starts again at 0";
}

// The cases share one module and depend on their order. A name whose table is unknown, or one with
// two dots, is refused before the current function name is set, so the last two cases still report
// gone from the case before them.
TEST_F(StoryModuleTest, FunctionsAreCalledByPlainOrTableNameAndMissingOnesAreLogged) {
  struct Case {
    std::string name;
    std::string called;        // what ran, "" for nothing
    std::string functionName;  // CurFunctionName afterwards
    std::string logged;        // "" for no error line
  };
  host.tables = {"branch"};
  Strings called;
  host.functions["main"] = [&] { called.push_back("main"); };
  host.functions["branch.next"] = [&] { called.push_back("branch.next"); };
  const std::vector<Case> cases = {
      {"main", "main", "main", ""},
      {"missing", "", "missing", ""},  // a missing plain function is not logged
      {"branch.next", "branch.next", "next", ""},
      {"branch.gone", "", "gone", "branch.gone not found"},
      {"nowhere.next", "", "gone", "nowhere not found !"},
      {"a.b.c", "", "gone", "do not support call of this function:a.b.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    called.clear();
    testsupport::LogCapture lines;
    module.CallLuaFuncByName(c.name);
    EXPECT_EQ(called, c.called.empty() ? Strings{} : Strings{c.called});
    EXPECT_EQ(module.CurFunctionName(), c.functionName);
    if (!c.logged.empty()) EXPECT_EQ(lines.Count(c.logged), 1);
    else EXPECT_EQ(lines.Count("[ERROR]"), 0);
  }
}

TEST_F(StoryModuleTest, CallingInAFileSwitchesTheScriptAndEmptyNamesAreLogged) {
  host.functions["main"] = [] {};
  module.CallLuaFuncInFile("AVG/Story/chapter1.lua", "main", false);
  // The path loses its extension for the script host, and its folders too for CurrentScript:
  // AVG/Story/chapter1.lua gives AVG/Story/chapter1 and then chapter1.
  EXPECT_EQ(host.scriptsRun, (Strings{"AVG/Story/chapter1"}));
  EXPECT_EQ(module.CurrentScript(), "chapter1");
  ASSERT_NE(module.CurAM(), nullptr);
  EXPECT_TRUE(module.CurAM()->Pause()) << "a fresh list waits for the story process";
  module.StartAction();
  EXPECT_FALSE(module.CurAM()->Pause());

  avg::AVGActionManager* before = module.CurAM();
  // One call lacks the file and the other the function. Both log the same line, which makes the
  // count of 2, and both leave the old list in place.
  module.CallLuaFuncInFile("", "main", false);
  module.CallLuaFuncInFileWithHandle("chapter2.lua", "", nullptr);
  EXPECT_EQ(log->Count("CallLuaFuncInFile file or func is null"), 2);
  EXPECT_EQ(module.CurAM(), before) << "nothing else happened";
  // Unlike the file variants, this call logs the empty name and still leaves a list to work with,
  // though an empty one.
  module.CallLuaFunc("", false);
  EXPECT_EQ(log->Count("CallLuaFunc func is null"), 1);
  EXPECT_NE(module.CurAM(), nullptr);
  EXPECT_TRUE(module.CurAM()->WaitingTalkList().empty());
}

TEST_F(StoryModuleTest, AFinishedQueueGoesToTheTransferHandleAndToTheCallersOwnHandleOnce) {
  Strings seen;
  // The list size is recorded at the moment of the hand-off. It is 2 while the function is still
  // running and 3 at the second hand-off, because end-marker was appended in between.
  module.LoadActionCompleteHandle = [&](avg::AVGActionManager& list) {
    seen.push_back("transfer:" + std::to_string(list.WaitingTalkList().size()));
  };
  host.functions["f"] = [&] {
    Queue("a");
    CloseBatch();
    module.ChangeLoadState();
    Straight("end-marker");  // appended after the hand-off
  };
  module.CallLuaFuncWithHandle("f", [&](avg::AVGActionManager&) { seen.push_back("caller"); });
  EXPECT_EQ(seen, (Strings{"transfer:2", "caller"}));
  module.ChangeLoadState();
  EXPECT_EQ(seen, (Strings{"transfer:2", "caller", "transfer:3"})) << "the caller's handle is one-shot";
  module.Dispose();
  module.ChangeLoadState();
  EXPECT_EQ(seen.size(), 3u) << "without a task list nothing is handed on";
}

TEST_F(StoryModuleTest, CommandsWithoutATaskListAreDroppedAndInsertionsAreUnnumbered) {
  EXPECT_EQ(module.AddActionByTrim(std::make_unique<avg::TalkAction>("name:A content:x")), nullptr);
  NewList();
  Straight("current");
  Straight("later");
  // The current command is at position 0, so the list goes from current, later to current,
  // inserted, later. The pair then goes in at the same place: current, B, p, inserted, later,
  // which is why inserted ends at index 3.
  avg::ActionBase* inserted = module.AddActionLaterCurrentAction(std::make_unique<avg::TalkAction>("name:A content:x"));
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->Index, -1);
  avg::AVGActionManager::TaskList two;
  two.push_back(std::make_unique<avg::TalkAction>("name:B content:y"));
  two.push_back(std::make_unique<Probe>("p", &trace));
  module.AddActionListLaterCurrentAction(std::move(two));
  const auto& list = module.CurAM()->WaitingTalkList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1]->Index, -1);
  EXPECT_EQ(list[3].get(), inserted);
  EXPECT_EQ(list[4]->ClassName(), "Probe");
}

TEST_F(StoryModuleTest, ScriptsCreateCommandsByClassNameAndAnUnknownNameMakesNothing) {
  avg::ActionFactory& actions = module.Actions();
  auto line = actions.Create("TalkAction", "name:A content:Hi");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->target, "A");
  EXPECT_NE(actions.Create("CatchStartAction", ""), nullptr);
  EXPECT_NE(actions.Create("CatchEndAction", "ignored"), nullptr);
  EXPECT_EQ(actions.Create("NoSuchAction", "a:1"), nullptr);
  EXPECT_EQ(log->Count("ExecAction: no command class NoSuchAction"), 1);
  // A creator may throw on text it cannot parse. Create catches the exception, logs its message
  // and returns null, so a bad command from a script does not unwind into the caller.
  actions.Register("Throwing", [](std::string_view) -> std::unique_ptr<avg::ActionBase> {
    throw std::invalid_argument("bad text");
  });
  EXPECT_EQ(actions.Create("Throwing", "x"), nullptr);
  EXPECT_EQ(log->Count("failed: bad text"), 1);
}

TEST_F(StoryModuleTest, ResetSceneDropsTheListAndResetsTheStage) {
  NewList();
  Straight("a");
  int stageResets = 0;
  // The stage reset is a hook, counted here to show that it runs once per reset. Stepping frames
  // afterwards has to work with no list at all, and the queued command must not play.
  module.onResetStage = [&] { ++stageResets; };
  module.ResetScene();
  EXPECT_EQ(module.CurAM(), nullptr);
  EXPECT_EQ(stageResets, 1);
  Frames(2);
  EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace storytest
