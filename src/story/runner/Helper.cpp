/*
 * Turns script calls into queued work by a few routes. Commands built here go through Queue into
 * the story module's pending batch, where they wait for Batch to close them, or through
 * QueueStraight into its current task list. Picture and character calls go to the stage instead,
 * whose pointer is the one piece of state held here; SetStage has to come before them, or they do
 * nothing. Text goes to the window system that matches the current text type, and voice and
 * preference calls go directly to their own systems.
 */
#include "src/story/runner/Helper.h"

#include <memory>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/lua/LuaState.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/ActionManager.h"
#include "src/sound/SoundManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/commands/DoCodeAction.h"
#include "src/story/commands/EndFunctionAction.h"
#include "src/story/commands/EndLabelFunction.h"
#include "src/story/runner/IScriptStage.h"
#include "src/story/movie/MoviePlayAction.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/story/commands/ScriptSelectRoleAction.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TextManager.h"
#include "src/story/commands/UnlockDictionaryItemAction.h"

namespace avg {

namespace {

// Handed out by reference so that setting, reading and the reset at the run's end all work on the
// same pointer, which starts as null.
IScriptStage*& StageSlot() {
  static IScriptStage* stage = nullptr;
  return stage;
}

// The stage is the run's: the next run's wiring sets its own.
[[maybe_unused]] const bool s_stageEndsWithTheRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { StageSlot() = nullptr; });

// `call` only names the operation in the log line. The result can be null, so callers test it
// before use.
IScriptStage* StageFor(std::string_view call) {
  IScriptStage* stage = StageSlot();
  if (!stage) Log::Error("Helper.{0}: no stage to hand the call to; nothing is queued", call);
  return stage;
}

// Reads the command's class name and arguments, so it has to run before the command is moved into
// the module.
void NoteQueued(const ActionBase& action, const char* where) {
  Log::Plain::Debug(engine::Format("Helper: {0} queued {1} ({2})", action.ClassName(), where, action.args));
}

// Into the pending batch.
void Queue(std::unique_ptr<ActionBase> action) {
  if (!action) return;
  AVGModule* module = AVGModule::Current();
  // Only the module is checked here; unlike QueueStraight, a missing task list does not stop the
  // command.
  if (!module) {
    Log::Error("Helper: no story module; {0} is dropped", action->ClassName());
    return;
  }
  NoteQueued(*action, "into the pending batch");
  module->AddAction(std::move(action));
}

// Straight into the current task list; dropped without one.
void QueueStraight(std::unique_ptr<ActionBase> action) {
  if (!action) return;
  AVGModule* module = AVGModule::Current();
  // The command has already been constructed by now, so this check cannot hold back anything its
  // constructor does. EndFunction and Batch therefore make the same check themselves beforehand.
  if (!module || !module->CurAM()) {
    Log::Plain::Debug(engine::Format("Helper: no task list; {0} is dropped", action->ClassName()));
    return;
  }
  NoteQueued(*action, "into the task list");
  module->AddActionByTrim(std::move(action));
}

// A command made by class name through the story module's factory (the
// stage's commands, which this folder cannot name).
std::unique_ptr<ActionBase> Make(std::string_view cls, std::string_view args) {
  // Without a module the result is null, which Queue ignores, so callers can pass the result on
  // unchecked.
  AVGModule* module = AVGModule::Current();
  if (!module) {
    Log::Error("Helper: no story module to make {0}", cls);
    return nullptr;
  }
  return module->Actions().Create(cls, args);
}

// Looks for "c-" anywhere in the name, not only at its start. It must be given the name as the
// script wrote it: after Underscored the hyphen is gone and no name would match.
bool IsCutIn(std::string_view name) { return name.find("c-") != std::string_view::npos; }

// Works on a copy and replaces each hyphen: "a-b-c" becomes "a_b_c", and a name without hyphens
// comes back unchanged.
std::string Underscored(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '-') c = '_';
  return out;
}

}  // namespace

