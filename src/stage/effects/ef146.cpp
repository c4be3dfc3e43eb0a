/*
 * Sets up a still picture and a flash in one group with no transitions: both keyframes put their
 * values in place at once. A child that is not found simply has no item.
 */
#include "src/stage/effects/ef146.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "src/stage/effects/TweenItems.h"

namespace avg {

TweenItems ef146::InitControl(engine::GameObject* root) {
  TweenItems items;
  AddChildItem(items, root, "ev13020_1", "ev1");
  AddChildItem(items, root, "ev13020_2", "ev2");
  AddChildItem(items, root, "Fade", "fade");
  return items;
}

TweenGroups ef146::InitTween() {
  // The flash covers the screen as it is when the sequence is built.
  const engine::Vec2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  TweenGroup group;
  // The keyframes take 0.05 + 0.05 = 0.1 s, so the picture and flash stand unchanged for the
  // remaining 0.9 s.
  group.Time = 1;
  group.tweenqueue.push_back(Step("ev1", SwitchType::None, {272, 54, 0}, {1600, 1200}, White(1), 0.05f));
  group.tweenqueue.push_back(Step("fade", SwitchType::None, {0, 0, 0}, screen, White(1), 0.05f));
  TweenGroups groups;
  groups.push_back(std::move(group));
  return groups;
}

}  // namespace avg
