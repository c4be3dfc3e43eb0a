#pragma once
// The older scene-based story driver, a scene component of the scene
// "Game". When the scene starts it picks a script (the one a scene jump
// handed over, the one a loaded older save names, else "testStory"), builds
// the root ActionManager and steps it every frame.
//
// Calls into other script code work like a call stack: the called code's
// commands are collected in a fresh manager and moved in front of the
// caller's, and the caller's position is pushed onto `traces`; it is popped
// when the first command at that position finishes. A loaded save replays
// its kept commands, then calls every traced script or function again,
// skipping the commands that had already run.
//
// The stage's children hold the two choice panels: "SelectDialog" with
// "SelectGroup" (plain buttons, template "SelectButtontemp") and
// "SelectFunctionDialog" with "SelectFunctionGroup" (function buttons,
// template "SelectButtonFuncTemp").
//
// Its development keys (play modes, preference changes and the reset of
// every preference) are live only in debug builds, or once
// `developmentKeys` is switched on.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaValue.h"
#include "src/story/older/ActionManager.h"
#include "src/story/older/ActionStr.h"
#include "src/story/runner/ExecutionTrace.h"

namespace engine {
class GameObject;
}

namespace avg {

class IStoryScriptHost;

class AVGStage : public engine::Component {
 public:
  static constexpr std::string_view ScenarioPath = "AVG/Story/";
  static constexpr std::string_view StartScenario = "testStory";
  static constexpr std::string_view InitScenario = "__sceneInit";
  static constexpr std::string_view kSceneName = "Game";

  // The running stage; set when it starts.
  static AVGStage* instance;
  // The script (and function, joined by ":") the next stage starts with.
  static std::string jump2FileFromScene;
#ifdef NDEBUG
  static inline bool developmentKeys = false;
#else
  static inline bool developmentKeys = true;
#endif

  // The Lua host scripts run through; by default the story module's.
  static void SetScriptHost(IStoryScriptHost* host);
  static IStoryScriptHost* ScriptHost();
  // Whether a scene can be loaded by name (by default: a builder is
  // registered or the packed data holds "Scenes/<name>.scene.json").
  static std::function<bool(std::string_view)>& SceneExists();
  // Run by JumpScene before the scene goes (the frame animators' registry).
  static std::vector<std::function<void()>>& JumpSceneHooks();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  static void CallLuaFile(std::string_view luaFile, int ignoreCount);
  static void CallLuaFunc(std::string_view func, int ignoreCount, std::span<const engine::LuaValue> param = {});
  static void CallLuaFuncInFile(std::string_view luaFile, std::string_view func, int ignoreCount);
  // "f" (a global function) or "t.f" (a function of a global table).
  static void CallLuaFuncByName(std::string_view func, std::span<const engine::LuaValue> param = {});
  // Runs "AVG/Story/<file name of script>" at once; its commands go into
  // ActionManager::instance.
  static void OnSwitchScript(std::string_view script, bool clearTrace);
  // Leaves for another scene; false (logged, nothing torn down) for a
  // scene that does not exist.
  static bool JumpScene(std::string_view sceneName, std::string_view luaFile, std::string_view luaFunc);
  // A jump from the older scene to itself is under way: no stage runs
  // until the new one starts.
  static bool ReloadPending() { return reloadPending; }
  static void ClearReloadPending() { reloadPending = false; }
  // Pops the innermost trace when it has the file and function of `trace`.
  static void UpdateTrace(const ExecutionTrace& trace);

  static void AddSelection(std::string_view content, std::string_view onSelect);
  static void AddFunctionSelection(int index, std::string_view content, std::string_view onSelect,
                                   std::string_view chooseValue);
  // The function buttons, or the plain ones.
  static void ClearAllSelection();
  static void ClearAllSelection2();
  static void CloseSelection();
  // The labels of the function answers on offer, in button order.
  static std::vector<std::string> FunctionSelectionTexts();

  // The call stack text a save keeps: every trace and then the current
  // location, joined by ">".
  std::string TraceText() const;
  // Calls every entry of a saved call stack text again (see the top).
  void recoverByTraces(std::string_view fld);

  ActionManager* Root() const { return AM.get(); }
  const std::vector<ExecutionTrace>& Traces() const { return traces; }

  std::vector<ExecutionTrace> traces;
  std::string CurrentScript;

 private:
  engine::Routine StartRoutine(std::vector<ActionStr> saved, std::string savedTraces);
  void RunDevelopmentKeys();
  void FindPanels();
  static void FinishCall(ActionManager* cur, std::unique_ptr<ActionManager> fresh, int ignoreCount);
  static void ClearGroup(engine::GameObject* group);
  engine::GameObject* AddButton(engine::GameObject* dialog, engine::GameObject* group, engine::GameObject* temp,
                                std::string_view content);

  static inline bool reloadPending = false;
  std::unique_ptr<ActionManager> AM;
  engine::Ref<engine::GameObject> SelectButtontemp, SelectButtonFuncTemp;
  engine::Ref<engine::GameObject> SelectDialog, SelectGroup, SelectFunctionDialog, SelectFunctionGroup;
};

}  // namespace avg