// Null is accepted and puts the stage calls back to logging an error and doing nothing.
void Helper::SetStage(IScriptStage* stage) { StageSlot() = stage; }
IScriptStage* Helper::Stage() { return StageSlot(); }

// ---- commands by class name and control flow

void Helper::ExecAction(std::string_view cls, std::string_view args) {
  // While the older driver plays, its scripts' commands go into its queue.
  if (AVGStage::instance && ActionManager::instance) {
    // The command still comes from the story module's factory, so without a module nothing is
    // added here either. The return below applies even then, so a command that could not be made
    // is not tried again for the pending batch.
    if (auto action = Make(cls, args)) ActionManager::instance->AddAction(std::move(action));
    return;
  }
  Queue(Make(cls, args));
}

void Helper::DoCode(std::string_view func, engine::LuaValue param) {
  auto action = std::make_unique<DoCodeAction>();
  action->Create(func, std::move(param));
  Queue(std::move(action));
}

// The unnamed value only holds its place, so that the settings table stays the third argument for
// the scripts. The texts and the table are moved into the command.
void Helper::CreateSelectFunctionAction(std::vector<std::string> contents, engine::LuaValue,
                                        engine::LuaTable args) {
  auto action = std::make_unique<SelectFunctionAction>();
  action->Create(SelectFunctionAction::Param{std::move(contents)}, std::move(args));
  Queue(std::move(action));
}

void Helper::EndFunction() {
  AVGModule* module = AVGModule::Current();
  // QueueStraight would check this too, but its argument is built before the call. Without this
  // earlier check, the command's creation would report the queue complete although the marker
  // itself is then dropped.
  if (!module || !module->CurAM()) {
    Log::Plain::Debug("Helper: no task list; the end of the function is dropped");
    return;
  }
  // Made first: its creation completes the queue (the waiting handles get
  // the list), then it is appended as the list's last command.
  QueueStraight(std::make_unique<EndFunctionAction>());
}

// The leading :: is needed: inside this member the plain name means the function itself, not the
// command class.
void Helper::EndLabelFunction() { QueueStraight(std::make_unique<::avg::EndLabelFunction>()); }

void Helper::Batch() {
  AVGModule* module = AVGModule::Current();
  // Has to come before the closing command is made, since making it already moves the members.
  // With A and B pending, the task list receives A, B and then the closing command.
  if (!module || !module->CurAM()) {
    Log::Plain::Debug("Helper: no task list; the batch close is dropped");
    return;
  }
  // Creating the closing command moves the members into the task list.
  QueueStraight(std::make_unique<BatchAction>(module));
}

// Goes into the pending batch, so the script still has to call Batch() for it to reach the task
// list.
void Helper::OpenSelectRoleView() { Queue(std::make_unique<ScriptSelectRoleAction>()); }

void Helper::PreLoadAssetBundleSet() { QueueStraight(std::make_unique<PreLoadAssetBundleAction>()); }

// ---- characters, cut-ins and the item picture

void Helper::ShowRoleAction(std::string_view, engine::Vec3, float, float, int, engine::LuaTable) {}

void Helper::ItemAppAll(std::string_view charaname, int layer, float speed) {
  if (IScriptStage* stage = StageFor("ItemAppAll")) stage->ItemCreate(charaname, layer, speed);
}

void Helper::CharaAppAll(std::string_view statename, engine::Vec3 pos, float from, int layer, float speed,
                         std::string_view camargs) {
  IScriptStage* stage = StageFor("CharaAppAll");
  if (!stage) return;
  // The stage receives a view of this local string, valid only during the call, so a stage that
  // keeps the name must copy it.
  const std::string name = Underscored(statename);
  // The test uses the script's name, not the converted one. "c-01" goes to ShowCutIn as "c_01",
  // while "hero-01" goes to ShowRole as "hero_01". `from` is passed on for characters only.
  if (IsCutIn(statename))
    stage->ShowCutIn(name, pos, layer, speed, camargs);
  else
    stage->ShowRole(name, pos, layer, from, speed, camargs);
}

