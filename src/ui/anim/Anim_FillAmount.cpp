/*
 * Drives the fill with its own clock: BeginFillAmount rewinds time and Update advances it by the
 * frame time. Before the first BeginFillAmount both time and timeDuration are 0, so Update takes
 * the finished branch and keeps completeRemove hidden.
 */
#include "src/ui/anim/Anim_FillAmount.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace avg {

void Anim_FillAmount::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartValue = f.Float("StartValue", StartValue);
  EndValue = f.Float("EndValue", EndValue);
  if (engine::GameObject* o = f.Object("completeRemove")) completeRemove = o;
  if (auto* image = f.ComponentRef<engine::Image>("targetImage")) targetImage = image;
}

void Anim_FillAmount::OnCloned(const engine::CloneMap& map) {
  Anim_NBase::OnCloned(map);
  completeRemove = map.Map(completeRemove);
  targetImage = map.Map(targetImage);
}

void Anim_FillAmount::BeginFillAmount() {
  if (engine::GameObject* o = completeRemove.Get()) o->SetActive(true);
  // An Image on TargetTransform takes precedence; without one, the targetImage from the template
  // stays.
  if (engine::GameObject* t = TargetTransform.Get())
    if (auto* image = t->GetComponent<engine::Image>()) targetImage = image;
  if (engine::Image* image = targetImage.Get()) image->SetFillAmount(StartValue);
  // Copied, so a later SetDuration affects the next fill and not the running one.
  timeDuration = Duration;
  time = 0;
}

void Anim_FillAmount::Update() {
  if (TweldoHelper::IsPaused()) return;
  if (time >= timeDuration) {
    if (engine::GameObject* o = completeRemove.Get()) o->SetActive(false);
    return;
  }
  time += engine::Time::DeltaTime();
  // The check above ensures timeDuration is positive here. With values 0 to 1 over 2 seconds, time
  // 0.5 gives t 0.25 and fill 0.25; a last frame reaching 2.1 is clamped to 1 and lands on
  // EndValue.
  const float t = std::clamp(time / timeDuration, 0.0f, 1.0f);
  if (engine::Image* image = targetImage.Get()) image->SetFillAmount(StartValue + (EndValue - StartValue) * t);
}

}  // namespace avg
