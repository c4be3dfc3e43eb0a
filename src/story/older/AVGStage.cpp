/*
 * Plays the scene's Lua story scripts with a call stack of its own. Start chooses between a
 * pending jump, a save to recover and the start scenario, and the routine it launches carries the
 * choice out once the command queue is empty. A call pushes the caller's location on `traces`,
 * runs the script with a fresh ActionManager, and FinishCall puts the commands it queued before
 * those of the caller. TraceText writes that stack as text and recoverByTraces makes the same
 * calls again from it. Choice answers are clones of a template button. The static functions work
 * on `instance`, which Start sets, and most do nothing without it.
 */
#include "src/story/older/AVGStage.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/ui/AvgInput.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/sound/SoundManager.h"
#include "src/state/Setting.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/older/SelectButton.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/IStoryScriptHost.h"

namespace avg {

AVGStage* AVGStage::instance = nullptr;
// Where the next stage begins, as "file" or "file:func". It is static because it must outlive the
// scene that JumpScene leaves; the next Start reads it and its routine empties it.
std::string AVGStage::jump2FileFromScene;

namespace {

// A host set here takes precedence over the one of the current AVGModule; null goes back to the
// module's.
IStoryScriptHost* g_scriptHost = nullptr;

std::string FileStem(std::string_view path) {
  if (path.empty()) return {};
  // Drops folder and extension: "story/ch1.lua" gives "ch1".
  return std::filesystem::path(std::string(path)).stem().string();
}

// The pieces are views into `text`, which must outlive them. There is always at least one piece,
// an empty one for empty text, so callers may use front() without a test.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(sep, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// A script that stopped at a Lua error has queued what it queued so far;
// the driver plays on with that.
template <typename Fn>
bool Guard(std::string_view what, Fn&& fn) {
  try {
    return fn();
  } catch (const StoryScriptError& e) {
    // Only script errors end here; any other exception passes on to the caller.
    Log::Error("{0} stopped at a script error: {1}", what, e.what());
    return false;
  }
}

}  // namespace

void AVGStage::SetScriptHost(IStoryScriptHost* host) { g_scriptHost = host; }

IStoryScriptHost* AVGStage::ScriptHost() {
  if (g_scriptHost) return g_scriptHost;
  AVGModule* module = AVGModule::Current();
  return module ? module->ScriptHost() : nullptr;
}

std::function<bool(std::string_view)>& AVGStage::SceneExists() {
  // The default test looks for the scene's file in the streaming assets. The function is returned
  // by reference, so it can be replaced.
  static std::function<bool(std::string_view)> exists = [](std::string_view name) {
    return KResourceModule::IsStreamingAssetsExists("Scenes/" + std::string(name) + ".scene.json");
  };
  return exists;
}

std::vector<std::function<void()>>& AVGStage::JumpSceneHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// --- Start and the frame ------------------------------------------------------

void AVGStage::Start() {
  instance = this;
  reloadPending = false;
  FindPanels();
  std::string script;
  std::vector<ActionStr> saved;
  std::string savedTraces;
  // A jump wins over a save to recover. The script found here only names the root manager;
  // StartRoutine does the running.
  if (!jump2FileFromScene.empty()) {
    script = FileStem(Split(jump2FileFromScene, ':').front());
  } else if (LoadAndSave::NeedRecover()) {
    saved = LoadAndSave::LoadAllData();
    savedTraces = LoadAndSave::RecoverTraces();
    const std::vector<std::string_view> fields = Split(savedTraces, ':');
    // The second field of the whole text is the file of the outermost call:
    // "CallFile:ch1::4>CallFunc:ch1:main:2" gives "ch1".
    script = FileStem(fields.size() > 1 ? fields[1] : std::string_view{});
  } else {
    script = std::string(StartScenario);
  }
  // The root manager must exist before the routine starts, since the routine waits on its queue.
  AM = std::make_unique<ActionManager>(ExecutionTrace(CallScriptType::CallFile, script + ".lua", "", -1));
  engine::Component::StartRoutine(StartRoutine(std::move(saved), std::move(savedTraces)));
}

engine::Routine AVGStage::StartRoutine(std::vector<ActionStr> saved, std::string savedTraces) {
  // The save and its traces are parameters by value because the routine outlives Start. AM is read
  // anew at each check, as OnDestroy resets it.
  co_await engine::Until{[this] { return !AM || AM->GetAllActoins().empty(); }};
  Log::Plain::Info("====== solt:" + std::to_string(LoadAndSave::LoadedSlot()) + "   jump2:" + jump2FileFromScene +
                   "=========");
  if (!jump2FileFromScene.empty()) {
    // Taken out of the static before the call, so that a later Start does not make the same jump
    // again. The pieces below point into this local copy.
    const std::string jump = std::move(jump2FileFromScene);
    jump2FileFromScene.clear();
    const std::vector<std::string_view> parts = Split(jump, ':');
    traces.clear();
    if (parts.size() == 1)
      CallLuaFile(parts[0], 0);
    else if (parts.size() == 2)
      CallLuaFuncInFile(parts[0], parts[1], 0);
    co_return;
  }
  if (!LoadAndSave::NeedRecover()) {
    // The start scenario runs directly under the root manager, with no call and an empty stack.
    OnSwitchScript(std::string(ScenarioPath) + std::string(StartScenario), true);
    co_return;
  }
  // A loaded save: replay its commands, then rebuild the call stack. What
  // the scene before kept in its last frames is not part of it.
  LoadAndSave::RemoveAllActions();
  AM->pause = true;
  ActionManager::List commands;
  if (AVGModule* module = AVGModule::Current()) {
    for (const ActionStr& act : saved)
      if (auto made = module->Actions().Create(act.type, act.args)) commands.push_back(std::move(made));
  }
  // Counted before the move below, which empties the list.
  const auto count = static_cast<std::int32_t>(commands.size());
  AM->AddFront(std::move(commands));
  AM->checkPrepare();
  AM->RecoverNumber = count;
  const engine::RoutineHandle replay = engine::Component::StartRoutine(AM->UpdateRecover(this));
  // The replay may already be over when StartRoutine returns; only a running one is waited for.
  if (replay.Running()) co_await replay;
  // The replayed commands must be gone before the calls of the trace text put the remaining
  // commands of their scripts in the queue.
  co_await engine::Until{[this] { return !AM || AM->GetAllActoins().empty(); }};
  recoverByTraces(savedTraces);
  // A save whose trace text called nothing leaves the root paused otherwise.
  if (AM) AM->pause = false;
  // Cleared last; while it is set, a Start without a jump takes the recover path.
  LoadAndSave::SetNeedRecover(false);
}

void AVGStage::Update() {
  // During a recover the UpdateRecover routine works through the commands, so the normal frame
  // step keeps out.
  if (AM && !AM->IsRecvoering) AM->Update();
  if (developmentKeys) {
    RunDevelopmentKeys();
    LoadAndSave::RunDevelopmentKeys();
  }
}

void AVGStage::OnDestroy() {
  // Another stage may have put itself in `instance` already; its entry must stay.
  if (instance == this) instance = nullptr;
  AM.reset();
  // A fast or automatic mode ends with the scene: what plays next would
  // otherwise run at its time scale.
  if (Setting::playMode() != 0) Setting::ChangeMode(PlayMode::Normal, false);
}

void AVGStage::OnApplicationQuit() { Setting::SaveReadedData(); }

void AVGStage::RunDevelopmentKeys() {

  using engine::KeyCode;
  // `on` is the state before the key press, so pressing the key of the running mode goes back to
  // normal.
  auto flip = [](PlayMode mode, bool on) { Setting::ChangeMode(on ? PlayMode::Normal : mode, true); };
  if (AvgInput::GetKeyDown(KeyCode::A)) {
    flip(PlayMode::Auto, Setting::IsAutoMode());
  } else if (AvgInput::GetKeyDown(KeyCode::F)) {
    flip(PlayMode::Fast, Setting::IsFastMode());
  } else if (AvgInput::GetKeyDown(KeyCode::Delete)) {
    Setting::ResetPreferences();
  } else if (AvgInput::GetKeyDown(KeyCode::R)) {
    const bool was = Setting::IsEnable("fastMode");
    Setting::SetEnable("fastMode", was ? 0 : 1);
    // `was` is the old value, so the text chosen names the state after the change.
    Log::Plain::Info(std::string("改变模式设置为:") + (was ? "已读模式" : "强制模式"));
    Setting::ChangeMode(PlayMode::Normal, true);
  } else if (AvgInput::GetKeyDown(KeyCode::G)) {
    const bool was = Setting::IsEnable("roleFace");
    Setting::SetEnable("roleFace", was ? 0 : 1);
    Log::Plain::Info(std::string("改变显示头像设置为:") + (was ? "隐藏头像" : "显示头像"));
  } else if (AvgInput::GetKeyDown(KeyCode::DownArrow) || AvgInput::GetKeyDown(KeyCode::UpArrow)) {
    const int step = AvgInput::GetKeyDown(KeyCode::UpArrow) ? 10 : -10;
    // Steps of 10 held within 0 to 100: from 95, up gives 100.
    Setting::SetValue("bgSnd", std::clamp(Setting::GetValue("bgSnd") + step, 0, 100));
  } else if (AvgInput::GetKeyDown(KeyCode::LeftArrow) || AvgInput::GetKeyDown(KeyCode::RightArrow)) {
    const int step = AvgInput::GetKeyDown(KeyCode::RightArrow) ? 5 : -5;
    const int speed = std::clamp(Setting::GetValue("wordSpeed") + step, 0, 100);
    Setting::SetValue("wordSpeed", speed);
    Log::Plain::Info("改变文字显示速度为:" + std::to_string(speed) + "%");
  }
}

// --- Calls -----------------------------------------------------------------

void AVGStage::FinishCall(ActionManager* cur, std::unique_ptr<ActionManager> fresh, int ignoreCount) {
  // Ends a call by moving what the script queued in `fresh` to the front of the caller's queue.
  // With C and D waiting, a script that queued a, b, c and an ignoreCount of 2 leaves c, C, D.
  ActionManager::List called = fresh->TakeAllActions();
  // The smaller of the two numbers is used, so a count beyond the queue's length drops everything
  // instead of running past its end.
  if (ignoreCount > 0) called.erase(called.begin(), called.begin() + std::min<std::size_t>(ignoreCount, called.size()));
  // The pointer may refer to a command destroyed by the erase above, so it is only compared with
  // those left and never followed before that.
  ActionBase* prepared = fresh->GetPrepared();
  // The prepared command may be among those skipped.
  if (std::none_of(called.begin(), called.end(), [prepared](const auto& a) { return a.get() == prepared; }))
    prepared = nullptr;
  // Destroyed before ActionManager::instance is set below, so that the assignment has the last
  // word.
  fresh.reset();
  // Without a calling manager the commands go to the stage's root; without a stage either, they
  // are dropped.
  if (!cur) cur = instance ? instance->AM.get() : nullptr;
  if (!cur) return;
  cur->AddFront(std::move(called));
  ActionManager::instance = cur;
  cur->SetPrepared(prepared);
  cur->pause = false;
  // Comes last, when the queue, the prepared command and the pause flag are all in their final
  // state.
  cur->checkPrepare();
}

void AVGStage::CallLuaFile(std::string_view luaFile, int ignoreCount) {
  if (!instance) return;
  if (luaFile.empty()) {
    Log::Error("CallLuaFile luaFile is null");
    return;
  }
  const std::string script = FileStem(luaFile);
  // Read before the fresh manager is made, while the location is still the caller's. This is the
  // entry that UpdateTrace removes later.
  instance->traces.push_back(ActionManager::GetCmdLocation());
  ActionManager* cur = ActionManager::instance;
  // The caller stands still while the script fills the queue; FinishCall lets it go on.
  if (cur) cur->pause = true;
  auto fresh = std::make_unique<ActionManager>(ExecutionTrace(CallScriptType::CallFile, script, "", -1));
  fresh->pause = true;
  // False keeps the stack, and with it the entry just pushed.
  OnSwitchScript(script, false);
  FinishCall(cur, std::move(fresh), ignoreCount);
}

void AVGStage::CallLuaFunc(std::string_view func, int ignoreCount, std::span<const engine::LuaValue> param) {
  if (!instance) return;
  if (func.empty()) {
    Log::Error("CallLuaFunc func is null");
    return;
  }
  const ExecutionTrace here = ActionManager::GetCmdLocation();
  instance->traces.push_back(here);
  ActionManager* cur = ActionManager::instance;
  if (cur) cur->pause = true;
  // The function runs in the script that is already loaded, so its trace takes over the caller's
  // file.
  auto fresh = std::make_unique<ActionManager>(ExecutionTrace(CallScriptType::CallFunc, here.file, func, -1));
  fresh->pause = true;
  CallLuaFuncByName(func, param);
  FinishCall(cur, std::move(fresh), ignoreCount);
}

void AVGStage::CallLuaFuncInFile(std::string_view luaFile, std::string_view func, int ignoreCount) {
  if (!instance) return;
  if (luaFile.empty() || func.empty()) {
    Log::Error("CallLuaFuncInFile file or func is null");
    return;
  }
  const std::string script = FileStem(luaFile);
  const ExecutionTrace here = ActionManager::GetCmdLocation();
  instance->traces.push_back(here);
  ActionManager* cur = ActionManager::instance;
  {
    // What the script's own top-level code queues goes here and is dropped.
    ActionManager scratch(here);
    if (cur) cur->pause = true;
    // Running the file first makes its functions known; only the commands of `func` are wanted in
    // the queue.
    OnSwitchScript(script, false);
  }
  auto fresh = std::make_unique<ActionManager>(ExecutionTrace(CallScriptType::CallFuncInFile, script, func, -1));
  fresh->pause = true;
  // This kind of call passes no parameters. recoverByTraces can pass none either, since the trace
  // text holds only file, function and index.
  CallLuaFuncByName(func, {});
  FinishCall(cur, std::move(fresh), ignoreCount);
}

void AVGStage::CallLuaFuncByName(std::string_view func, std::span<const engine::LuaValue> param) {
  IStoryScriptHost* host = ScriptHost();
  if (!host) {
    Log::Error("No Lua host to call {0}", func);
    return;
  }
  // "f" is a global function and "t.f" a function in a table; a name with more dots is refused.
  const std::vector<std::string_view> parts = Split(func, '.');
  if (parts.size() > 2) {
    Log::Error("do not support call of this function:" + std::string(func));
    return;
  }
  Guard(func, [&] {
    if (parts.size() == 1) {
      // A missing global function is a script fault worth one line.
      if (!host->CallFunction("", func, param)) Log::Warning(std::string(func) + " not fond !");
      return true;
    }
    // Tested on its own so that the log can tell a missing table from a missing function.
    if (!host->HasTable(parts[0])) {
      Log::Error(std::string(parts[0]) + " not fond !");
      return false;
    }
    if (!host->CallFunction(parts[0], parts[1], param))
      Log::Error(std::string(parts[0]) + "." + std::string(parts[1]) + " not fond !");
    return true;
  });
}

void AVGStage::OnSwitchScript(std::string_view script, bool clearTrace) {
  if (!instance) return;
  instance->CurrentScript = FileStem(script);
  if (clearTrace) instance->traces.clear();
  if (instance->AM) instance->AM->CMDNumber = 0;
  IStoryScriptHost* host = ScriptHost();
  if (!host) {
    Log::Error("No Lua host to run the script {0}", instance->CurrentScript);
    return;
  }
  // The module is built from the bare file name, so "x/ch1.lua" and "ch1" run the same script
  // under ScenarioPath.
  const std::string module = std::string(ScenarioPath) + instance->CurrentScript;
  Guard(module, [&] { return host->RunScript(module); });
}

bool AVGStage::JumpScene(std::string_view sceneName, std::string_view luaFile, std::string_view luaFunc) {
  engine::Runtime* runtime = engine::Runtime::Current();
  // Tested before anything is changed, so that a refused jump leaves the story running.
  if (sceneName.empty() || !runtime || !SceneExists()(sceneName)) {
    Log::Error("JumpScene: there is no scene \"{0}\"; the story stays where it is", sceneName);
    return false;
  }
  LoadAndSave::Uninit();
  if (sceneName == kSceneName && instance) {
    reloadPending = true;
    // The scene plays no further while its next copy loads: what it would
    // record now belongs to neither.
    if (instance->AM) instance->AM->pause = true;
  }
  // The hooks run once the jump is certain, before the sounds stop and the new scene is requested.
  // An empty hook is passed over.
  for (const auto& hook : JumpSceneHooks())
    if (hook) hook();
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->StopAll();
  KResourceModule::Collect();
  runtime->LoadSceneAsync(sceneName);
  if (!luaFile.empty()) jump2FileFromScene = std::string(luaFile);
  // Gives "ch1:main" for file "ch1" and function "main", the form that StartRoutine splits at the
  // colon.
  if (!luaFunc.empty()) jump2FileFromScene += ":" + std::string(luaFunc);
  return true;
}

void AVGStage::UpdateTrace(const ExecutionTrace& trace) {
  if (!instance || instance->traces.empty()) return;
  const ExecutionTrace& last = instance->traces.back();
  // Entries are the places calls were made from, so a match means that play is back in the caller.
  // The command index is not compared, because it moves on. At most one entry goes per call.
  if (last.file == trace.file && last.func == trace.func) instance->traces.pop_back();
}

std::string AVGStage::TraceText() const {
  std::string text;
  for (const ExecutionTrace& t : traces) text += t.ToString() + ">";
  // The current location follows the callers as the last entry; recoverByTraces counts on this
  // when it drops the last one.
  text += ActionManager::GetCmdLocation().ToString();
  return text;
}

void AVGStage::recoverByTraces(std::string_view fld) {
  std::vector<ExecutionTrace> collected;
  // Runs from the outermost call inward. Each call puts its commands before the earlier ones, so
  // the innermost script plays first and its callers go on after it.
  for (std::string_view entry : Split(fld, '>')) {
    const std::vector<std::string_view> f = Split(entry, ':');
    if (f.size() != 4) {
      if (!entry.empty()) Log::Error("recover: the call trace \"{0}\" is not four fields; skipped", entry);
      continue;
    }
    int n = 0;
    try {
      // The index becomes the call's ignoreCount: "CallFile:ch1::4" runs ch1 and drops its first
      // four commands. stoi throws for text without a number and for one too large.
      n = std::stoi(std::string(f[3]));
    } catch (...) {
      Log::Error("recover: the call trace \"{0}\" has no command index; skipped", entry);
      continue;
    }
    CallScriptType kind;
    if (f[0] == "CallFuncInFile") {
      kind = CallScriptType::CallFuncInFile;
      CallLuaFuncInFile(f[1], f[2], n);
    } else if (f[0] == "CallFunc") {
      kind = CallScriptType::CallFunc;
      CallLuaFunc(f[2], n);
    } else if (f[0] == "CallFile") {
      kind = CallScriptType::CallFile;
      CallLuaFile(f[1], n);
    } else {
      continue;
    }
    collected.emplace_back(kind, f[1], f[2], n);
  }
  // The last entry is where the story stood, not a caller, so two entries leave a stack of one.
  // The result replaces what the calls above pushed, which was not the saved stack.
  if (!collected.empty()) collected.pop_back();
  traces = std::move(collected);
}

// --- Choice panels -----------------------------------------------------------

void AVGStage::FindPanels() {
  engine::GameObject& self = Owner();
  // A part that is not found stays null; AddButton reports it when an answer is to be shown.
  SelectDialog = self.FindDeep("SelectDialog");
  SelectGroup = self.FindDeep("SelectGroup");
  SelectButtontemp = self.FindDeep("SelectButtontemp");
  SelectFunctionDialog = self.FindDeep("SelectFunctionDialog");
  SelectFunctionGroup = self.FindDeep("SelectFunctionGroup");
  SelectButtonFuncTemp = self.FindDeep("SelectButtonFuncTemp");
}

engine::GameObject* AVGStage::AddButton(engine::GameObject* dialog, engine::GameObject* group, engine::GameObject* temp,
                                        std::string_view content) {
  if (!dialog || !group || !temp) {
    Log::Error("AVGStage: the choice panel or its button template is missing; the answer \"{0}\" is not shown", content);
    return nullptr;
  }
  // Adding an answer opens the panel, so no separate call is needed.
  dialog->SetActive(true);
  engine::GameObject* clone = engine::GameObject::Instantiate(*temp, group);
  if (auto* label = clone->GetComponentInChildren<engine::Text>(true)) label->SetText(std::string(content));
  // The template is kept inactive and its clone is switched on here. ClearGroup and
  // FunctionSelectionTexts rely on this: an active child is an answer, an inactive one is not.
  clone->SetActive(true);
  return clone;
}

void AVGStage::AddSelection(std::string_view content, std::string_view onSelect) {
  if (!instance) return;
  engine::GameObject* clone =
      instance->AddButton(instance->SelectDialog.Get(), instance->SelectGroup.Get(), instance->SelectButtontemp.Get(), content);
  if (!clone) return;
  SelectButton* button = clone->GetComponent<SelectButton>();
  if (!button) button = clone->AddComponent<SelectButton>();
  button->Content = std::string(content);
  button->onClick = std::string(onSelect);
  if (auto* widget = clone->GetComponent<engine::Button>()) {
    // The listener holds a Ref, so a click after the component is gone finds null and does
    // nothing.
    engine::Ref<SelectButton> ref(button);
    widget->OnClick().AddListener([ref] {
      if (SelectButton* b = ref.Get()) b->onButton();
    });
  }
}

void AVGStage::AddFunctionSelection(int index, std::string_view content, std::string_view onSelect,
                                    std::string_view chooseValue) {
  if (!instance) return;
  engine::GameObject* clone = instance->AddButton(instance->SelectFunctionDialog.Get(), instance->SelectFunctionGroup.Get(),
                                                  instance->SelectButtonFuncTemp.Get(), content);
  if (!clone) return;
  SelectButtonFunction* button = clone->GetComponent<SelectButtonFunction>();
  if (!button) button = clone->AddComponent<SelectButtonFunction>();
  button->Content = std::string(content);
  button->onClick = std::string(onSelect);
  // The index and the value stay with the button until it is clicked; otherwise this follows
  // AddSelection, on the function panel.
  button->index = index;
  button->chooseValue = std::string(chooseValue);
  if (auto* widget = clone->GetComponent<engine::Button>()) {
    engine::Ref<SelectButtonFunction> ref(button);
    widget->OnClick().AddListener([ref] {
      if (SelectButtonFunction* b = ref.Get()) b->onButton();
    });
  }
}

void AVGStage::ClearGroup(engine::GameObject* group) {
  if (!group) return;
  for (std::size_t i = 0; i < group->ChildCount(); ++i) {
    engine::GameObject* child = group->Child(i);
    if (!child->ActiveSelf()) continue;  // the template stays
    // Switched off at once, so that an answer waiting to be destroyed is neither listed nor
    // cleared a second time.
    child->SetActive(false);
    // The delay keeps the child in the group while the loop runs, so the index stays right.
    engine::GameObject::Destroy(child, 0.01f);
  }
}

void AVGStage::ClearAllSelection() {
  // Clears the answers of AddFunctionSelection; ClearAllSelection2 clears those of AddSelection.
  if (instance) ClearGroup(instance->SelectFunctionGroup.Get());
}

void AVGStage::ClearAllSelection2() {
  if (instance) ClearGroup(instance->SelectGroup.Get());
}

std::vector<std::string> AVGStage::FunctionSelectionTexts() {
  std::vector<std::string> out;
  engine::GameObject* group = instance ? instance->SelectFunctionGroup.Get() : nullptr;
  // Without a stage or a panel the loop does not run and the list is empty.
  for (std::size_t i = 0; group && i < group->ChildCount(); ++i) {
    engine::GameObject* child = group->Child(i);
    if (!child->ActiveSelf()) continue;
    if (auto* button = child->GetComponent<SelectButtonFunction>()) out.push_back(button->Content);
  }
  return out;
}

void AVGStage::CloseSelection() {
  if (!instance) return;
  // Hides the panels only. The answers stay in their groups until they are cleared, and would show
  // again with the next one added.
  if (auto* d = instance->SelectDialog.Get()) d->SetActive(false);
  if (auto* d = instance->SelectFunctionDialog.Get()) d->SetActive(false);
}

}  // namespace avg
