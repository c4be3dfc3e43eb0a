#pragma once
// Lays the object's active rect children out in a grid of equal cells from
// the top-left corner, row by row: each child gets anchors (0, 1), the cell
// size and the anchored position of its cell. The column count is fixed, or
// follows from a fixed row count, or (flexible) from the rect's width.
// Layout runs every LateUpdate; LayoutNow() does it at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public Component {
 public:
  Vec2 CellSize() const { return cell_; }
  void SetCellSize(Vec2 s) { cell_ = s; }
  Vec2 Spacing() const { return spacing_; }
  void SetSpacing(Vec2 s) { spacing_ = s; }
  GridConstraint Constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; }
  int ConstraintCount() const { return count_; }
  void SetConstraintCount(int n);

  // Columns and rows the current children take.
  void GridShape(int& columns, int& rows) const;
  // The size that holds every cell.
  Vec2 PreferredSize() const;
  void LayoutNow();
  void LateUpdate() override;

 private:
  int ChildCount() const;
  Vec2 cell_{100, 100};
  Vec2 spacing_{0, 0};
  GridConstraint constraint_ = GridConstraint::Flexible;
  int count_ = 2;
};

}  // namespace engine
