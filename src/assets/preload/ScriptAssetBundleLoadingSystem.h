#pragma once
// Runs the sequential preload queue for a story without a loading bar and
// tells its caller once when the queue has run. The caller fills the queue
// (GamePreloadSystem::AddPreLoadInfo) before starting.
#include <functional>

namespace avg {

class ScriptAssetBundleLoadingSystem {
 public:
  // Hands the queue this system's progress and close handlers, then starts
  // it; `closeAction` is called once when the queue has run (at once for an
  // empty queue).
  void StartAssetBundleLoading(std::function<void()> closeAction);
  // Progress reports change nothing: there is no bar.
  void OnRefreshLoadingView(int min, int max, int cur);
  // Calls the stored handler and forgets it, so each start reports once.
  void OnCloseLoadingView();

 private:
  std::function<void()> m_CloseAction;
};

}  // namespace avg
