#pragma once
// The fire-and-forget preload queue: steps queued during a frame all start
// in the next frame, in queue order, and are not watched further.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "src/assets/preload/AssetBundlePreLoadInfo.h"

namespace avg {

class GamePreloadAsyncSystem {
 public:
  void AddPreLoadInfo(ENUM_RESTYPE resType, std::string abName);
  void Update();

 private:
  // Started steps stay alive until their loads report back.
  std::vector<std::unique_ptr<AssetBundlePreLoadInfo>> m_loadingCache;
  std::deque<std::unique_ptr<AssetBundlePreLoadInfo>> m_waitLoadList;
};

}  // namespace avg