void Helper::ChangeEmotionAction(std::string_view name, int layer, std::string_view camargs) {
  IScriptStage* stage = StageFor("ChangeEmotionAction");
  if (!stage) return;
  const std::string converted = Underscored(name);
  // Chosen by the unconverted name as in CharaAppAll, so a picture shown as a cut-in is also
  // changed as one.
  if (IsCutIn(name))
    stage->ChangeCutIn(converted, layer, camargs);
  else
    stage->ChangeRoleEmotion(converted, layer, camargs);
}

void Helper::MoveRoleAction(std::string_view name, engine::Vec3 pos, float speed, float delay) {
  // Comes before the stage lookup, so moving a cut-in logs no error even when no stage is set.
  if (IsCutIn(name)) return;
  if (IScriptStage* stage = StageFor("MoveRoleAction")) stage->MoveRole(Underscored(name), pos, speed, delay);
}

void Helper::DelectRoleAction(std::string_view statename, float to, float speed, float) {
  IScriptStage* stage = StageFor("DelectRoleAction");
  if (!stage) return;
  const std::string name = Underscored(statename);
  // The order decides for names that fit both tests: "c-item" is removed as the cut-in "c_item",
  // while "item-1" reaches the item branch.
  if (IsCutIn(statename)) {
    stage->RemoveCutIn(name, speed);
  } else if (name.find("item") != std::string::npos) {
    // Neither item call carries a name, so the rest of the item's name makes no difference here.
    // The shown flag is cleared right away, without waiting for `speed`.
    stage->ItemDelete(speed);
    stage->SetItemShow(false);
  } else {
    stage->RemoveRole(name, to, speed);
  }
}

void Helper::DelectAllRoleAction(float speed, float delay) {
  IScriptStage* stage = StageFor("DelectAllRoleAction");
  if (!stage) return;
  // `delay` reaches the characters only; the item's removal is given just the speed. Cut-ins are
  // not touched by this call.
  stage->RemoveAllRole(speed, delay);
  stage->ItemDelete(speed);
  stage->SetItemShow(false);
}

// `mesc` is whole seconds, as the tween command's Time is (the name is kept
// for the scripts). The name gets "_" for "-" like every other character
// call: characters are named with "_", so a hyphenated name would fade no one.
void Helper::AlphaRoleAction(std::string_view statename, int alpha, int mesc) {
  if (IScriptStage* stage = StageFor("AlphaRoleAction")) stage->AlphaRole(Underscored(statename), alpha, mesc);
}

// ---- backgrounds, foregrounds, masks

void Helper::BGSet(std::string_view bgname, float time, std::string_view args) {
  if (IScriptStage* stage = StageFor("BGSet")) stage->BGCreate(bgname, time, args);
}

void Helper::BGDel(float time, bool imme, float delaytime) {
  if (IScriptStage* stage = StageFor("BGDel")) stage->BGDelete(time, imme, delaytime);
}

void Helper::FGSet(std::string_view fgname, float time) {
  // Uses the overload without a layer, which leaves that choice to the stage; FGSetLayer passes
  // the script's own.
  if (IScriptStage* stage = StageFor("FGSet")) stage->FGCreate(fgname, time);
}

void Helper::FGSetLayer(std::string_view fgname, float time, int layer) {
  if (IScriptStage* stage = StageFor("FGSetLayer")) stage->FGCreate(fgname, time, layer);
}

void Helper::FGDel(float time) {
  if (IScriptStage* stage = StageFor("FGDel")) stage->FGDelete(time);
}

