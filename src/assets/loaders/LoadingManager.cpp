/*
 * Averages the loaders' progress and empties the list once none is pending; a gone loader adds 1,
 * so one gone and one at 0.5 give 0.75.
 */
#include "src/assets/loaders/LoadingManager.h"

#include "src/assets/loaders/AbstractResourceLoader.h"

namespace avg {

void LoadingManager::AddLoader(AbstractResourceLoader* loader) { loadingLoaders.emplace_back(loader); }

float LoadingManager::GetProgress() {
  if (loadingLoaders.empty()) return 1;
  float sum = 0;
  bool finished = true;
  for (const auto& ref : loadingLoaders) {
    const AbstractResourceLoader* loader = ref.Get();
    if (!loader) {
      sum += 1;
      continue;
    }
    sum += loader->Progress();
    if (!loader->IsCompleted() && !loader->IsSuccess()) finished = false;
  }
  if (finished) {
    loadingLoaders.clear();
    return 1;
  }
  const float mean = sum / static_cast<float>(loadingLoaders.size());
  // MaterialLoader reports 1 while its shader and textures still load, for example.
  return mean == 1.0f ? 0.99f : mean;
}

}  // namespace avg
