/*
 * Adapts a cell source to the view's two callbacks; each holds a shared reference, so the source
 * outlives the caller's own pointer.
 */
#include "engine/canvas/ScrollCellSource.h"

#include "engine/canvas/RecyclingScrollView.h"

namespace engine {

// A null source clears both callbacks, so neither lambda can be called without a source behind it.
void InstallCellSource(RecyclingScrollView& view, std::shared_ptr<ScrollCellSource> source) {
  if (!source) {
    view.SetCellSource(nullptr, nullptr);
    return;
  }
  view.SetCellSource([source]() { return source->GetObject(); },
                     [source](GameObject* go) { source->ReturnObject(go); });
}

}  // namespace engine
