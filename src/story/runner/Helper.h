#pragma once
// The fixed command interface the Lua story scripts call, bound to Lua under
// the global table "Helper" with these names.
//
// A story function runs to its end in one go when the story module calls it,
// and every call here happens at that moment: it builds commands and queues
// them. Most go into the pending batch, which the script closes with
// Batch(); a few go straight into the task list of the current function
// (EndFunction, EndLabelFunction, Batch, UnlockDictionItem,
// PreLoadAssetBundleSet and the removal of all characters), where they
// report to no batch; the preference calls act at once. With no current task
// list the straight commands are dropped.
//
// Nothing here raises into the script: a bad class name or a command that
// cannot be made is logged and queues nothing, so the function still reaches
// its EndFunction and the story module's caller is not left waiting. (A call
// with arguments of the wrong type is a Lua error raised by the binding.)
//
// The picture, character and cut-in calls hand over to the stage, which
// sits above the story engine: the wiring sets its side with SetStage.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaValue.h"

namespace engine {
class LuaState;
}

namespace avg {

class IScriptStage;

class Helper {
 public:
  // Called once at game start; nothing to prepare.
  static void Init() {}

  // The stage's side of the picture, character and cut-in calls (not
  // owned); without one those calls queue nothing. The run's end forgets it.
  static void SetStage(IScriptStage* stage);
  static IScriptStage* Stage();
  // Binds every operation below into `lua` as Helper.<name>.
  static void Bind(engine::LuaState& lua);

  // ---- commands by class name and the story's control flow

  // The command class `cls` made from `args`, into the pending batch; an
  // unknown class is logged and nothing is queued.
  static void ExecAction(std::string_view cls, std::string_view args);  // into the older queue while the older stage plays
  // A jump-target command for `func`; `param` (any value, usually an
  // array) is carried, never read.
  static void DoCode(std::string_view func, engine::LuaValue param);
  // A choice with the answer texts `contents`; its settings are read from
  // `args` ("time", "defFn", "funcs", "files", "chooseValue"); `funcs` is
  // not used, so any value is taken.
  static void CreateSelectFunctionAction(std::vector<std::string> contents, engine::LuaValue funcs,
                                         engine::LuaTable args);
  // The end-of-function marker, straight into the task list; making it
  // tells the story module the queue is complete, just before it is added.
  static void EndFunction();
  static void EndLabelFunction();
  // Closes the pending batch: its members, then the closing command, go
  // into the task list. A second call in a row closes an empty batch.
  static void Batch();
  static void OpenSelectRoleView();
  static void PreLoadAssetBundleSet();

  // ---- characters, cut-ins and the item picture. A name holding "c-"
  // names a cut-in, any other a character state; "-" becomes "_" before
  // the name is passed on.

  // Does nothing (kept for the scripts that call it).
  static void ShowRoleAction(std::string_view name, engine::Vec3 offset, float scale, float fadeinTime, int layer,
                             engine::LuaTable otherDef);
  static void ItemAppAll(std::string_view charaname, int layer, float speed);
  static void CharaAppAll(std::string_view statename, engine::Vec3 pos, float from, int layer, float speed,
                          std::string_view camargs);
  static void ChangeEmotionAction(std::string_view name, int layer, std::string_view camargs);
  // A cut-in name does nothing.
  static void MoveRoleAction(std::string_view name, engine::Vec3 pos, float speed, float delay);
  // A cut-in, else the item picture for a name holding "item", else a
  // character; `delay` is not used.
  static void DelectRoleAction(std::string_view statename, float to, float speed, float delay);
  // Every character (straight into the task list), then the item picture.
  static void DelectAllRoleAction(float speed, float delay);
  // `alpha` 0..255 over `mesc` whole seconds; the name gets "_" for "-".
  static void AlphaRoleAction(std::string_view statename, int alpha, int mesc);

  // ---- backgrounds, foregrounds, masks

  static void BGSet(std::string_view bgname, float time, std::string_view args);
  static void BGDel(float time, bool imme, float delaytime);
  static void FGSet(std::string_view fgname, float time);
  static void FGSetLayer(std::string_view fgname, float time, int layer);
  static void FGDel(float time);
  // Tween commands for the slide and fade masks; `imme` is not used.
  static void SlideIn(float time, std::string_view dir, std::string_view imme, int layer);
  static void SlideOut(float time, std::string_view dir, std::string_view color, float alpha, int layer);
  static void FadeIn(float alpha, float time, std::string_view imme, int layer);
  static void FadeOut(float time, std::string_view colorstr, float alpha, int layer);
  // Does nothing (kept for the scripts that call it).
  static void BgTargetSet(float x, float y, float size, float time, int type);
  // A shake command; `time` is not used (the set-shake commands say how).
  static void ShakeTween(float time);
  // Queues the picture's unlock when the name is a known background.
  static void UnlockCG(std::string_view name);

  // ---- text, voice, movie, glossary

  // A line, routed by the current text type: the talk window (with the
  // speaker), the novel page (without), or dropped while the type is None.
  static void ShowText(std::string_view speakername, std::string_view content);
  static void PlayRoleVoice(std::string_view voicestr);
  static void MoviePlay(std::string_view moviename);
  static void UnlockDictionItem(std::int32_t scriptname, std::string_view highlighttext);

  // ---- preferences, at once (they share the store with the game's own keys)

  static void SetParamInt(std::string_view key, int value);
  // 0 when absent.
  static int GetParamInt(std::string_view key);
  static void SetParamString(std::string_view key, std::string_view value);
  // "" when absent.
  static std::string GetParamString(std::string_view key);

  // The slide and fade texts, as the tween command reads them.
  static std::string SlideInArgs(float time, std::string_view dir, int layer);
  static std::string SlideOutArgs(float time, std::string_view dir, std::string_view color, float alpha, int layer);
  static std::string FadeInArgs(float alpha, float time, int layer);
  static std::string FadeOutArgs(float time, std::string_view colorstr, float alpha, int layer);
};

}  // namespace avg
