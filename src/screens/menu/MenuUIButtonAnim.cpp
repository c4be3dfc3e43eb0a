/*
 * Runs two endlessly looping ring animations, staggered by a routine. StartAnim clears whatever is
 * running and starts the routine afresh; EndAnim clears it the same way, then restores the images
 * and deactivates the object. Both go through StopRings, so calling StartAnim twice does not stack
 * tweens.
 */
#include "src/screens/menu/MenuUIButtonAnim.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/WidgetTweens.h"

namespace avg {

namespace {

void Ring(engine::Image* ring) {
  if (!ring) return;
  // Restart loops: every pass begins again from the values the ring had
  // when the tween began.
  engine::WidgetTweens::Color(ring, engine::Color{1, 1, 1, 0}, MenuUIButtonAnim::kRingTime).SetLoops(-1, engine::LoopType::Restart);
  const float s = MenuUIButtonAnim::kRingScale;
  engine::Tween::Scale(&ring->Owner(), {s, s, 1}, MenuUIButtonAnim::kRingTime).SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace

void MenuUIButtonAnim::LoadFields(const engine::TemplateFields& fields) {
  image = engine::Ref<engine::Image>(fields.ComponentRef<engine::Image>("image"));
  image1 = engine::Ref<engine::Image>(fields.ComponentRef<engine::Image>("image1"));
}

void MenuUIButtonAnim::OnCloned(const engine::CloneMap& map) {
  image = map.Map(image);
  image1 = map.Map(image1);
}

void MenuUIButtonAnim::StopRings() {
  // The routine goes first: one still waiting out kRingDelay would otherwise start the second ring
  // after the kills.
  StopAllRoutines();
  for (engine::Image* ring : {image.Get(), image1.Get()}) {
    if (!ring) continue;
    // The scale tween targets the ring's object and the colour tween the image itself, so each
    // target needs its own kill.
    engine::TweenManager::Kill(&ring->Owner());
    engine::TweenManager::Kill(ring);
  }
}

void MenuUIButtonAnim::StartAnim() {
  StopRings();
  StartRoutine(Rings());
}

engine::Routine MenuUIButtonAnim::Rings() {
  Ring(image.Get());
  co_await engine::Seconds{kRingDelay};
  Ring(image1.Get());
}

void MenuUIButtonAnim::EndAnim() {
  StopRings();
  for (engine::Image* ring : {image.Get(), image1.Get()}) {
    if (!ring) continue;
    // The kills can stop a ring half faded and half grown. Both values are reset because the next
    // start loops from whatever it finds.
    ring->SetColor(engine::Color{1, 1, 1, 1});
    ring->Owner().SetLocalScale({1, 1, 1});
  }
  Owner().SetActive(false);
}

}  // namespace avg
