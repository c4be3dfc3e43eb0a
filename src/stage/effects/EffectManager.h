#pragma once
// The player of the scripted tween effects (a scene component; one
// instance). The effect nodes are children of the manager's node, each
// named after its effect class ("ef178", ...); a start finds the node by its
// path, asks EffectFactory for the class of that path, and plays the class's
// groups of keyframes on the node's controls, on unscaled time: a group's
// first keyframe runs when the group starts, each next one when the
// previous keyframe's time is over (at most one a frame), and the next group
// starts when the group's own time is over (keyframes of it not yet started
// are dropped; tweens running go on). After the last group the node is
// deactivated and the completion is called once.
//
// The starts are the scripts' (see BindLua): nothing in the game calls them.
// A start that cannot play (no node at the path, no class for it, or a flag
// without a sequence) ends at once: its completion is called and no node is
// left showing. A start while another sequence plays ends that one first,
// its node hidden and its completion called, so no picture stays on the
// screen and every start reports once.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/stage/effects/TweenParam.h"

namespace engine { class LuaState; }

namespace avg {

class EffectManager : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static EffectManager* Instance();

  void StartEffect(std::string_view effname, std::string_view path, Callback completeHandle);
  // An effect started before, by its remembered path; a name never started
  // reports at once.
  void StartEffect(std::string_view effname, Callback completeHandle);
  void StartEffectByFlag(std::string_view effname, std::string_view flag, Callback completeHandle);
  // Drops the queued groups and the running group, keyframe, items, node and
  // timers; whether it runs and its completion stay as they are.
  void ResetManager();
  // Hides (true) or shows again the drawing of every effect node, as the
  // stage's while a loaded save rebuilds it out of sight: the sequence and
  // its timers run on, only the picture is held back.
  void SetHeldWithStage(bool held);
  bool HeldWithStage() const { return m_heldWithStage; }

  // "EffectManager.StartEffect(name, path[, done])" or (name[, done]),
  // "EffectManager.StartEffectByFlag(name, flag[, done])",
  // "EffectManager.ResetManager()" for the scripts.
  static void BindLua(engine::LuaState& lua);

  bool IsStart() const { return isStart; }
  std::size_t QueuedGroups() const { return tweengroupList.size(); }
  bool HasGroup() const { return curGroup.has_value(); }
  float CurGroupTime() const { return curGroupTime; }
  float CurTweenTime() const { return curTweenTime; }
  const TweenItems& Items() const { return childItemDic; }
  engine::GameObject* CurEffect() const { return curEff.Get(); }
  bool HasCompletion() const { return static_cast<bool>(OnComplete); }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Advances the sequence by `dt` unscaled seconds (Update's work).
  void Advance(float dt);

 private:
  void EndSequence();
  void EndRunningFirst(engine::GameObject* next);
  void ReportNow(Callback completeHandle);
  void StartGroup();
  void RunNextStep();
  void ExecuteNoneSwitchTween();
  void ClearRunning();

  TweenGroups tweengroupList;
  bool isStart = false;
  float curTweenTime = 0;
  float curGroupTime = 0;
  std::optional<TweenGroup> curGroup;
  std::optional<TweenParam> curTween;
  TweenItems childItemDic;
  engine::Ref<engine::GameObject> curEff;
  std::map<std::string, std::string, std::less<>> effPathDic;
  Callback OnComplete;
  bool m_heldWithStage = false;

  static engine::Ref<EffectManager> m_Instance;
};

}  // namespace avg
