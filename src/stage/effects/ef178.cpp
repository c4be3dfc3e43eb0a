/*
 * Builds four quick strikes in one group, then one group per strike to fade it out. InitControl
 * turns the slash objects once, because keyframes carry no rotation; InitTween supplies place,
 * size and colour. Both derive the keys "b1" to "b4" from the loop index, so the position, angle
 * and group-time tables must keep the same length and order.
 */
#include "src/stage/effects/ef178.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "src/stage/effects/TweenItems.h"

namespace avg {

namespace {

constexpr std::array<engine::Vec3, 4> kSlashAt = {{{15, -40, 0}, {95, 18, 0}, {80, 30, 0}, {129, -53, 0}}};
constexpr std::array<float, 4> kSlashAngle = {-10, 170, 300, 140};
constexpr engine::Vec2 kSlashSize{997, 629};
constexpr engine::Vec2 kFlashSize{2000, 2000};
// Each fade-out's group and the fade itself.
constexpr std::array<float, 4> kFadeGroupTime = {0.3f, 0.3f, 0.3f, 1.0f};
// Longer than the first three groups' 0.3 s, so each next fade starts 0.2 s before the previous
// one ends. The last group's 1.0 s leaves room for its whole fade.
constexpr float kFadeTime = 0.5f;

}  // namespace

TweenItems ef178::InitControl(engine::GameObject* root) {
  TweenItems items;
  for (std::size_t k = 0; k < kSlashAngle.size(); ++k) {
    const std::string key = "b" + std::to_string(k + 1);
    if (engine::GameObject* slash = AddChildItem(items, root, key, key)) {
      engine::Vec3 euler = slash->LocalEuler();
      // Only z is replaced; the x and y angles of the scene object are kept.
      euler.z = kSlashAngle[k];
      slash->SetLocalEuler(euler);
    }
  }
  AddChildItem(items, root, "a", "a");
  return items;
}

TweenGroups ef178::InitTween() {
  TweenGroups groups;
  TweenGroup slashes;
  // One slash takes 0.02 + 0.1 + 0.02 + 0.01 + 0.15 = 0.3 s, four take 1.2 s, and 0.1 s is left
  // before the fades.
  slashes.Time = 1.3f;
  for (std::size_t k = 0; k < kSlashAt.size(); ++k) {
    const std::string b = "b" + std::to_string(k + 1);
    slashes.tweenqueue.push_back(Step("a", SwitchType::None, {0, 0, 0}, kFlashSize, White(0), 0.02f));
    slashes.tweenqueue.push_back(Step("a", SwitchType::Transition, {0, 0, 0}, kFlashSize, Red(0.1f), 0.1f));
    slashes.tweenqueue.push_back(Step("a", SwitchType::Transition, {0, 0, 0}, kFlashSize, White(0), 0.02f));
    slashes.tweenqueue.push_back(Step(b, SwitchType::None, kSlashAt[k], kSlashSize, White(0), 0.01f));
    slashes.tweenqueue.push_back(Step(b, SwitchType::Transition, kSlashAt[k], kSlashSize, White(1), 0.15f));
  }
  groups.push_back(std::move(slashes));
  for (std::size_t k = 0; k < kSlashAt.size(); ++k) {
    TweenGroup fade;
    fade.Time = kFadeGroupTime[k];
    fade.tweenqueue.push_back(
        Step("b" + std::to_string(k + 1), SwitchType::Transition, kSlashAt[k], kSlashSize, White(0), kFadeTime));
    groups.push_back(std::move(fade));
  }
  return groups;
}

}  // namespace avg
