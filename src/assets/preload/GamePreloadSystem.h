#pragma once
// The sequential preload queue: steps run strictly one after another, one
// state change of the current step per frame, with a progress report at the
// start and after each finished step and a close report after the last.
#include <functional>
#include <memory>
#include <vector>

#include "src/assets/preload/PreLoadInfoBase.h"

namespace avg {

class GamePreloadSystem {
 public:
  using RefreshHandler = std::function<void(int min, int max, int cur)>;
  using CloseHandler = std::function<void()>;

  void AddPreLoadInfo(std::unique_ptr<PreLoadInfoBase> info);
  void SetRefreshViewEvent(RefreshHandler handler) { _refreshViewHandle = std::move(handler); }
  void SetCloseViewEvent(CloseHandler handler) { _closeViewHandle = std::move(handler); }
  void StartPreload();
  // Reports where the queue stands (0, step count, current step) again.
  void ShowPreloadView();
  // Calls the close handler, if any; the queue itself is left as it is.
  void ClosePreloadView();
  // Forgets both handlers.
  void ClearHandle();
  void UpdatePreload();
  void Reset();

  const std::vector<std::unique_ptr<PreLoadInfoBase>>& PreloadList() const { return _preloadList; }
  bool IsPause() const { return isPause; }

 private:
  void Report();

  std::vector<std::unique_ptr<PreLoadInfoBase>> _preloadList;
  bool isPause = true;
  int _index = 0;
  RefreshHandler _refreshViewHandle;
  CloseHandler _closeViewHandle;
};

}  // namespace avg
