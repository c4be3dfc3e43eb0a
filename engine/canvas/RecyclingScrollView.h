#pragma once
// A vertical scroll view over many entries with only as many cell objects as
// are visible. A cell source hands cells out and takes them back (a pool);
// each cell shown is told its entry index with the message
// "ScrollCellIndex" (int) and is sent "ScrollCellReturn" before it goes back.
//
// Cells are stacked from the top of the content, each `CellHeight()` tall
// (the first cell's rect height unless set) with `Spacing()` between; the
// content's height follows the total count.
#include <functional>
#include <vector>

#include "engine/canvas/ScrollRect.h"

namespace engine {

class RecyclingScrollView : public ScrollRect {
 public:
  using GetCell = std::function<GameObject*()>;
  using ReturnCell = std::function<void(GameObject*)>;

  void SetCellSource(GetCell get, ReturnCell giveBack);
  int TotalCount() const { return total_; }
  // Takes effect at the next refill or scroll.
  void SetTotalCount(int n) { total_ = n < 0 ? 0 : n; }
  float CellHeight() const { return cellHeight_; }
  void SetCellHeight(float h) { cellHeight_ = h; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }

  // Gives every cell back, puts entry `startIndex` at the top and shows the
  // cells in view.
  void RefillCells(int startIndex = 0);
  // Tells every shown cell its index again (the entries changed).
  void RefreshCells();
  // Gives every cell back.
  void ClearCells();
  // Entry indices shown, top to bottom.
  std::vector<int> ShownIndices() const;
  GameObject* CellAt(int index) const;

  void LateUpdate() override;
  void OnCloned(const CloneMap& map) override;

 private:
  struct Shown {
    int index;
    Ref<GameObject> cell;
  };
  float Step() const { return cellHeight_ + spacing_; }
  void SizeContent();
  void UpdateCells();
  GameObject* TakeCell();
  void GiveBack(Shown& s);

  GetCell get_;
  ReturnCell giveBack_;
  int total_ = 0;
  float cellHeight_ = 0;
  float spacing_ = 0;
  std::vector<Shown> shown_;  // ordered by index
};

}  // namespace engine
