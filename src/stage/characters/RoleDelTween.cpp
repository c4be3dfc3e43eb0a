/*
 * Plays a character's exit and then gives back what it held. GetTarget notes whether a record
 * exists, Execute drops the saved entry and starts the fades and the slide, and TweenDispose does
 * the removal from the pool, the model and the bundle counts. Both later steps act on the flag
 * GetTarget sets, so the target must have been looked up before they test it.
 */
#include "src/stage/characters/RoleDelTween.h"

#include "engine/core/Format.h"
#include "engine/tween/Tween.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/characters/RolePosTween.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg {

engine::GameObject* RoleDelTween::GetTarget() {
  const std::string_view name = _args ? std::string_view(_args->RoleName) : std::string_view();
  isRoleContains = RoleTweenStage::Record(name) != nullptr;
  return isRoleContains ? RoleTweenStage::Object(name) : nullptr;
}

void RoleDelTween::Execute() {
  BaseTween::Execute();
  if (!isRoleContains) {
    Log::Plain::Warning(
        engine::Format("RoleDelTween: no character \"{0}\" on stage to remove", _args ? _args->RoleName : ""));
    OnTweenComplete();
    return;
  }
  if (GameSaveDataCommandManager* state = GameRegistry::Get<GameSaveDataCommandManager>())
    state->RemoveRoleCommandInfo(_args->RoleName);
  engine::GameObject* target = _target.Get();
  RoleAnim* anim = RoleAnim::Of(target);
  if (Skipping() || !anim) {
    OnTweenComplete();
    return;
  }
  // A picture the character lacks gets no fade; the slide below is tracked in any case.
  for (engine::RawImage* img : {anim->BodyImg(), anim->EyeImg(), anim->MouthImg()}) {
    if (!img) continue;
    Track(RawImageFade(img, 0.0f), [this] { OnTweenComplete(); });
  }
  engine::Ref<engine::GameObject> obj(target);
  // The end is relative to where the object stands now: from x 120 with offx -50 it slides to 70.
  // The closures test their Ref on each call, so a step with an empty Ref moves nothing.
  engine::Tween slide = engine::Tween::To(
      target, [obj] { return obj ? obj->LocalPosition().x : 0.0f; },
      [obj](float x) {
        if (!obj) return;
        // The position is read afresh at each step and only x replaced, so other changes to y and
        // z survive.
        engine::Vec3 p = obj->LocalPosition();
        p.x = x;
        obj->SetLocalPosition(p);
      },
      target->LocalPosition().x + _args->offx, _args->Time);
  slide.SetEase(EaseOf());
  Track(slide, [this] { OnTweenComplete(); });
}

void RoleDelTween::TweenDispose() {
  if (!isRoleContains) return;
  // Refers to the command's arguments, not to the record, so it stays valid after the record is
  // erased below.
  const std::string& name = _args->RoleName;
  if (RolePoolSystem* pool = RoleTweenStage::Pool()) pool->DeleteRoleObj(name);
  RoleManager* roles = RoleTweenStage::Roles();
  if (roles) roles->RemoveRoleComplete(name);
  if (GameSaveDataCommandManager* state = GameRegistry::Get<GameSaveDataCommandManager>())
    state->RemoveRoleCommandInfo(name);
  if (roles) roles->RemoveCharaABLoader(name);
}

}  // namespace avg
