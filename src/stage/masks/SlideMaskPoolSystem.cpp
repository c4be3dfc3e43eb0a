/*
 * Hands out pooled slide masks and takes them back in first-in, first-out order. GetSlideMask
 * appends the root to the queue but returns the image object, so a caller must not pass that
 * result to RemoveSlideMask, which expects the root. The overload without arguments finds the
 * oldest root itself.
 */
#include "src/stage/masks/SlideMaskPoolSystem.h"

#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/masks/UISlideMask.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

namespace {

// The fallback to the root keeps the result non-null for every live mask.
engine::GameObject* ImageOf(engine::GameObject* root) {
  if (!root) return nullptr;
  UISlideMask* mask = root->GetComponent<UISlideMask>();
  if (mask && mask->SlideMask) return &mask->SlideMask->Owner();
  return root;
}

}  // namespace

void SlideMaskPoolSystem::Init() { m_SlideMaskQueue.clear(); }

engine::GameObject* SlideMaskPoolSystem::GetSlideMask(engine::GameObject* parent) {
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::GameObject* root = pools ? pools->GetObject(ENUM_POOLTYPE::SlideMask) : nullptr;
  if (!root) {
    Log::Plain::Error("SlideMaskPoolSystem: the slide-mask pool gave no object");
    return nullptr;
  }
  UISlideMask::EnsureShape(root);
  root->SetParent(parent, true);
  root->SetAsLastSibling();
  root->SetLocalScale({1, 1, 1});
  root->SetLocalEuler({0, 0, 0});
  root->SetActive(true);
  // The root is queued, not the image, because the pool takes back the root.
  m_SlideMaskQueue.emplace_back(root);
  return ImageOf(root);
}

engine::GameObject* SlideMaskPoolSystem::GetCurSlideMask() const {
  if (m_SlideMaskQueue.empty()) return nullptr;
  return ImageOf(m_SlideMaskQueue.front().Get());
}

void SlideMaskPoolSystem::RemoveSlideMask(engine::GameObject* root) {
  if (!root) return;
  if (UISlideMask* mask = root->GetComponent<UISlideMask>()) mask->Reset();
  if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
    pools->RemoveObject(ENUM_POOLTYPE::SlideMask, root);
  // Drops the front entry without comparing it with the root, so any other root would put the
  // queue out of step.
  if (!m_SlideMaskQueue.empty()) m_SlideMaskQueue.pop_front();
}

// Destroyed roots are dropped first, as the other overload returns on null without popping. For a
// queue of gone, A, B this removes the empty entry and A, and B becomes current.
void SlideMaskPoolSystem::RemoveSlideMask() {
  // The oldest root, also when its image is gone.
  while (!m_SlideMaskQueue.empty() && !m_SlideMaskQueue.front()) m_SlideMaskQueue.pop_front();
  if (m_SlideMaskQueue.empty()) return;
  RemoveSlideMask(m_SlideMaskQueue.front().Get());
}

}  // namespace avg
