/*
 * Creates one move tween at start and aims it again when the target's position differs from the
 * last one seen.
 */
#include "src/extras/gesture/Follow.h"

#include "engine/core/GameObject.h"

namespace avg {

namespace {
constexpr float kSeconds = 2;
}

void Follow::Start() {
  engine::GameObject* t = target.Get();
  if (!t) return;
  targetLastPos = t->Position();
  tween = engine::Tween::Move(&Owner(), targetLastPos, kSeconds);
  // A finished tween must survive, because Update restarts it when the target moves later.
  tween->SetAutoKill(false);
}

void Follow::Update() {
  engine::GameObject* t = target.Get();
  if (!t || !tween) return;
  const engine::Vec3 now = t->Position();
  if (now.x == targetLastPos.x && now.y == targetLastPos.y && now.z == targetLastPos.z) return;
  tween->ChangeEndValue(now, true);
  tween->Restart();
  targetLastPos = now;
}

void Follow::OnDestroy() {
  if (tween) tween->Kill();
}

}  // namespace avg
