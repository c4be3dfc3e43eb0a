/*
 * Plays one scripted sequence at a time. A start finds the node and takes its controls and
 * keyframe groups from the effect class; Advance then counts down one timer for the group and one
 * for the keyframe, and ExecuteNoneSwitchTween applies each keyframe directly or through tweens.
 * All of this works on the same few members, which are cleared before a completion is called,
 * because that completion may start the next effect. The script functions at the end forward to
 * the instance set in Awake.
 */
#include "src/stage/effects/EffectManager.h"

#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValue.h"
#include "engine/tween/Tween.h"
#include "src/core/Log.h"
#include "src/stage/effects/EffectFactory.h"

namespace avg {

engine::Ref<EffectManager> EffectManager::m_Instance;

EffectManager* EffectManager::Instance() { return m_Instance.Get(); }

void EffectManager::Awake() { m_Instance = engine::Ref<EffectManager>(this); }

// Cleared only if it is still this one: a manager that awoke later keeps its place when the older
// one is destroyed.
void EffectManager::OnDestroy() {
  if (m_Instance.Get() == this) m_Instance = {};
}

void EffectManager::Update() { Advance(engine::Time::UnscaledDeltaTime()); }

// ---- starting

void EffectManager::ReportNow(Callback completeHandle) {
  if (completeHandle) completeHandle();
}

// What plays now ends before another start takes its place: its node goes
// out of sight (unless the new start plays on the same node) and its
// completion is called.
void EffectManager::EndRunningFirst(engine::GameObject* next) {
  // After ResetManager a sequence can still count as started with no node left; then there is
  // nothing to hide, but its completion is called here all the same.
  if (!isStart) return;
  engine::GameObject* running = curEff.Get();
  // Moved out and then set to null, because a moved-from function object has unspecified contents.
  Callback done = std::move(OnComplete);
  OnComplete = nullptr;
  isStart = false;
  tweengroupList.clear();
  ClearRunning();
  if (running && running != next) running->SetActive(false);
  if (done) done();
}

// The path does two jobs: it locates the node under the manager, and it is the name given to
// EffectFactory.
void EffectManager::StartEffect(std::string_view effname, std::string_view path, Callback completeHandle) {
  engine::GameObject* node = path.empty() ? nullptr : Owner().Find(path);
  EndRunningFirst(node);
  if (!node) {
    Log::Warning("EffectManager: no effect node \"{0}\" for \"{1}\"; the effect ends at once", std::string(path),
                 std::string(effname));
    ReportNow(std::move(completeHandle));
    return;
  }
  curEff = engine::Ref<engine::GameObject>(node);
  // Remembered even when the path turns out to name no class, so a later start by name alone gets
  // as far as this one did.
  effPathDic.insert_or_assign(std::string(effname), std::string(path));
  node->SetActive(true);
  std::unique_ptr<EffectBase> effect = EffectFactory::GetEffect(path);
  // Stored before the class is checked, because EndSequence calls the completion from the member
  // and hides the node activated above.
  OnComplete = std::move(completeHandle);
  if (!effect) {
    Log::Warning("EffectManager: \"{0}\" names no scripted effect; it ends at once", std::string(path));
    EndSequence();
    return;
  }
  childItemDic = effect->InitControl(node);
  tweengroupList = effect->InitTween();
  // Nothing moves yet: the first keyframe runs in the next Advance.
  isStart = true;
}

void EffectManager::StartEffect(std::string_view effname, Callback completeHandle) {
  auto it = effPathDic.find(effname);
  if (it == effPathDic.end()) {
    Log::Warning("EffectManager: \"{0}\" was never started with its path; nothing plays", std::string(effname));
    ReportNow(std::move(completeHandle));
    return;
  }
  // Copied because the call below writes this same map entry, and the path is passed on as a view.
  const std::string path = it->second;
  StartEffect(effname, path, std::move(completeHandle));
}

void EffectManager::StartEffectByFlag(std::string_view effname, std::string_view flag, Callback completeHandle) {
  // An unknown name returns before EndRunningFirst, so a sequence already playing goes on
  // undisturbed.
  auto it = effPathDic.find(effname);
  if (it == effPathDic.end()) {
    Log::Warning("EffectManager: \"{0}\" was never started with its path; its flag \"{1}\" plays nothing",
                 std::string(effname), std::string(flag));
    ReportNow(std::move(completeHandle));
    return;
  }
  const std::string path = it->second;
  engine::GameObject* node = Owner().Find(path);
  EndRunningFirst(node);
  if (!node) {
    Log::Warning("EffectManager: no effect node \"{0}\" for \"{1}\"; the effect ends at once", path,
                 std::string(effname));
    ReportNow(std::move(completeHandle));
    return;
  }
  curEff = engine::Ref<engine::GameObject>(node);
  OnComplete = std::move(completeHandle);
  node->SetActive(true);
  std::unique_ptr<EffectBase> effect = EffectFactory::GetEffect(path);
  if (effect) {
    childItemDic = effect->InitControl(node);
    if (std::optional<TweenGroups> groups = effect->InitTweenByFlag(flag)) {
      tweengroupList = std::move(*groups);
      isStart = true;
      return;
    }
  }
  // Reached when the path has no class or the class has no sequence for the flag; the node shown
  // above is hidden again and the completion called.
  EndSequence();
}

// Advance has nothing to do afterwards, so a completion kept from the old sequence waits until the
// next start ends it.
void EffectManager::ResetManager() {
  tweengroupList.clear();
  ClearRunning();
}

// The effect nodes draw with the front canvas: a group alpha on the
// manager's node holds them all back without touching their own colours,
// which the running tweens drive.
void EffectManager::SetHeldWithStage(bool held) {
  if (held == m_heldWithStage) return;
  m_heldWithStage = held;
  engine::CanvasGroup* group = Owner().GetComponent<engine::CanvasGroup>();
  if (!group && held) group = Owner().AddComponent<engine::CanvasGroup>();
  if (group) group->SetAlpha(held ? 0.0f : 1.0f);
}

void EffectManager::ClearRunning() {
  curGroup.reset();
  curTween.reset();
  childItemDic.clear();
  curEff = {};
  curTweenTime = 0;
  curGroupTime = 0;
}

// The state is cleared before the completion runs: it may start the next effect.
void EffectManager::EndSequence() {
  isStart = false;
  // Hidden before ClearRunning, which drops the reference to the node.
  if (engine::GameObject* node = curEff.Get()) node->SetActive(false);
  Callback done = std::move(OnComplete);
  OnComplete = nullptr;
  tweengroupList.clear();
  ClearRunning();
  if (done) done();
}

// ---- the frame

void EffectManager::StartGroup() {
  // The queue must not be empty here; Advance checks that before both of its calls.
  curGroup = std::move(tweengroupList.front());
  tweengroupList.pop_front();
  curGroupTime = curGroup->Time;
  curTween.reset();
  // A group without keyframes is simply a pause of its own length.
  if (!curGroup->tweenqueue.empty()) RunNextStep();
}

void EffectManager::RunNextStep() {
  curTween = std::move(curGroup->tweenqueue.front());
  curGroup->tweenqueue.pop_front();
  curTweenTime = curTween->Time;
  ExecuteNoneSwitchTween();
}

// Take a group of 1.0 s with two keyframes of 0.4 s, and frames of 0.25 s. The first call runs
// keyframe one and leaves 0.75 and 0.15; the second leaves 0.5 and brings the keyframe to -0.1, so
// keyframe two runs; the fourth brings the group to 0 and the next group starts.
void EffectManager::Advance(float dt) {
  if (!isStart || (!curGroup && tweengroupList.empty())) return;
  if (!curGroup) StartGroup();
  curGroupTime -= dt;
  // The group is checked first, so a keyframe falling due in the frame that ends its group is
  // dropped.
  if (curGroupTime <= 0) {
    if (tweengroupList.empty()) {
      EndSequence();
      return;
    }
    // The new group starts with its full time; what the old one overran is not carried over.
    StartGroup();
    return;
  }
  curTweenTime -= dt;
  if (curTweenTime <= 0 && !curGroup->tweenqueue.empty()) RunNextStep();
}

void EffectManager::ExecuteNoneSwitchTween() {
  if (!curTween) return;
  // A keyframe for an unknown control shows nothing, but its time still passes before the next
  // one.
  auto it = childItemDic.find(curTween->ControlItemName);
  if (it == childItemDic.end()) return;
  engine::GameObject* obj = it->second.transf.Get();
  if (!obj) return;  // the control went with its node
  const TweenParam& step = *curTween;
  if (!obj->ActiveInHierarchy()) obj->SetActive(true);
  // Layers count from 1, with 0 meaning no change: layer 3 becomes sibling index 2.
  if (step.Layer != 0) obj->SetSiblingIndex(step.Layer - 1);
  engine::GameObject* rect = it->second.rctransf.Get();
  engine::RawImage* image = obj->GetComponent<engine::RawImage>();
  // The camera keeps its distance from the canvas: only x and y move.
  const bool camera = step.ControlItemName == "cam";
  const engine::Vec3 pos = camera ? engine::Vec3{step.Pos.x, step.Pos.y, obj->LocalPosition().z} : step.Pos;
  if (step.CurSwitchType == SwitchType::None) {
    if (camera) {
      obj->SetLocalPosition(pos);
      return;
    }
    if (rect) rect->SetRectSize(step.Size);
    obj->SetLocalPosition(pos);
    if (image) image->SetColor(step.C);
    return;
  }
  if (step.isShake) {
    // The one part that follows the game's time scale.
    engine::Tween::ShakePosition(obj, step.Time, {7, 7, 0}, 10, 90, true).SetEase(engine::Ease::Linear);
    return;
  }
  // Only what differs from the present value gets a tween. SetUpdate(true) keeps these on unscaled
  // time, in step with the timers in Advance.
  if (rect && rect->RectSize() != step.Size) engine::Tween::ResizeRect(rect, step.Size, step.Time).SetUpdate(true);
  if (obj->LocalPosition() != pos)
    engine::Tween::MoveLocal(obj, pos, step.Time).SetUpdate(true).SetEase(engine::Ease::Linear);
  if (image && image->GetColor() != step.C)
    engine::Tween::To(
        image, [image] { return image->GetColor(); }, [image](engine::Color c) { image->SetColor(c); }, step.C,
        step.Time)
        .SetUpdate(true)
        .SetEase(engine::Ease::Linear);
}

// ---- scripts

namespace {

// Anything but a function gives an empty callback, which is how scripts may leave the argument
// out.
EffectManager::Callback Completion(const engine::LuaValue& v) {
  if (v.GetKind() != engine::LuaValue::Kind::Function) return nullptr;
  return [fn = v.AsFunction()] { fn.CallAll(); };
}

EffectManager* Manager(std::string_view call) {
  EffectManager* manager = EffectManager::Instance();
  if (!manager) Log::Warning("EffectManager.{0}: no effect manager in the scene", std::string(call));
  return manager;
}

}  // namespace

void EffectManager::BindLua(engine::LuaState& lua) {
  lua.Function("EffectManager.StartEffect",
               [](std::string effname, engine::LuaValue second, engine::LuaValue third) {
                 EffectManager* manager = Manager("StartEffect");
                 // The type of the second argument picks the form: a string is the path, with the
                 // completion third; otherwise the second argument is itself the completion.
                 const bool byPath = second.GetKind() == engine::LuaValue::Kind::String;
                 Callback done = Completion(byPath ? third : second);
                 if (!manager) {
                   // Without a manager the completion is still called, so a script waiting for it
                   // goes on.
                   if (done) done();
                 } else if (byPath) {
                   manager->StartEffect(effname, second.Text(), std::move(done));
                 } else {
                   manager->StartEffect(effname, std::move(done));
                 }
               })
      .Function("EffectManager.StartEffectByFlag",
                [](std::string effname, std::string flag, engine::LuaValue third) {
                  EffectManager* manager = Manager("StartEffectByFlag");
                  Callback done = Completion(third);
                  if (manager) manager->StartEffectByFlag(effname, flag, std::move(done));
                  else if (done) done();
                })
      .Function("EffectManager.ResetManager", [] {
        if (EffectManager* manager = Manager("ResetManager")) manager->ResetManager();
      });
}

}  // namespace avg
