/*
 * Each UpdatePreload call starts, updates or ends the step at _index, once StartPreload has lifted
 * the pause. Ending the last step runs Reset, which empties the list and drops both handlers, so
 * the next run needs them set again.
 */
#include "src/assets/preload/GamePreloadSystem.h"

namespace avg {

void GamePreloadSystem::AddPreLoadInfo(std::unique_ptr<PreLoadInfoBase> info) {
  if (info) _preloadList.push_back(std::move(info));
}

void GamePreloadSystem::Report() {
  if (_refreshViewHandle) _refreshViewHandle(0, static_cast<int>(_preloadList.size()), _index);
}

void GamePreloadSystem::StartPreload() {
  // An empty queue closes at once without Reset, so both handlers stay set.
  if (_preloadList.empty()) {
    if (_closeViewHandle) _closeViewHandle();
    return;
  }
  isPause = false;
  _index = 0;
  Report();
}

void GamePreloadSystem::ShowPreloadView() { Report(); }

void GamePreloadSystem::ClosePreloadView() {
  if (_closeViewHandle) _closeViewHandle();
}

void GamePreloadSystem::ClearHandle() {
  _refreshViewHandle = nullptr;
  _closeViewHandle = nullptr;
}

void GamePreloadSystem::UpdatePreload() {
  const int count = static_cast<int>(_preloadList.size());
  if (isPause || count == 0 || _index < 0 || _index >= count) return;
  PreLoadInfoBase& step = *_preloadList[_index];
  switch (step.GetState()) {
    case ENUM_PRELOAD_STATE::NonStart: step.Do(); break;
    case ENUM_PRELOAD_STATE::Running: step.Update(); break;
    case ENUM_PRELOAD_STATE::Complete:
      step.End();
      ++_index;
      // With two steps the reports are (0, 2, 0) from StartPreload, then (0, 2, 1) and (0, 2, 2)
      // here.
      Report();
      if (_index == count) Reset();
      break;
  }
}

void GamePreloadSystem::Reset() {
  if (_closeViewHandle) _closeViewHandle();
  _preloadList.clear();
  _index = -1;
  isPause = true;
  _refreshViewHandle = nullptr;
  _closeViewHandle = nullptr;
}

}  // namespace avg
