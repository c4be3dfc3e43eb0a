/*
 * Bundle steps wait in a deque until Update moves each into the cache that owns it and starts it.
 */
#include "src/assets/preload/GamePreloadAsyncSystem.h"

namespace avg {

void GamePreloadAsyncSystem::AddPreLoadInfo(ENUM_RESTYPE resType, std::string abName) {
  m_waitLoadList.push_back(std::make_unique<AssetBundlePreLoadInfo>(resType, std::move(abName)));
}

void GamePreloadAsyncSystem::Update() {
  while (!m_waitLoadList.empty()) {
    std::unique_ptr<AssetBundlePreLoadInfo> step = std::move(m_waitLoadList.front());
    m_waitLoadList.pop_front();
    AssetBundlePreLoadInfo* raw = step.get();
    // Stored before Do: destroying a step clears m_alive, and its load callback then does nothing.
    m_loadingCache.push_back(std::move(step));
    raw->Do();
  }
}

}  // namespace avg
