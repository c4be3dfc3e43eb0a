// The transfer's own list work on plain objects: saved stage commands
// rebuilt into commands, and the queued task list of a story function
// spliced around the resume line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/frame/processes/ProcessTransfer.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "tests/src/process/TransferDoubles.h"
#include "tests/support/SaveReplayKinds.h"
#include "tests/support/TestSupport.h"

namespace transfertest {
namespace {

using avg::ProcessTransfer;
using TaskList = avg::AVGActionManager::TaskList;

// Checks the rebuilding alone. The doubles are registered under the class names a saved kind maps
// to, so the result can be compared as text. None of the rebuilt commands is run here, so played
// stays empty.
class TransferRebuildTest : public ::testing::Test {
 protected:
  avg::ActionFactory factory;
  Strings played;
  void SetUp() override {
    testsupport::RegisterSaveReplayKinds();
    RegisterReplayDoubles(factory, &played);
  }
  // Each rebuilt command is turned into "Class(text)", which shows in one string both the class
  // chosen for the kind and the argument text passed on.
  Strings Rebuild(const Strings& saved) { return Describe(ProcessTransfer::RebuildPreActions(saved, factory)); }
};

TEST_F(TransferRebuildTest, SavedStringsRebuildInTheirOrderWithTheMainCameraLast) {
  struct Case {
    const char* what;
    Strings saved;
    Strings rebuilt;
  };
  // An entry splits at its first bar into kind and text: "bg|a|b" becomes kind bg with text "a|b",
  // and an entry without a bar is dropped. An effect's text splits again at the tilde, so "e1~f1"
  // makes two commands, while two tildes make none. Main camera entries are held back to the end,
  // where the later one replaces the earlier.
  const std::vector<Case> cases = {
      {"the record's kinds, camera last",
       {"bg|name:b1", "MainCamera|x:1", "BGM|id:5", "role|name:r1", "Talk|name:A content:hi"},
       {"BGCreateAction(name:b1)", "PlaySoundAction(id:5)", "ShowRoleExtAction(name:r1)",
        "TalkAction(name:A content:hi)", "MainCameraRecordAction(x:1)"}},
      {"an effect with a flag part", {"effect|e1~f1"}, {"EffectAction(e1)", "FlagEffectAction(f1)"}},
      {"an effect without one", {"effect|e1"}, {"EffectAction(e1)"}},
      {"an effect with two tildes", {"effect|e1~f1~g1"}, {}},
      {"an effect with an empty flag part", {"effect|e1~"}, {"EffectAction(e1)", "FlagEffectAction()"}},
      {"no bar; only the first bar separates", {"bgname:b1", "bg|a|b"}, {"BGCreateAction(a|b)"}},
      {"kinds without a replay", {"Shake|x:1", "OpenTextUI|y", "CameraType|1", "CameraALL|1", "BGCamera|1",
                                  "Selection|1", "CutIn|1"}, {}},
      {"matching is case-sensitive", {"bgm|id:1", "talk|x", "Bg|x"}, {}},
      {"two main cameras: the later one", {"MainCamera|x:1", "bg|b", "MainCamera|x:2"},
       {"BGCreateAction(b)", "MainCameraRecordAction(x:2)"}},
      {"an empty argument text is passed on", {"TalkCenter|"}, {"TextCenterAction()"}},
      {"every other kind",
       {"loopse|l", "fadeout|f", "cutin|c", "SE|s", "VOICE|v", "TalkType|t", "FG|g", "BG|b", "ControlTextUI|u",
        "SlideTween|w", "Item|i", "AdjustLayer|a", "ScreenRender|r", "TextPos|p"},
       {"PlaySoundAction(l)", "TweenAction(f)", "CutInShowAction(c)", "PlaySoundAction(s)", "PlayVoiceAction(v)",
        "TalkTypeAction(t)", "ImageCreateAction(g)", "BGCreateAction(b)", "TalkUIControAction(u)", "TweenAction(w)",
        "ImageCreateAction(i)", "AdjustLayerAction(a)", "SetDisplayColorAction(r)", "TalkPosAction(p)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rebuild(c.saved), c.rebuilt);
  }
}

TEST_F(TransferRebuildTest, AClassNoFolderRegisteredMakesNothingAndTheRestStays) {
  avg::ActionFactory bare;  // the story engine's own classes only
  testsupport::LogCapture log;
  const Strings rebuilt =
      Describe(ProcessTransfer::RebuildPreActions({"bg|b", "MainCamera|x:1", "Talk|name:A content:x"}, bare));
  ASSERT_EQ(rebuilt.size(), 1u);
  // This is the engine's own TalkAction and not a double, so Describe falls through to the bare
  // class name without the text.
  EXPECT_EQ(rebuilt[0], "TalkAction");
  EXPECT_EQ(log.Count("no command class BGCreateAction"), 1);
  EXPECT_EQ(log.Count("no command class MainCameraRecordAction"), 1);
}

// A function's queued list, written as its commands: "L<n>" a line with
// sequence number n, "B" the close of the batch of the commands since the
// last close, "W<word>" a glossary word for the next line (in no batch),
// anything else a batch member.
class TransferSpliceTest : public ::testing::Test {
 protected:
  // The order of these members matters: the context holds the address of the batch system and the
  // list holds that of the context. Members are destroyed in reverse, so the list goes before what
  // it points to.
  avg::BatchSystem batches;
  avg::TaskListContext context{&batches, {}, {}, {}};
  avg::AVGActionManager list{&context};
  Strings played;

  // Builds the task list from the short notation. The tasks own the commands, while open collects
  // plain pointers to those that the next batch close will count. Moving a unique_ptr into the
  // list does not move the object, so these pointers stay valid.
  void Queue(const Strings& commands) {
    TaskList tasks;
    std::vector<avg::ActionBase*> open;
    for (const std::string& c : commands) {
      std::unique_ptr<avg::ActionBase> action;
      if (c == "B") {
        // The exchange hands the collected members to the batch and leaves open empty, so the next
        // batch starts from nothing. In "L0 B L1 B" the first batch gets L0 and the second just
        // L1.
        action = std::make_unique<avg::BatchAction>(std::exchange(open, {}), &batches);
      } else if (c[0] == 'L') {
        action = std::make_unique<Line>(c, &played);
        // The number after the letter becomes the sequence number, so "L2" gets 2. SpliceInto
        // looks for the resume line by this number and not by its place in the list.
        action->Index = std::stoi(c.substr(1));
        open.push_back(action.get());
      } else if (c[0] == 'W') {
        // A word is left out of open because it does not report its end. A batch counting it would
        // wait forever.
        action = std::make_unique<Word>(c, &played);
      } else {
        action = std::make_unique<Cmd>(c, &played);
        open.push_back(action.get());
      }
      tasks.push_back(std::move(action));
    }
    list.SetWaitingTalkList(std::move(tasks));
    list.SetPosition(0);
    // The list is spliced while paused at its start, the state of a queue that has not begun to
    // play.
    list.SetPause(true);
  }
  TaskList Rebuilt(const Strings& names) {
    TaskList rebuilt;
    // The argument text is empty, so "Bg" shows up as "Bg()" in the expected lists.
    for (const std::string& n : names) rebuilt.push_back(std::make_unique<Replayed>(n, "", &played));
    return rebuilt;
  }
  Strings Splice(const Strings& commands, int startIndex, const Strings& rebuilt = {"Bg", "Cam"}) {
    Queue(commands);
    ProcessTransfer::SpliceInto(list, Rebuilt(rebuilt), startIndex, &batches);
    return Describe(list.WaitingTalkList());
  }
  // Plays the list to its end (at most `max` frames); whether it got there.
  bool PlayToTheEnd(int max = 200) {
    list.SetPause(false);
    for (int i = 0; i < max; ++i) {
      // The end is tested before each update, so a list that is already through takes no frame. A
      // batch whose members do not all report would hold the position, and the limit then makes
      // this return false.
      if (list.Position() >= static_cast<int>(list.WaitingTalkList().size())) return true;
      list.Update(1.0f / 30);
    }
    return false;
  }
};

TEST_F(TransferSpliceTest, TheRebuiltStageJoinsTheResumeLinesBatchBehindAPreloadStep) {
  struct Case {
    const char* what;
    Strings queued;
    int startIndex;
    Strings spliced;
  };
  // In the first row the resume line is L2. L0 stays as the first command, while B, L1, B and x
  // between them go. The rebuilt Bg and Cam follow L0, and the batch that closes L2 now counts Bg,
  // Cam, L0 and L2. Later batches are untouched. In the last row a, L0 and b are removed, so their
  // batch must forget them and keeps L1 alone, or it would wait for commands that no longer exist.
  const std::vector<Case> cases = {
      {"the lines before the resume line go, the first command stays and runs ahead of the rebuilt stage",
       {"L0", "B", "L1", "B", "x", "L2", "B", "L3", "B"},
       2,
       {"Preload", "L0", "Bg()", "Cam()", "L2", "Batch[Bg() Cam() L0 L2]", "L3", "Batch[L3]"}},
      {"a sequence number no line carries leaves the list whole",
       {"a", "L0", "B", "L1", "B"},
       7,
       {"Preload", "Bg()", "Cam()", "a", "L0", "Batch[Bg() Cam() a L0]", "L1", "Batch[L1]"}},
      {"the resume line first: nothing lies between",
       {"L0", "B", "L1", "B"},
       0,
       {"Preload", "Bg()", "Cam()", "L0", "Batch[Bg() Cam() L0]", "L1", "Batch[L1]"}},
      {"the resume line second: nothing lies between",
       {"a", "L0", "B", "L1", "B"},
       0,
       {"Preload", "a", "Bg()", "Cam()", "L0", "Batch[Bg() Cam() a L0]", "L1", "Batch[L1]"}},
      {"no batch close: one batch of the rebuilt stage and every command",
       {"a", "L0"},
       0,
       {"Preload", "a", "Bg()", "Cam()", "L0", "Batch[Bg() Cam() a L0]"}},
      {"the resume line's own glossary words stay and are told they resume; an earlier line's go",
       {"a", "B", "Wx", "L1", "B", "Wy", "b", "Wz", "L2", "B", "L3", "B"},
       2,
       {"Preload", "a", "Bg()", "Cam()", "Wy*", "Wz*", "L2", "Batch[Bg() Cam() a L2]", "L3", "Batch[L3]"}},
      {"a first command that is a word runs ahead as the first, not as the resumed line's",
       {"Wa", "L0", "B", "Wb", "L1", "B"},
       1,
       {"Preload", "Wa", "Bg()", "Cam()", "Wb*", "L1", "Batch[Bg() Cam() L1]"}},
      {"an empty list: the rebuilt stage alone", {}, 0, {"Preload", "Bg()", "Cam()", "Batch[Bg() Cam()]"}},
      {"a batch close first: the rebuilt stage alone, the later close keeps its surviving members",
       {"B", "a", "L0", "b", "L1", "B", "L2", "B"},
       1,
       {"Preload", "Bg()", "Cam()", "Batch[Bg() Cam()]", "L1", "Batch[L1]", "L2", "Batch[L2]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Splice(c.queued, c.startIndex), c.spliced);
    // The record is shared by the rows, so it is emptied before each play.
    played.clear();
    EXPECT_TRUE(PlayToTheEnd()) << "every batch completes";
    const Strings& after = Describe(list.WaitingTalkList());
    Strings expectedPlay;
    // The preload step and the batches do not write to played, so they are taken out of the
    // expected order. What remains are the doubles, including a resumed word with its star.
    for (const std::string& d : after)
      if (d != "Preload" && d.rfind("Batch[", 0) != 0) expectedPlay.push_back(d);
    EXPECT_EQ(played, expectedPlay) << "each command ran once, in list order";
    // The batch system is shared by the rows too. A count left over here would mean that a member
    // was counted but did not report, and it would carry into the next row.
    EXPECT_EQ(batches.ImmeFuncNum(), 0);
  }
}

}  // namespace
}  // namespace transfertest
