/*
 * Lends pooled mask objects to stage layers and keeps a table of which layer holds which.
 * GetFadeMask gives back the recorded mask or takes, shapes and places a new one; the Remove
 * methods reset a mask and hand it back to the pool. The table holds references that can go empty
 * when a scene destroys its objects, so lookups test the object as well as the entry.
 */
#include "src/stage/masks/FadeMaskPoolSystem.h"

#include "engine/core/Format.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/tweens/BaseTween.h"
#include "src/stage/masks/UIFadeMask.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

// Only forgets the masks. Those still out are not returned to the pool; RemoveAllFadeMask does
// that.
void FadeMaskPoolSystem::Init() {
  m_FadeMaskQueue.clear();
  m_FadeMaskDic.clear();
}

bool FadeMaskPoolSystem::HasFadeMask(int layer) const {
  auto it = m_FadeMaskDic.find(layer);
  return it != m_FadeMaskDic.end() && it->second;
}

engine::GameObject* FadeMaskPoolSystem::GetFadeMask(int layer) {
  auto it = m_FadeMaskDic.find(layer);
  if (it != m_FadeMaskDic.end()) {
    if (engine::GameObject* mask = it->second.Get()) return mask;
    m_FadeMaskDic.erase(it);  // destroyed with its scene: make a new one
  }
  // The layer is checked before the pool is asked, so a missing layer takes no object out of the
  // pool.
  engine::GameObject* parent = TweenStage::Layer(layer);
  if (!parent) {
    Log::Plain::Error(engine::Format("FadeMaskPoolSystem: no stage layer {0}; no fade mask", layer));
    return nullptr;
  }
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::GameObject* mask = pools ? pools->GetObject(ENUM_POOLTYPE::FadeMask) : nullptr;
  if (!mask) {
    Log::Plain::Error(engine::Format("FadeMaskPoolSystem: the fade-mask pool gave no object for layer {0}", layer));
    return nullptr;
  }
  // A bare template needs its rectangle and image before the placement below.
  UIFadeMask::EnsureShape(mask);
  mask->SetParent(parent);
  mask->SetAsLastSibling();
  mask->SetLocalScale({1, 1, 1});
  mask->SetLocalEuler({0, 0, 0});
  mask->SetAnchoredPosition({0, 0});
  mask->SetSizeDelta({3.0f * static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                      3.0f * static_cast<float>(GameSystemDefine::SCREEN_HEIGHT())});
  mask->SetActive(true);
  // Recorded last, so a failed attempt leaves no entry and the next call tries again.
  m_FadeMaskDic[layer] = engine::Ref<engine::GameObject>(mask);
  return mask;
}

// Accepts null because the table may still list a destroyed mask. It does not touch the table,
// which lets RemoveAllFadeMask call it while looping.
void FadeMaskPoolSystem::Return(engine::GameObject* mask) {
  if (!mask) return;
  if (UIFadeMask* component = mask->GetComponent<UIFadeMask>()) component->Reset();
  if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
    pools->RemoveObject(ENUM_POOLTYPE::FadeMask, mask);
}

void FadeMaskPoolSystem::RemoveFadeMask(int layer) {
  auto it = m_FadeMaskDic.find(layer);
  if (it == m_FadeMaskDic.end()) return;
  engine::GameObject* mask = it->second.Get();
  // The pointer is taken out first, since erasing makes the iterator invalid.
  m_FadeMaskDic.erase(it);
  Return(mask);
}

void FadeMaskPoolSystem::RemoveAllFadeMask() {
  for (auto& [layer, mask] : m_FadeMaskDic) Return(mask.Get());
  m_FadeMaskDic.clear();
}

engine::GameObject* FadeMaskPoolSystem::GetCurFadeMask() const {
  if (m_FadeMaskQueue.empty()) return nullptr;
  engine::GameObject* first = m_FadeMaskQueue.front().Get();
  if (!first) return nullptr;
  if (UIFadeMask* mask = first->GetComponent<UIFadeMask>(); mask && mask->FadeMask)
    return &mask->FadeMask->Owner();
  return first;
}

}  // namespace avg