// The pairs are named after the tween command's parameters.
std::string Helper::SlideInArgs(float time, std::string_view dir, int layer) {
  // The placeholders are numbered by argument, so text and argument list must change together.
  // With `dir` "left" and `layer` 3 the text ends in "SlideDir:left FuncName:6 Layer:3".
  return engine::Format("Time:{0} SlideDir:{1} FuncName:6 Layer:{2}", time, dir, layer);
}

std::string Helper::SlideOutArgs(float time, std::string_view dir, std::string_view color, float alpha, int layer) {
  return engine::Format("Time:{0} SlideDir:{1} FuncName:7 ColorStr:{2} Alpha:{3} Layer:{4}", time, dir, color, alpha,
                        layer);
}

std::string Helper::FadeInArgs(float alpha, float time, int layer) {
  return engine::Format("Alpha:{0} Time:{1} FuncName:8 Layer:{2}", alpha, time, layer);
}

std::string Helper::FadeOutArgs(float time, std::string_view colorstr, float alpha, int layer) {
  // Imme is fixed to True here and does not come from the caller; the other three texts leave it
  // out.
  return engine::Format("Time:{0} FuncName:9 ColorStr:{1} Alpha:{2} Layer:{3} Imme:True", time, colorstr, alpha, layer);
}

void Helper::SlideIn(float time, std::string_view dir, std::string_view, int layer) {
  Queue(Make("TweenAction", SlideInArgs(time, dir, layer)));
}

void Helper::SlideOut(float time, std::string_view dir, std::string_view color, float alpha, int layer) {
  Queue(Make("TweenAction", SlideOutArgs(time, dir, color, alpha, layer)));
}

// `alpha` comes before `time` here, while FadeOut takes the time first; both are floats, so
// swapped arguments would still compile.
void Helper::FadeIn(float alpha, float time, std::string_view, int layer) {
  Queue(Make("TweenAction", FadeInArgs(alpha, time, layer)));
}

void Helper::FadeOut(float time, std::string_view colorstr, float alpha, int layer) {
  Queue(Make("TweenAction", FadeOutArgs(time, colorstr, alpha, layer)));
}

void Helper::BgTargetSet(float, float, float, float, int) {}

void Helper::ShakeTween(float) { Queue(Make("ShakeTween", "")); }

void Helper::UnlockCG(std::string_view name) {
  if (IScriptStage* stage = StageFor("UnlockCG")) stage->BGUnlock(name);
}

// ---- text, voice, movie, glossary

void Helper::ShowText(std::string_view speakername, std::string_view content) {
  // The story's lines in the debug log (--verbose), as the script gave them.
  Log::Plain::Debug(engine::Format("Helper.ShowText: [{0}] {1}", speakername, content));
  TextManager* textType = GameRegistry::Get<TextManager>();
  // With no text manager registered the type counts as None, so the line is dropped and only the
  // debug line above shows it. A known type whose window system is missing logs an error instead.
  switch (textType ? textType->GetTextType() : TextType::None) {
    case TextType::Talk:
      if (TalkSystem* talk = GameRegistry::Get<TalkSystem>())
        talk->ShowTextPre(speakername, content);
      else
        Log::Error("Helper.ShowText: no talk system yet; the line of {0} is dropped", speakername);
      break;
    case TextType::Novel:
      if (NovelSystem* novel = GameRegistry::Get<NovelSystem>())
        novel->ShowTextPre(content);
      else
        Log::Error("Helper.ShowText: no novel system yet; the line is dropped");
      break;
    default:
      break;  // no window for the text: the line is dropped
  }
}

void Helper::PlayRoleVoice(std::string_view voicestr) {
  // Without a sound manager the voice is skipped with no log line, and the script goes on.
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->PlayVoicePre(voicestr);
}

void Helper::MoviePlay(std::string_view moviename) { Queue(std::make_unique<MoviePlayAction>(moviename)); }

