/*
 * Builds the data for one scripted sequence and plays nothing itself. InitControl maps names to
 * scene objects, and InitTween lists timed keyframes that refer to those names, so a keyframe
 * finds its object by matching the key. The groups stand in playing order, and every position,
 * size and colour is a fixed value except the z taken from the member of that name. That member is
 * read while the groups are built, so a later change does not reach them.
 */
#include "src/stage/effects/TweenEv13010.h"

#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/stage/effects/TweenItems.h"

namespace avg {

namespace {

// Position, size and colour stay at their defaults, since a shake moves the picture around the
// place it already has.
TweenParam Shake(float time) {
  TweenParam p;
  p.ControlItemName = "rimg2";
  p.CurSwitchType = SwitchType::Transition;
  p.isShake = true;
  p.Time = time;
  return p;
}

}  // namespace

TweenItems TweenEv13010::InitControl(engine::GameObject* root) {
  TweenItems items;
  // A null root leaves only the camera. Of two children with the same name the later one wins.
  if (root)
    for (std::size_t i = 0; i < root->ChildCount(); ++i)
      if (engine::GameObject* child = root->Child(i)) items.insert_or_assign(child->Name(), ItemOf(child));
  if (engine::GameObject* camera = engine::GameObject::FindAnywhere("FrontCamera", true)) {
    TweenItem cam;
    // Only transf is filled: the camera is moved but has no rectangle to size.
    cam.transf = engine::Ref<engine::GameObject>(camera);
    items.insert_or_assign("cam", cam);
  } else {
    Log::Warning("TweenEv13010: no \"FrontCamera\" in the scene; keyframes for \"cam\" are skipped");
  }
  return items;
}

TweenGroups TweenEv13010::InitTween() {
  const float z1 = static_cast<float>(z);
  constexpr auto None = SwitchType::None;
  constexpr auto Tween = SwitchType::Transition;
  TweenGroups groups;

  TweenGroup first;
  first.Time = 1.6f;
  // This size and the two below are all 4:3, so a picture changes scale between groups but not
  // shape.
  constexpr engine::Vec2 big{3400, 2550};
  first.tweenqueue = {
      Step("rimg1", None, {-153, -692, z1}, big, White(1), 0.3f, 1),
      Step("rimg1", None, {1207, -443, z1}, big, White(1), 0.3f),
      Step("rimg1", None, {554, -655, z1}, big, White(1), 0.3f),
      Step("rimg1", Tween, {554, -655, z1}, big, White(0), 1.0f),
  };
  groups.push_back(std::move(first));

  TweenGroup second;
  second.Time = 7.5f;
  constexpr engine::Vec2 wide{1280, 960};
  // Each shake is followed by a 0.1 s transition to the position held before it, so the next glide
  // starts from an exact place.
  second.tweenqueue = {
      Step("rimg2", None, {-112, 143, 0}, wide, White(1), 0.5f, 1),
      Step("rimg2", Tween, {-88.61f, 124.13f, 0}, wide, White(1), 1.0f),
      Shake(0.1f),
      Step("rimg2", Tween, {-88.61f, 124.13f, 0}, wide, White(1), 0.1f),
      Step("rimg2", Tween, {-29.07f, 76.08f, 0}, wide, White(1), 2.0f),
      Shake(0.1f),
      Step("rimg2", Tween, {-29.07f, 76.08f, 0}, wide, White(1), 0.1f),
      Step("rimg2", Tween, {29.4f, 28.9f, 0}, wide, White(1), 2.0f),
      Shake(0.1f),
      Step("rimg2", Tween, {29.4f, 28.9f, 0}, wide, White(1), 0.1f),
      Step("rimg2", Tween, {90, -20, 0}, wide, White(0), 2.5f),
  };
  groups.push_back(std::move(second));

  TweenGroup third;
  // Equals the sum of the keyframe times: 1.0 + 3 * 1.5 = 5.5.
  third.Time = 5.5f;
  constexpr engine::Vec2 mid{2000, 1500};
  third.tweenqueue = {
      Step("rimg1", None, {390, -324, 0}, mid, White(1), 1.0f, 1),
      Step("rimg1", Tween, {332, -277.6f, 0}, mid, White(1), 1.5f),
      Step("rimg1", Tween, {290, -244, 0}, mid, Red(1), 1.5f),
      Step("rimg1", Tween, {250, -212, 0}, mid, Red(0), 1.5f),
  };
  groups.push_back(std::move(third));
  return groups;
}

}  // namespace avg
