#include "src/assets/preload/ScriptAssetBundleLoadingSystem.h"

#include <utility>

#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"

namespace avg {

void ScriptAssetBundleLoadingSystem::StartAssetBundleLoading(std::function<void()> closeAction) {
  m_CloseAction = std::move(closeAction);
  GamePreloadSystem* queue = GameRegistry::Get<GamePreloadSystem>();
  if (!queue) {
    // Nothing can load, so nothing is waited for.
    Log::Error("[ScriptAssetBundleLoadingSystem] No preload queue: the story's bundles are not loaded");
    OnCloseLoadingView();
    return;
  }
  queue->SetRefreshViewEvent([this](int min, int max, int cur) { OnRefreshLoadingView(min, max, cur); });
  queue->SetCloseViewEvent([this] { OnCloseLoadingView(); });
  queue->StartPreload();
}

void ScriptAssetBundleLoadingSystem::OnRefreshLoadingView(int, int, int) {}

void ScriptAssetBundleLoadingSystem::OnCloseLoadingView() {
  if (!m_CloseAction) return;
  // Forgotten before the call: the handler may start the next run.
  std::function<void()> action = std::move(m_CloseAction);
  m_CloseAction = nullptr;
  action();
}

}  // namespace avg
