/*
 * Plays two controls one after the other in a single group: "alpha" flickers red and clears, then
 * "blood" appears at full strength and fades. Each keyframe repeats the position and size, so only
 * the colour changes during the transitions.
 */
#include "src/stage/effects/ef182.h"

#include "src/stage/effects/TweenItems.h"

namespace avg {

TweenItems ef182::InitControl(engine::GameObject* root) {
  TweenItems items;
  AddChildItem(items, root, "blood", "blood");
  AddChildItem(items, root, "alpha", "alpha");
  return items;
}

TweenGroups ef182::InitTween() {
  constexpr engine::Vec2 flash{2000, 2000};
  constexpr engine::Vec2 picture{1080, 1080};
  TweenGroup group;
  // The keyframes add up to 0.02 + 0.08 + 0.02 + 0.8 + 1.2 = 2.12 s, which leaves 0.18 s after the
  // fade.
  group.Time = 2.3f;
  group.tweenqueue.push_back(Step("alpha", SwitchType::None, {0, 0, 0}, flash, White(0), 0.02f));
  group.tweenqueue.push_back(Step("alpha", SwitchType::Transition, {0, 0, 0}, flash, Red(0.15f), 0.08f));
  group.tweenqueue.push_back(Step("alpha", SwitchType::Transition, {0, 0, 0}, flash, White(0), 0.02f));
  group.tweenqueue.push_back(Step("blood", SwitchType::None, {192, -160, 0}, picture, White(1), 0.8f));
  group.tweenqueue.push_back(Step("blood", SwitchType::Transition, {192, -160, 0}, picture, White(0), 1.2f));
  TweenGroups groups;
  groups.push_back(std::move(group));
  return groups;
}

}  // namespace avg
