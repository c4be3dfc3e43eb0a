#pragma once
// Alpha, interactable and blocks-raycasts for a whole subtree. Groups
// multiply down the tree: a graphic's alpha is the product of every group
// above it up to one that ignores its parents; interactable and
// blocksRaycasts must hold in every such group.
#include "engine/canvas/CanvasComponent.h"
#include "engine/core/GameObject.h"

namespace engine {

class CanvasGroup : public CanvasComponent {
 public:
  CanvasGroup() : CanvasComponent(kGroup) {}

  float Alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Clamp01(a); }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // Product of the enabled groups' alpha at and above `object`.
  static float GroupAlpha(const GameObject& object);
  static bool GroupsInteractable(const GameObject& object);
  static bool GroupsBlockRaycasts(const GameObject& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
