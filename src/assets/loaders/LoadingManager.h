#pragma once
// The loaders a loading bar waits for, and their combined progress.
#include <vector>

#include "engine/core/Ref.h"

namespace avg {

class AbstractResourceLoader;

class LoadingManager {
 public:
  void AddLoader(AbstractResourceLoader* loader);
  // 1 with no loaders, or once every loader is completed or successful (the
  // list is then emptied); otherwise the mean progress, shown as 0.99 at
  // most, so an unfinished set never reads full. A loader the pools have
  // disposed of meanwhile counts as finished.
  float GetProgress();
  std::size_t Count() const { return loadingLoaders.size(); }

 private:
  std::vector<engine::Ref<AbstractResourceLoader>> loadingLoaders;
};

}  // namespace avg
