/*
 * Works out a grid shape from the active rect children and places each child in its cell.
 * LayoutNow() and PreferredSize() both start from GridShape(), so the measured size and the
 * placement agree. LateUpdate() repeats the layout, which overwrites anchors, size and position
 * set on those children by hand.
 */
#include "engine/canvas/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Kept at 1 or more because GridShape() divides by it.
void GridLayoutGroup::SetConstraintCount(int n) { count_ = n < 1 ? 1 : n; }

int GridLayoutGroup::ChildCount() const {
  int n = 0;
  const GameObject& o = Owner();
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (o.Child(i)->ActiveSelf() && o.Child(i)->HasRect()) ++n;
  return n;
}

void GridLayoutGroup::GridShape(int& columns, int& rows) const {
  int n = OwnerPtr() ? ChildCount() : 0;
  switch (constraint_) {
    case GridConstraint::FixedColumnCount:
      columns = count_;
      // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
      rows = n == 0 ? 0 : (n + columns - 1) / columns;
      break;
    case GridConstraint::FixedRowCount:
      rows = count_;
      columns = n == 0 ? 0 : (n + rows - 1) / rows;
      break;
    case GridConstraint::Flexible: {
      float width = OwnerPtr() ? Owner().RectSize().x : 0;
      float step = cell_.x + spacing_.x;
      // One spacing is added because the last column has no gap after it: width 320, cell 100, gap
      // 10 gives 330 / 110 = 3 columns. The 0.001 keeps rounding from losing a column that fits
      // exactly.
      columns = step > 0 ? static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step)) : 1;
      columns = std::max(1, columns);
      rows = n == 0 ? 0 : (n + columns - 1) / columns;
      break;
    }
  }
  if (n > 0 && columns > n) columns = n;
  if (n == 0) columns = 0;
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int cols = 0, rows = 0;
  GridShape(cols, rows);
  auto extent = [](int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f; };
  return {extent(cols, cell_.x, spacing_.x), extent(rows, cell_.y, spacing_.y)};
}

void GridLayoutGroup::LayoutNow() {
  if (!OwnerPtr()) return;
  int cols = 0, rows = 0;
  GridShape(cols, rows);
  if (cols == 0) return;
  GameObject& o = Owner();
  int index = 0;
  for (std::size_t i = 0; i < o.ChildCount(); ++i) {
    GameObject* c = o.Child(i);
    if (!c->ActiveSelf() || !c->HasRect()) continue;
    int col = index % cols;
    int row = index / cols;
    ++index;
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({0, 1});
    c->SetSizeDelta(cell_);
    Vec2 pivot = c->Pivot();
    float left = col * (cell_.x + spacing_.x);
    float top = row * (cell_.y + spacing_.y);
    // Y grows upwards, so rows go negative. A 100 x 100 cell in row 1, column 0, without spacing
    // and with a centred pivot, lands at (50, -150).
    c->SetAnchoredPosition({left + pivot.x * cell_.x, -(top + (1 - pivot.y) * cell_.y)});
  }
}

void GridLayoutGroup::LateUpdate() { LayoutNow(); }

}  // namespace engine
