/*
 * Removes a cut-in group in two stages. Execute checks that the manager has a record for it, drops
 * the stage-state entry and sets or fades the alpha; TweenDispose then returns the object and has
 * the manager release what it holds. Both stages and GetTarget depend on isCutInContains, which
 * Execute sets.
 */
#include "src/stage/cutins/CutInDelTween.h"

#include "engine/core/Format.h"
#include "engine/tween/Tween.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/cutins/CutInStage.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg {

engine::GameObject* CutInDelTween::GetTarget() {
  // Stops here for an unrecorded group, since asking the pool could draw a new object for it.
  if (!isCutInContains) return nullptr;
  CutInPoolSystem* pool = cutin::Pool();
  return pool ? pool->GetCutInObj(_args->RoleName) : nullptr;
}

void CutInDelTween::Execute() {
  CutInManager* model = cutin::Model();
  // Must come before the base Execute, because GetTarget reads this flag.
  isCutInContains = _args && model && model->GetCutInArgs(_args->RoleName);
  BaseTween::Execute();
  if (!isCutInContains) {
    Log::Plain::Warning(engine::Format("CutInDelTween: no cut-in group \"{0}\" on stage; nothing to remove ({1})",
                                       _args ? _args->RoleName : std::string(), _actionargs));
    OnTweenComplete();
    return;
  }
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->RemoveRoleCommandInfo(_args->RoleName);
  engine::RawImage* img = cutin::Picture(_target.Get());
  if (!img) {
    CannotStart(_target ? "the cut-in object has no \"Role\" picture" : "no cut-in object");
    return;
  }
  if (Skipping()) {
    img->SetAlpha(_args->alpha);
    OnTweenComplete();
    return;
  }
  Track(RawImageFade(img, _args->alpha), [this] { OnTweenComplete(); });
}

void CutInDelTween::TweenDispose() {
  // A tween disposed before Execute still has the flag false, so it removes nothing.
  if (!isCutInContains || !_args) return;
  const std::string group = _args->RoleName;
  if (CutInPoolSystem* pool = cutin::Pool()) pool->DeleteCutInObj(group);
  if (CutInManager* model = cutin::Model()) model->RemoveCutInComplete(group);
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->RemoveRoleCommandInfo(group);
}

}  // namespace avg