void Helper::UnlockDictionItem(std::int32_t scriptname, std::string_view highlighttext) {
  // Needs a current task list but no Batch() call, unlike MoviePlay above, which joins the pending
  // batch.
  QueueStraight(std::make_unique<UnlockDictionaryItemAction>(scriptname, highlighttext));
}

// ---- preferences

void Helper::SetParamInt(std::string_view key, int value) { engine::PlayerPrefs::SetInt(key, value); }
// A stored 0 and an absent key give the same result, so a script cannot tell them apart by this
// call.
int Helper::GetParamInt(std::string_view key) { return engine::PlayerPrefs::GetInt(key, 0); }
void Helper::SetParamString(std::string_view key, std::string_view value) { engine::PlayerPrefs::SetString(key, value); }
std::string Helper::GetParamString(std::string_view key) { return engine::PlayerPrefs::GetString(key, ""); }

// ---- the binding

void Helper::Bind(engine::LuaState& lua) {
  // The strings are what the scripts call, so a C++ rename must leave them as they are. A new
  // operation can be called from Lua only once it is added to this chain; SetStage, Stage, Bind
  // and the four text builders are left out and stay on the C++ side.
  lua.Function("Helper.Init", &Helper::Init)
      .Function("Helper.ExecAction", &Helper::ExecAction)
      .Function("Helper.DoCode", &Helper::DoCode)
      .Function("Helper.CreateSelectFunctionAction", &Helper::CreateSelectFunctionAction)
      .Function("Helper.ShowRoleAction", &Helper::ShowRoleAction)
      .Function("Helper.ItemAppAll", &Helper::ItemAppAll)
      .Function("Helper.CharaAppAll", &Helper::CharaAppAll)
      .Function("Helper.ChangeEmotionAction", &Helper::ChangeEmotionAction)
      .Function("Helper.MoveRoleAction", &Helper::MoveRoleAction)
      .Function("Helper.DelectRoleAction", &Helper::DelectRoleAction)
      .Function("Helper.DelectAllRoleAction", &Helper::DelectAllRoleAction)
      .Function("Helper.AlphaRoleAction", &Helper::AlphaRoleAction)
      .Function("Helper.BGSet", &Helper::BGSet)
      .Function("Helper.BGDel", &Helper::BGDel)
      .Function("Helper.FGSet", &Helper::FGSet)
      .Function("Helper.FGSetLayer", &Helper::FGSetLayer)
      .Function("Helper.FGDel", &Helper::FGDel)
      .Function("Helper.SlideIn", &Helper::SlideIn)
      .Function("Helper.SlideOut", &Helper::SlideOut)
      .Function("Helper.FadeIn", &Helper::FadeIn)
      .Function("Helper.FadeOut", &Helper::FadeOut)
      .Function("Helper.PlayRoleVoice", &Helper::PlayRoleVoice)
      .Function("Helper.EndFunction", &Helper::EndFunction)
      .Function("Helper.EndLabelFunction", &Helper::EndLabelFunction)
      .Function("Helper.OpenSelectRoleView", &Helper::OpenSelectRoleView)
      .Function("Helper.MoviePlay", &Helper::MoviePlay)
      .Function("Helper.ShowText", &Helper::ShowText)
      .Function("Helper.BgTargetSet", &Helper::BgTargetSet)
      .Function("Helper.ShakeTween", &Helper::ShakeTween)
      .Function("Helper.Batch", &Helper::Batch)
      .Function("Helper.UnlockCG", &Helper::UnlockCG)
      .Function("Helper.UnlockDictionItem", &Helper::UnlockDictionItem)
      .Function("Helper.PreLoadAssetBundleSet", &Helper::PreLoadAssetBundleSet)
      .Function("Helper.SetParamInt", &Helper::SetParamInt)
      .Function("Helper.GetParamInt", &Helper::GetParamInt)
      .Function("Helper.SetParamString", &Helper::SetParamString)
      .Function("Helper.GetParamString", &Helper::GetParamString);
}

}  // namespace avg
