#pragma once
// What a recycling scroll view asks for its cells: an object to hand out and
// a place to give one back. A source is installed on a view with
// InstallCellSource; the view keeps it as long as it holds it.
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {

class RecyclingScrollView;

class ScrollCellSource {
 public:
  virtual ~ScrollCellSource() = default;
  // A cell to show; null when none can be had (the view logs it).
  virtual GameObject* GetObject() = 0;
  // A cell the view no longer shows. The view has already sent it
  // "ScrollCellReturn".
  virtual void ReturnObject(GameObject* go) = 0;
};

// Gives the view's current cells back to its old source and makes `source`
// the one it asks from now on (null: none).
void InstallCellSource(RecyclingScrollView& view, std::shared_ptr<ScrollCellSource> source);

}  // namespace engine
