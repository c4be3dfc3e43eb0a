// The script command interface called from Lua story functions in the
// running main scene: which commands each operation queues and where, the
// routing of character, cut-in and text calls, the preference calls, and
// what a failing script, function or call leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/story/commands/EndFunctionAction.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace storytest {
namespace {

using engine::LuaValue;

// Each class is made with the same argument text, so the test shows that the script name alone
// picks the command. Every round needs a batch with just that one command in it, which the reset
// at the end of the loop provides.
TEST_F(HelperSceneTest, ExecActionMakesEveryScriptCommandClassByNameIntoThePendingBatch) {
  const char* classes[] = {
      "TalkAction", "TalkPosAction", "TalkTypeAction", "TalkUIControAction", "TextCenterAction", "NovelAction",
      "NovelControlAction", "PlaySoundAction", "PlayVoiceAction", "StopSoundAction", "MoviePlayAction",
      "NameInputAction", "JumpAction", "RestrictAction", "WaitAction", "CatchStartAction", "CatchEndAction",
      "EndingAction", "FlagSaveAction", "JumpToFunctionInFile", "ReturnAction", "SamleAction", "TransferFlagAction",
      "TweenAction", "AdjustLayerAction", "ShowRoleExtAction", "AnimCreateAction", "AnimExecAction",
      "TextCreateAction", "BGCreateAction", "ImageCreateAction", "CutInShowAction", "EffectAction", "MixAction",
      "RoleDelAllAction", "CameraBatchTween", "MainCameraRecordAction", "DisplayWordAction", "FlagEffectAction",
      "SetDisplayColorAction", "SetUpShakeAction", "SetShakeXAction", "SetShakeYAction"};
  for (const char* cls : classes) {
    SCOPED_TRACE(cls);
    // A wait without its time is refused, so the wait gets one.
    const std::string args = std::string(cls) == "WaitAction" ? "name:a content:b t:1" : "name:a content:b";
    Call(std::string("Helper.ExecAction('") + cls + "', '" + args + "')");
    const Texts pending = Pending();
    // A fatal check, because the lines below index element 0 of the pending list.
    ASSERT_EQ(batches->PendingActions().size(), 1u);
    EXPECT_EQ(batches->PendingActions()[0]->ClassName(), cls);
    // A class may describe itself with the argument text it was given or with empty brackets, so
    // TalkAction may read "TalkAction(name:a content:b)" or "TalkAction()". Anything else, such as
    // a rewritten argument, fails and is printed.
    EXPECT_TRUE(pending[0] == std::string(cls) + "(" + args + ")" || pending[0] == std::string(cls) + "()")
        << pending[0];
    EXPECT_TRUE(Listed().empty()) << "nothing goes straight into the list";
    // Empties the pending batch without listing it; otherwise the next class would be the second
    // element and the size check would stop the test.
    batches->ResetBatch();
  }
}

// A class name that cannot be made is no Lua error: the call returns, the global after it is set,
// and the function reaches its end. The batch then closes with nothing in it, hence
// BatchAction[0], and the load still counts as complete.
TEST_F(HelperSceneTest, AnUnknownClassIsLoggedQueuesNothingAndTheFunctionGoesOn) {
  Call("Helper.ExecAction('LanternAction', 'lit:1')\nafter = true\nHelper.Batch()\nHelper.EndFunction()");
  EXPECT_EQ(log->Count("no command class LanternAction"), 1);
  EXPECT_EQ(Lua().Get<bool>("after"), true);
  EXPECT_EQ(Listed(), (Texts{"BatchAction[0]", "EndFunctionAction()"}));
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(failedCalls, 0);
}

// Looks at the list from inside the completion callback, the one moment between queueing and
// running. The three locals are filled there and checked after Call() returns.
TEST_F(HelperSceneTest, EndFunctionHandsOverTheListBeforeAnyCommandRunsThenEndsIt) {
  Texts seen;
  bool pausedThen = false;
  bool afterEndSetThen = true;
  // This replaces the handler set in SetUp, so it has to count completeCalls itself. It holds the
  // test's locals by reference and may therefore be called only while this test body runs.
  module->LoadActionCompleteHandle = [&](avg::AVGActionManager& list) {
    ++completeCalls;
    // The texts are taken now because the list still grows: EndFunctionAction() is missing from
    // this snapshot but present in Listed() after the call.
    for (const auto& a : list.WaitingTalkList()) {
      seen.push_back(Describe(*a));
      EXPECT_EQ(a->GetState(), avg::ActionState::NotStart) << Describe(*a);
    }
    // The list must still be paused here; were it running, the commands could leave NotStart
    // before the receiver of the list had seen them.
    pausedThen = list.Pause();
    // A Lua global that was never assigned gives no value, so has_value() tells whether the script
    // line after Helper.EndFunction() has run yet.
    afterEndSetThen = Lua().Get<bool>("afterEnd").has_value();
  };
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nHelper.EndFunction()\nafterEnd = true");
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(seen, (Texts{"WaitAction(t:1)", "BatchAction[1]"})) << "the marker is appended after the hand-over";
  EXPECT_TRUE(pausedThen);
  EXPECT_FALSE(afterEndSetThen) << "the hand-over happens inside the EndFunction call";
  EXPECT_EQ(Listed(), (Texts{"WaitAction(t:1)", "BatchAction[1]", "EndFunctionAction()"}));
  EXPECT_TRUE(PlayToTheEnd());
}

// Shows the two ways into the list. Straight commands are listed at the moment of the call, while
// ExecAction commands wait in the pending batch until Helper.Batch() moves them over.
TEST_F(HelperSceneTest, StraightCommandsGoIntoTheListBetweenBatchesAndReportToNoBatch) {
  Call(R"(
    Helper.PreLoadAssetBundleSet()
    Helper.ExecAction('PlaySoundAction', 'stype:bgm path:bgm_story')
    Helper.UnlockDictionItem(12, 'tide')
    Helper.Batch()
    Helper.EndLabelFunction()
    Helper.EndFunction()
  )");
  // The order differs from the script: UnlockDictionItem is called after PlaySoundAction but
  // listed before it, since the sound waits for its batch to close. BatchAction[1] counts the
  // sound alone; the two straight commands before it are no members.
  EXPECT_EQ(Listed(), (Texts{"PreLoadAssetBundleAction()", "UnlockDictionaryItemAction(12 tide)",
                             "PlaySoundAction(stype:bgm path:bgm_story)", "BatchAction[1]", "EndLabelFunction()",
                             "EndFunctionAction()"}));
  EXPECT_TRUE(PlayToTheEnd());
  // A straight command that reported its end to the batch system would upset this count or log a
  // stray report, so both are checked once the list has played out.
  EXPECT_EQ(batches->ImmeFuncNum(), 0) << "only the batch member counted, and its batch is over";
  EXPECT_EQ(log->Count("ends reported for a batch"), 0);
}

// Covers calls made when the module has no list to add to. They must return normally rather than
// raise a Lua error, and EndFunction must not announce a completed load.
TEST_F(HelperSceneTest, WithoutATaskListTheStraightCommandsAreDropped) {
  module->Dispose();
  // Runs the chunk in the Lua state directly instead of through Call(), so the commands meet the
  // module just as Dispose() left it.
  ASSERT_TRUE(Lua().Run("Helper.EndFunction() Helper.EndLabelFunction() Helper.Batch() Helper.PreLoadAssetBundleSet()",
                        "test"));
  EXPECT_EQ(module->CurAM(), nullptr);
  EXPECT_EQ(completeCalls, 0);
}

// The first close takes the wait with it, so the second finds no members. A batch with no members
// has no end to wait for; if it were not complete from the start, the list would hang on it.
TEST_F(HelperSceneTest, TwoBatchCallsInARowGiveAnEmptySecondBatchThatCompletesAtOnce) {
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nHelper.Batch()\nHelper.EndFunction()");
  EXPECT_EQ(Listed(), (Texts{"WaitAction(t:1)", "BatchAction[1]", "BatchAction[0]", "EndFunctionAction()"}));
  // Index 2 is the empty batch, after the wait and its own BatchAction[1]. The state is read
  // before anything is played, so the completion comes from queueing and not from a frame.
  EXPECT_EQ(module->CurAM()->WaitingTalkList()[2]->GetState(), avg::ActionState::Complete);
  EXPECT_TRUE(PlayToTheEnd());
}

// The setters and getters work while the function is still queueing, so a script can branch on a
// value it has just stored. A key never set reads as 0 or as the empty string, not as nil.
TEST_F(HelperSceneTest, ParamIntAndParamStringActAtOnceWhileTheFunctionQueues) {
  Call(R"(
    Helper.SetParamInt('ferry_crossings', 4)
    crossings = Helper.GetParamInt('ferry_crossings')
    none = Helper.GetParamInt('never_set')
    Helper.SetParamString('ferryman', 'Garv')
    ferryman = Helper.GetParamString('ferryman')
    nobody = Helper.GetParamString('never_set')
  )");
  EXPECT_EQ(Lua().Get<int>("crossings"), 4);
  EXPECT_EQ(Lua().Get<int>("none"), 0);
  EXPECT_EQ(Lua().Get<std::string>("ferryman"), "Garv");
  EXPECT_EQ(Lua().Get<std::string>("nobody"), "");
  // Reads the number back past the script interface, which shows that SetParamInt writes to the
  // engine's preferences under the unchanged key.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ferry_crossings"), 4);
  EXPECT_TRUE(Pending().empty());
}

// The name decides the route: the c-sword names are handled as cut-ins, a name holding "item" as
// an item, the others as characters. The routing sees the name with its dashes; the queued text
// carries underscores, as in zub-normal and zub_normal. AlphaRoleAction takes its alpha on a scale
// of 255, so 51 is queued as 51 / 255 = 0.2, while its time of 300 passes through as it is.
TEST_F(HelperSceneTest, CharacterAndCutInCallsAreRoutedByTheNameAsTheScriptGaveIt) {
  struct Case {
    const char* what;
    const char* call;
    Texts pending;
  };
  // This scene packs no character or cut-in tables: an entrance or an
  // expression change of a name the tables do not know queues nothing
  // (tests/src/role and tests/src/cutin show them with their tables); the
  // moves, fades and removals go by the name on stage.
  const Case cases[] = {
      {"an unknown cut-in's entrance", "Helper.CharaAppAll('c-sword-1', {x = 10, y = 20}, 0, 3, 0.5, '')", {}},
      {"an unknown character's entrance", "Helper.CharaAppAll('hero-smile', {x = -240, y = 0}, 1, 0, 0.5, '')", {}},
      {"an unknown cut-in's expression", "Helper.ChangeEmotionAction('c-sword-2', 4, '')", {}},
      {"an unknown character's expression", "Helper.ChangeEmotionAction('garv-angry', 2, '')", {}},
      {"a cut-in never moves", "Helper.MoveRoleAction('c-sword-1', {x = 1, y = 2}, 1, 0)", {}},
      {"a character move", "Helper.MoveRoleAction('zub-normal', {x = 100, y = 0}, 0.5, 0.25)",
       {"TweenAction(RoleName:zub_normal Time:0.5 FuncName:0 Name:ROLE X:100 Y:0)"}},
      {"a cut-in removal", "Helper.DelectRoleAction('c-sword-1', 0, 0.5, 9)",
       {"TweenAction(RoleName:c_sword_1 Alpha:0 Time:0.5 FuncName:13)"}},
      {"a character removal", "Helper.DelectRoleAction('garv-normal', 3, 0.5, 9)",
       {"TweenAction(RoleName:garv_normal OffX:150 Time:0.5 FuncName:2)"}},
      {"the alpha turns - into _", "Helper.AlphaRoleAction('zub-normal', 51, 300)",
       {"TweenAction(RoleName:zub_normal Alpha:0.2 Time:300 FuncName:1 Name:ROLE)"}},
      {"no item shown: nothing to remove", "Helper.DelectRoleAction('lantern-item', 0, 0.5, 0)", {}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call(c.call);
    // The whole list is compared, so an empty expectation means that the call queued nothing at
    // all, not merely that one command is absent.
    EXPECT_EQ(Pending(), c.pending);
    // Keeps what this case queued out of the next comparison.
    batches->ResetBatch();
  }
}

// This scene has no image table: an item picture it cannot look up is not
// shown, and removing by a name that holds "item" then has nothing to fade
// (the item's own commands are the stage tests' matter).
TEST_F(HelperSceneTest, AnUnknownItemIsNotShownAndItsRemovalQueuesNothing) {
  // ItemShow is the flag that tells whether an item is on stage. It must stay false through a
  // failed show, because the removal depends on it to know that there is nothing to fade.
  avg::BackCanvasComponent* canvas = avg::GameEntry::BackCanvas();
  ASSERT_NE(canvas, nullptr);
  Call("Helper.ItemAppAll('lantern', 2, 0.5)");
  EXPECT_EQ(Pending(), Texts{});
  EXPECT_FALSE(canvas->ItemMgr()->ItemShow);
  batches->ResetBatch();
  Call("Helper.DelectRoleAction('the-item-of-zub', 0, 0.25, 0)");
  EXPECT_EQ(Pending(), Texts{});
  EXPECT_FALSE(canvas->ItemMgr()->ItemShow);
}

// The removal is called between two batch closes and is listed between them, without waiting for
// the second. Both batches read [0]: the unknown lantern queued nothing into the first, and the
// removal is no member of the second.
TEST_F(HelperSceneTest, RemovingEveryCharacterGoesStraightIntoTheList) {
  Call("Helper.ItemAppAll('lantern', 2, 0.5)\nHelper.Batch()\nHelper.DelectAllRoleAction(0.5, 0)\nHelper.Batch()");
  EXPECT_EQ(Listed(), (Texts{"BatchAction[0]", "RoleDelAllAction(0.5)", "BatchAction[0]"}));
  EXPECT_FALSE(avg::GameEntry::BackCanvas()->ItemMgr()->ItemShow);
  EXPECT_TRUE(PlayToTheEnd());
  EXPECT_EQ(log->Count("ends reported for a batch"), 0) << "the straight removal counted for no batch";
}

// Pins the exact text each call builds, since the commands get their arguments from that text. Its
// order is the command's, not the call's: FadeOut(1, '#000000', 0.8, -2001) becomes Time:1,
// ColorStr:#000000, Alpha:0.8, Layer:-2001. These alphas are already fractions and pass unscaled,
// unlike the one in AlphaRoleAction. BGDel and FGDel share FuncName:5 and are told apart by
// ImageType 1 and 2.
TEST_F(HelperSceneTest, BackgroundForegroundAndMaskCallsQueueTheirCommandTexts) {
  struct Case {
    const char* call;
    // Empty where the call must queue nothing.
    Texts pending;
  };
  const Case cases[] = {
      {"Helper.FadeIn(1, 0.5, '', 3)", {"TweenAction(Alpha:1 Time:0.5 FuncName:8 Layer:3)"}},
      {"Helper.FadeOut(1, '#000000', 0.8, -2001)",
       {"TweenAction(Time:1 FuncName:9 ColorStr:#000000 Alpha:0.8 Layer:-2001 Imme:True)"}},
      {"Helper.SlideIn(0.5, 'Left', 'x', 2)", {"TweenAction(Time:0.5 SlideDir:Left FuncName:6 Layer:2)"}},
      {"Helper.SlideOut(0.5, 'Up', '#ffffff', 1, 2)",
       {"TweenAction(Time:0.5 SlideDir:Up FuncName:7 ColorStr:#ffffff Alpha:1 Layer:2)"}},
      // This scene has no image table: a picture name it cannot look up queues
      // nothing (the picture commands' texts are the stage tests' matter).
      {"Helper.BGSet('bg_night', 1, 'posx:AX')", {}},
      {"Helper.BGDel(0.5, true, 0.25)",
       {"TweenAction(Name: FuncName:5 Alpha:0 Time:0.5 DelayTime:0.25 Seed:0 ImageType:1 Imme:True)"}},
      {"Helper.FGSet('fg_window', 0.5)", {}},
      {"Helper.FGSetLayer('fg_window', 0.5, -1)", {}},
      {"Helper.FGDel(0.5)", {"TweenAction(Name: FuncName:5 Alpha:0 Time:0.5 ImageType:2)"}},
      {"Helper.UnlockCG('bg_night')", {}},
      {"Helper.ShakeTween(2)", {"ShakeTween()"}},
      {"Helper.MoviePlay('marsh')", {"MoviePlayAction(marsh)"}},
      {"Helper.OpenSelectRoleView()", {"ScriptSelectRoleAction()"}},
      {"Helper.DoCode('next', {1, 'two'})", {"DoCodeAction(next)"}},
      {"Helper.DoCode('next')", {"DoCodeAction(next)"}},
      {"Helper.CreateSelectFunctionAction({'Cross', 'Wait'}, {}, {time = 5, defFn = 'branch.wait'})",
       {"SelectFunctionAction()"}},
      {"Helper.CreateSelectFunctionAction({'Cross'}, {'branch.cross'}, {time = 5})", {"SelectFunctionAction()"}},
      {"Helper.PlayRoleVoice('cv_garv_001')", {}},  // no voice is known before the voice index
      {"Helper.ShowRoleAction('garv', {x = 0}, 1, 0.5, 0, {}) Helper.BgTargetSet(0, 0, 1, 1, 0) Helper.Init()", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Call(c.call);
    EXPECT_EQ(Pending(), c.pending);
    // None of the scripts closes a batch, so a listed command here would mean that the call had
    // bypassed the pending batch.
    EXPECT_TRUE(Listed().empty());
    batches->ResetBatch();
  }
}

// The text of a choice is just "SelectFunctionAction()", so its content can only be checked on the
// object itself. The settings are read after the story function has returned, so the command must
// keep the table usable beyond that call.
TEST_F(HelperSceneTest, AChoiceKeepsItsAnswersAndTheScriptsSettingsTable) {
  Call("Helper.CreateSelectFunctionAction({'Cross tonight', 'Wait for dawn'}, {}, "
       "{time = 5, defFn = 'branch.wait', funcs = {'branch.cross', 'branch.wait'}})");
  ASSERT_EQ(batches->PendingActions().size(), 1u);
  // The pending batch still owns the command; the pointer is good only until the batch is reset or
  // closed.
  auto* choice = dynamic_cast<const avg::SelectFunctionAction*>(batches->PendingActions()[0].get());
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->Contents(), (Texts{"Cross tonight", "Wait for dawn"}));
  EXPECT_EQ(choice->Settings().Get<int>("time"), 5);
  EXPECT_EQ(choice->Settings().Get<std::string>("defFn"), "branch.wait");
  EXPECT_EQ(choice->Settings().Get<Texts>("funcs"), (Texts{"branch.cross", "branch.wait"}));
}

// ShowText picks its command while the function queues, from what earlier calls have asked for; no
// command has run yet. With no window open the line is dropped. Opening it gives texttype:0, and
// talktype:1 changes that to 1. Novel mode turns lines into NovelAction, which carries no speaker.
// Leaving novel mode closes the window, so a new control:1 is needed.
TEST_F(HelperSceneTest, ShowTextFollowsTheTextTypeSetByTheCommandsQueuedBeforeIt) {
  Call(R"(
    Helper.ShowText('Garv', 'dropped, no window yet')
    Helper.ExecAction('TalkUIControAction', 'control:1')
    Helper.ShowText('Garv', 'The water has never read them.')
    Helper.ExecAction('TalkTypeAction', 'talktype:1')
    Helper.ShowText('', 'The bell rang a fourth time.')
    Helper.ExecAction('NovelControlAction', 'control:novel_st')
    Helper.ShowText('Zub', 'A page of the tide tables.')
    Helper.ExecAction('NovelControlAction', 'control:novel_end')
    Helper.ShowText('Zub', 'dropped, novel mode is over')
    Helper.ExecAction('TalkUIControAction', 'control:1')
    Helper.ShowText('Zub', 'Four bells.')
    Helper.ExecAction('TalkUIControAction', 'control:0')
    Helper.ShowText('Zub', 'dropped, the window is closed')
  )");
  // Thirteen calls leave ten commands, as three lines are dropped. "Four bells." still has
  // texttype:1: the type set before novel mode outlives both that mode and the reopening of the
  // window.
  EXPECT_EQ(Pending(), (Texts{"TalkUIControAction(control:1)",
                              "TalkAction(name:Garv content:The water has never read them. texttype:0)",
                              "TalkTypeAction(talktype:1)", "TalkAction(name: content:The bell rang a fourth time. texttype:1)",
                              "NovelControlAction(control:novel_st)", "NovelAction(content:A page of the tide tables.)",
                              "NovelControlAction(control:novel_end)", "TalkUIControAction(control:1)",
                              "TalkAction(name:Zub content:Four bells. texttype:1)", "TalkUIControAction(control:0)"}));
}

// Each pcall leaves its success flag and its message in globals, so the script itself runs on and
// the results can be read from outside after it ends.
TEST_F(HelperSceneTest, ABindingCallWithBadArgumentsIsALuaErrorTheScriptCanCatch) {
  Call(R"(
    okFade, errFade = pcall(Helper.FadeIn, 'bright', 0.5, '', 3)
    okText, errText = pcall(Helper.ShowText, 'Garv')
    okExec, errExec = pcall(Helper.ExecAction, {}, 'x:1')
  )");
  struct Case {
    const char* ok;
    const char* err;
    const char* message;
  };
  // Through pcall Lua cannot name the function, so the message names the argument.
  const Case cases[] = {{"okFade", "errFade", "bad argument #1 to '?' (number expected, got string)"},
                        {"okText", "errText", "bad argument #2 to '?' (string expected, got no value)"},
                        {"okExec", "errExec", "bad argument #1 to '?' (string expected, got table)"}};
  for (const Case& c : cases) {
    // Get gives an optional, so this also fails when the global is missing, that is, when the
    // script never got as far as this pcall.
    EXPECT_EQ(Lua().Get<bool>(c.ok), false) << c.ok;
    const std::string err = Lua().Get<std::string>(c.err).value_or("");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // A refused call must leave no half-made command behind for the next batch to pick up.
  EXPECT_TRUE(Pending().empty());
}

TEST_F(HelperSceneTest, AStoryFunctionThatStopsAtALuaErrorIsReportedWithItsScriptFunctionAndLine) {
  // The body starts on line 3 of the script (Call wraps it in branch.f).
  struct Case {
    const char* what;
    const char* body;
    int line;
    const char* message;  // after "AVG/Story/t.lua.bytes:<line>: "
  };
  const Case cases[] = {
      {"error()", "Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nerror('no lantern')", 5, "no lantern"},
      {"indexing nil", "Helper.ExecAction('WaitAction', 't:1')\nlocal lantern = nil\nlantern.lit = true", 5,
       "attempt to index a nil value (local 'lantern')"},
      {"a call of nil", "Helper.Batch()\nHelper.ShowTxet('', 'A line.')", 4, "attempt to call a nil value (field 'ShowTxet')"},
      {"bad arguments to Helper", "Helper.Batch()\n\nHelper.ShowText('Zub', {})", 5, "bad argument #2 to 'ShowText'"},
      {"an endless loop", "Helper.ExecAction('WaitAction', 't:1')\nwhile true do end", 4,
       "stopped after 200000 Lua instructions"},
  };
  // The budget makes the endless loop end in an error soon. It is set through a static call and is
  // not tied to this scene, so it must be put back below; the loop uses only non-fatal checks,
  // which lets the test reach that line.
  avg::LuaModule::SetInstructionBudget(200000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is checked for exactly one report, so lines from earlier cases have to go first.
    log->lines.clear();
    completeCalls = failedCalls = 0;
    // The appended batch close and end are never reached. Had the function run on past its error,
    // EndFunctionAction() would show up in the list and completeCalls would be 1.
    Call(std::string(c.body) + "\nHelper.Batch()\nHelper.EndFunction()");
    const std::string at = "AVG/Story/t.lua.bytes:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(log->Count("Story function branch.f of script t stopped at a Lua error: " + at + c.message), 1);
    EXPECT_EQ(completeCalls, 0);
    EXPECT_EQ(failedCalls, 1);
    EXPECT_EQ(lastFailure, avg::AVGModule::LoadFailure::ScriptError);
    const avg::StoryScriptFailure& failure = module->LastScriptFailure();
    EXPECT_EQ(failure.script, "t");
    EXPECT_EQ(failure.function, "branch.f");
    EXPECT_EQ(failure.line, c.line);
    // rfind with start position 0 can match only at the beginning, so this tests a prefix. The
    // message may go on after it, as the "bad argument #2 to 'ShowText'" case allows.
    EXPECT_EQ(failure.message.rfind(at + c.message, 0), 0u) << failure.message;
    // Its end never comes: nothing is added to lead the queue on.
    for (const std::string& queued : Listed()) EXPECT_NE(queued, "EndFunctionAction()");
  }
  avg::LuaModule::SetInstructionBudget(engine::LuaState::kDefaultInstructionBudget);
}

// Here the script file itself fails, before branch.f can be called, so the record names the script
// but leaves the function empty. The caller still gets a single ScriptError.
TEST_F(HelperSceneTest, AStoryScriptWhoseChunkStopsIsReportedWithItsLineAndNoFunction) {
  struct Case {
    const char* what;
    const char* code;
    int line;
  };
  const Case cases[] = {
      {"an error as it runs", "branch = branch or {}\n\nlocal tides = nil\nprint(tides.high)\n", 4},
      {"a syntax error", "branch = branch or {}\nfunction branch.f()\n  Helper.Batch(\nend\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completeCalls = failedCalls = 0;
    StoryScript("marsh", c.code);
    module->CallLuaFuncInFile("marsh.lua", "branch.f", false);
    EXPECT_GE(log->Count("the script marsh.lua stopped at a Lua error, so branch.f is not called"), 1);
    EXPECT_EQ(failedCalls, 1);
    EXPECT_EQ(completeCalls, 0);
    EXPECT_EQ(lastFailure, avg::AVGModule::LoadFailure::ScriptError);
    EXPECT_EQ(module->LastScriptFailure().script, "marsh");
    EXPECT_EQ(module->LastScriptFailure().function, "");
    EXPECT_EQ(module->LastScriptFailure().line, c.line) << module->LastScriptFailure().message;
  }
}

TEST_F(HelperSceneTest, AnErrorAfterTheEndMarkerLeavesAWholeQueueThatPlaysOn) {
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()\nHelper.EndFunction()\nerror('after the end')");
  EXPECT_EQ(log->Count("AVG/Story/t.lua.bytes:6: after the end"), 2) << "the Lua error and the host's line";
  EXPECT_EQ(Listed(), (Texts{"WaitAction(t:1)", "BatchAction[1]", "EndFunctionAction()"}));
  // Exactly one outcome is reported: the completion already given is not followed by a failure
  // callback.
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(failedCalls, 0);
  EXPECT_EQ(log->Count("stopped after queueing its end; it plays as queued"), 1);
  EXPECT_TRUE(PlayToTheEnd());
}

// Something that cannot be found is reported as NotFound, apart from the ScriptError of code that
// ran and broke. The caller must hear of it in each case, or it would wait for a list that never
// comes.
TEST_F(HelperSceneTest, AMissingFunctionOrScriptIsLoggedAndReportedToTheWaitingCaller) {
  struct Case {
    const char* what;
    const char* file;
    const char* func;
    // Pieces of text that must each appear in the log at least once; the missing script leaves
    // three, from the file lookup up to the call that was given up.
    std::vector<const char*> logged;
  };
  StoryScript("ferry", "branch = branch or {}\nfunction branch.cross() Helper.EndFunction() end\n");
  const Case cases[] = {
      {"a function missing from the table", "ferry.lua", "branch.gone", {"branch.gone not found"}},
      {"a global function that is missing", "ferry.lua", "gone", {"Story function gone not found"}},
      {"a table that is missing", "ferry.lua", "tides.cross", {"tides not found !"}},
      {"a script that is missing",
       "marsh.lua",
       "chapter.cross",
       {"Something wrong or Not exist Lua: Lua/AVG/Story/marsh.lua.bytes", "Story script AVG/Story/marsh did not run",
        "the script marsh.lua did not run, so chapter.cross is not called"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->lines.clear();
    completeCalls = failedCalls = 0;
    module->CallLuaFuncInFile(c.file, c.func, false);
    for (const char* line : c.logged) EXPECT_GE(log->Count(line), 1) << line;
    EXPECT_EQ(completeCalls, 0);
    EXPECT_EQ(failedCalls, 1);
    EXPECT_EQ(lastFailure, avg::AVGModule::LoadFailure::NotFound);
  }
  // The script that is there still plays.
  completeCalls = failedCalls = 0;
  // The failed lookups must leave the module usable: the same script file used for the first three
  // cases now completes.
  module->CallLuaFuncInFile("ferry.lua", "branch.cross", false);
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(failedCalls, 0);
}

// A normal return is not enough to complete a load; only EndFunction does that. The batch was
// closed and nothing raised an error, so the reason is Failed rather than ScriptError or NotFound.
TEST_F(HelperSceneTest, AFunctionThatReturnsWithoutItsEndIsReportedAsFailed) {
  Call("Helper.ExecAction('WaitAction', 't:1')\nHelper.Batch()");
  EXPECT_EQ(completeCalls, 0);
  EXPECT_EQ(failedCalls, 1);
  EXPECT_EQ(lastFailure, avg::AVGModule::LoadFailure::Failed);
}

}  // namespace
}  // namespace storytest
