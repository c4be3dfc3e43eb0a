/*
 * Shows a long list through the few cells that fit the viewport. UpdateCells() is the core: it
 * derives the visible index range from the content's position, gives back cells outside it and
 * takes new ones for the gaps. It runs after the base class in each LateUpdate() and inside
 * RefillCells(). shown_ records which cell stands for which entry.
 */
#include "engine/canvas/RecyclingScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

void RecyclingScrollView::SetCellSource(GetCell get, ReturnCell giveBack) {
  // Runs before the callbacks are replaced, so cells return to the source they came from.
  ClearCells();
  get_ = std::move(get);
  giveBack_ = std::move(giveBack);
}

void RecyclingScrollView::GiveBack(Shown& s) {
  GameObject* cell = s.cell.Get();
  if (!cell) return;
  cell->SendMessage("ScrollCellReturn");
  // The message handler may have destroyed the cell, so the reference is checked again.
  if (giveBack_ && s.cell) Guarded("RecyclingScrollView cell return", [&] { giveBack_(cell); });
}

void RecyclingScrollView::ClearCells() {
  std::vector<Shown> old;
  // Empties shown_ first, so a callback that reaches back into this view does not disturb the
  // loop.
  old.swap(shown_);
  for (Shown& s : old) GiveBack(s);
}

void RecyclingScrollView::SizeContent() {
  GameObject* content = Content();
  if (!content) return;
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0.5f, 1});
  // No gap follows the last entry: 10 entries of 50 with spacing 5 give 10 * 55 - 5 = 545.
  float h = total_ > 0 && cellHeight_ > 0 ? total_ * Step() - spacing_ : 0;
  content->SetSizeDelta({content->SizeDelta().x, h});
}

void RecyclingScrollView::RefillCells(int startIndex) {
  ClearCells();
  GameObject* content = Content();
  if (!content) {
    Log::Error("RecyclingScrollView: no content to fill");
    return;
  }
  startIndex = std::clamp(startIndex, 0, std::max(0, total_ - 1));
  SizeContent();
  // Starts at the top because the jump to startIndex needs a cell height, which may only be known
  // after the first UpdateCells().
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
  UpdateCells();  // measures the cells when their height is not set
  if (startIndex > 0 && cellHeight_ > 0) {
    content->SetAnchoredPosition({content->AnchoredPosition().x, startIndex * Step()});
    Refresh();  // clamps near the end
    UpdateCells();
  }
}

void RecyclingScrollView::RefreshCells() {
  for (Shown& s : shown_)
    if (GameObject* c = s.cell.Get()) c->SendMessage("ScrollCellIndex", s.index);
}

std::vector<int> RecyclingScrollView::ShownIndices() const {
  std::vector<int> out;
  for (const Shown& s : shown_)
    if (s.cell) out.push_back(s.index);
  return out;
}

GameObject* RecyclingScrollView::CellAt(int index) const {
  for (const Shown& s : shown_)
    if (s.index == index) return s.cell.Get();
  return nullptr;
}

GameObject* RecyclingScrollView::TakeCell() {
  GameObject* cell = nullptr;
  Guarded("RecyclingScrollView cell source", [&] { cell = get_(); });
  if (!cell) {
    Log::Error(Format("RecyclingScrollView on {0}: the cell source gave no cell", Owner().Name()));
    return nullptr;
  }
  cell->SetParent(Content(), false);
  if (!cell->ActiveSelf()) cell->SetActive(true);
  cell->SetAnchorMin({0.5f, 1});
  cell->SetAnchorMax({0.5f, 1});
  cell->SetPivot({0.5f, 1});
  return cell;
}

void RecyclingScrollView::UpdateCells() {
  GameObject* content = Content();
  GameObject* view = Viewport();
  if (!content || !view || !get_) return;
  // Cells destroyed elsewhere are forgotten here, so their entries get new ones below.
  std::erase_if(shown_, [](const Shown& s) { return !s.cell; });
  if (total_ == 0) {
    ClearCells();
    return;
  }
  // The cell taken for measuring; the loop below uses it for the first missing entry instead of
  // asking for another.
  Ref<GameObject> spare;
  if (cellHeight_ <= 0) {
    spare = Ref<GameObject>(TakeCell());
    if (!spare) return;
    cellHeight_ = spare->RectSize().y;
    if (cellHeight_ <= 0) {
      Log::Error(Format("RecyclingScrollView on {0}: cells have no height; nothing laid out", Owner().Name()));
      GameObject* c = spare.Get();
      if (giveBack_) Guarded("RecyclingScrollView cell return", [&] { giveBack_(c); });
      return;
    }
    SizeContent();
  }
  float offset = std::max(0.0f, content->AnchoredPosition().y);
  float viewH = view->RectSize().y;
  // With a step of 55, offset 120 and view height 200, first is 2 and last is floor(320 / 55) = 5.
  // Partly visible cells are included.
  int first = std::clamp(static_cast<int>(std::floor(offset / Step())), 0, total_ - 1);
  int last = std::clamp(static_cast<int>(std::floor((offset + viewH) / Step())), first, total_ - 1);
  // Cells that left the view go back first, so the source can hand them out again.
  std::vector<Shown> keep;
  for (Shown& s : shown_) {
    if (s.index >= first && s.index <= last) {
      keep.push_back(s);
    } else {
      GiveBack(s);
    }
  }
  shown_ = std::move(keep);
  for (int i = first; i <= last; ++i) {
    if (CellAt(i)) continue;
    Ref<GameObject> cell = spare ? spare : Ref<GameObject>(TakeCell());
    spare = nullptr;
    // Without a cell the remaining entries stay empty until the next LateUpdate() tries again.
    if (!cell) break;
    cell->SetAnchoredPosition({0, -i * Step()});
    shown_.push_back({i, cell});
    // Sent once the cell is placed and recorded, so CellAt() already finds it from the handler.
    cell->SendMessage("ScrollCellIndex", i);
  }
  // Left over when every visible entry already had a cell, for instance after the height was reset
  // to 0 while cells were shown.
  if (GameObject* unused = spare.Get(); unused && giveBack_)
    Guarded("RecyclingScrollView cell return", [&] { giveBack_(unused); });
  // Scrolling up appends lower indices at the end, so the order is restored.
  std::sort(shown_.begin(), shown_.end(), [](const Shown& a, const Shown& b) { return a.index < b.index; });
}

void RecyclingScrollView::LateUpdate() {
  ScrollRect::LateUpdate();
  UpdateCells();
}

void RecyclingScrollView::OnCloned(const CloneMap& map) {
  ScrollRect::OnCloned(map);
  for (Shown& s : shown_) s.cell = map.Map(s.cell);
  // The copy has no source of its own until one is installed.
  get_ = nullptr;
  // With get_ null, UpdateCells() returns early and the copied cells keep their entries.
  giveBack_ = nullptr;
}

}  // namespace engine
