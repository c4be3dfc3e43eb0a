/*
 * Shows a long list with a fixed set of item objects. InitChildren lays the items out and binds
 * them to the first records; after a delay counted by Update, scroll events reach UpdateChildren,
 * which moves the row or column that left the view to the other end and rebinds it. realIndex is
 * the record index belonging to the last child, and m_Children must match the sibling order, as
 * recycling takes lines from its front and back. The layout components place items only until
 * recycling starts; from then on positions are set by hand.
 */
#include "src/ui/UIScrollList.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The items are made at the first call only; a later call keeps the existing ones, whatever
// template and maximum it passes, and binds them afresh. Null data counts as an empty list.
void UIScrollList::Init(const DataList* datas, ItemInit onItemInitCallback, GameObject* itemPre, int itemListMax) {
  m_datasList = datas ? *datas : DataList{};
  m_ItemInit = std::move(onItemInitCallback);
  m_itemPre = engine::Ref<GameObject>(itemPre);
  maxAmout = itemListMax;
  amount = static_cast<int>(m_datasList.size());
  InitChildren();
  EnableLayout();
  // Recycling stays off until Update has counted past one second again, which leaves the layout
  // time to place the items.
  IsUpdate = false;
  tempTime = 0;
}

// Returns the content to its first position and size, so the list starts again from record 0.
void UIScrollList::Refresh(const DataList* datas) {
  m_datasList = datas ? *datas : DataList{};
  amount = static_cast<int>(m_datasList.size());
  InitChildren();
  EnableLayout();
  IsUpdate = false;
  tempTime = 0;
}

// Keeps the scroll position, item order, visibility and content size. The update callback gets the
// whole list rather than one record, so it must find out itself which record an item shows.
void UIScrollList::RefreshNotUpdate(const DataList* datas) {
  m_datasList = datas ? *datas : DataList{};
  amount = static_cast<int>(m_datasList.size());
  if (!m_ItemUpdate) return;
  for (GameObject* child : Children()) m_ItemUpdate(child, m_datasList);
}

void UIScrollList::UpdateItem(int index, GameObject* trans) {
  // An index past the data is ignored, so InitChildren can pass hidden items too.
  if (!m_ItemInit || !trans || index < 0 || index >= static_cast<int>(m_datasList.size())) return;
  m_ItemInit(trans, m_datasList[index]);
}

std::vector<GameObject*> UIScrollList::Children() const {
  std::vector<GameObject*> out;
  out.reserve(m_Children.size());
  for (const auto& ref : m_Children)
    if (GameObject* c = ref.Get()) out.push_back(c);
  return out;
}

Vec2 UIScrollList::Size() const { return Owner().RectSize(); }
void UIScrollList::SetSize(Vec2 size) { Owner().SetRectSize(size); }

void UIScrollList::MakeItems() {
  m_Children.clear();
  GameObject* prefab = m_itemPre.Get();
  if (maxAmout <= 0) return;
  if (!prefab) {
    Log::Plain::Error("UIScrollList on " + Owner().Name() + ": no item template; no items made");
    return;
  }
  for (int i = 0; i < maxAmout; ++i) {
    GameObject* item = GameObject::Instantiate(*prefab, &Owner(), false);
    // The name is the starting index and stays with the object; after recycling it no longer tells
    // which record is shown.
    item->SetName(std::to_string(i));
    item->SetLocalPosition({0, 0, 0});
    item->SetLocalScale({1, 1, 1});
  }
}

void UIScrollList::InitChildren() {
  GameObject& self = Owner();
  if (!hasInit) {
    // The items must exist before the layout below runs, and the grid must be fetched before
    // ColumnMajor can read its constraint.
    MakeItems();
    m_gridLayoutGroup = engine::Ref<engine::GridLayoutGroup>(self.GetComponent<engine::GridLayoutGroup>());
    m_contentSizeFitter = engine::Ref<engine::ContentSizeFitter>(self.GetComponent<engine::ContentSizeFitter>());
    // Lay the fresh items out now, so the first records hold their cells.
    if (ColumnMajor()) {
      LayOutColumns();
    } else {
      if (auto* g = m_gridLayoutGroup.Get()) g->LayoutNow();
      if (auto* f = m_contentSizeFitter.Get()) f->FitNow();
    }
    // Recorded at full size, before the shrinking at the end of this method; otherwise a refresh
    // from few records to many would start from the shortened content.
    gridLayoutPos = self.AnchoredPosition();
    gridLayoutSize = Size();
    if (!m_ScrollRect) {
      GameObject* parent = self.Parent();
      auto* view = parent ? parent->GetComponentInParent<engine::ScrollRect>() : nullptr;
      if (view) {
        m_ScrollRect = engine::Ref<engine::ScrollRect>(view);
        // The id is kept because the listener captures this and has to be removed in OnDestroy.
        scrollListener_ = view->OnValueChanged().AddListener([this](Vec2 v) { onScrollRectValueChanged(v); });
      } else {
        Log::Plain::Warning("UIScrollList on " + self.Name() + ": no scroll view above it; the items never recycle");
      }
    }
    m_childAnchoredPosition.clear();
    m_childSiblingIndex.clear();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      GameObject* c = self.Child(i);
      m_childAnchoredPosition[c] = c->AnchoredPosition();
      m_childSiblingIndex[c] = c->SiblingIndex();
    }
  } else {
    self.SetAnchoredPosition(gridLayoutPos);
    SetSize(gridLayoutSize);
    m_Children.clear();
    realIndex = -1;
    // Sibling order first (restoring in the recorded order settles every
    // index), then positions.
    std::vector<std::pair<int, GameObject*>> order;
    // Collected first, since changing sibling indexes while walking the children would shift the
    // ones still to come.
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      GameObject* c = self.Child(i);
      if (auto it = m_childSiblingIndex.find(c); it != m_childSiblingIndex.end()) order.emplace_back(it->second, c);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [index, c] : order) c->SetSiblingIndex(index);
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
      GameObject* c = self.Child(i);
      auto it = m_childAnchoredPosition.find(c);
      if (it == m_childAnchoredPosition.end()) {
        Log::Plain::Error("childAnchoredPosition no Contain " + c->Name());
        continue;
      }
      c->SetAnchoredPosition(it->second);
    }
  }
  for (std::size_t n = 0; n < self.ChildCount(); ++n) {
    GameObject* c = self.Child(n);
    // With 12 items and 5 records, children 0 to 4 show and 5 to 11 are hidden.
    c->SetActive(static_cast<int>(n) < amount);
    m_Children.emplace_back(c);
    UpdateItem(static_cast<int>(n), c);
  }
  m_StartPosition = self.AnchoredPosition();
  // Counts hidden items as well: 12 children give 11 even with 5 records, and UpdateChildren then
  // sees 11 >= 4 and does not move forward.
  realIndex = static_cast<int>(self.ChildCount()) - 1;
  hasInit = true;
  // Too few entries: the content loses the whole rows (or columns) that the
  // hidden items would fill.
  auto* grid = m_gridLayoutGroup.Get();
  if (!grid) return;
  int perLine = grid->ConstraintCount();
  // Only whole lines count: 12 items, 5 records and 3 per line give 7 / 3 = 2 lines to remove.
  // With more records than items the result is not positive and the size stays.
  int k = perLine > 0 ? (maxAmout - amount) / perLine : 0;
  if (k < 1) return;
  Vec2 size = Size();
  if (grid->Constraint() == engine::GridConstraint::FixedColumnCount) {
    SetSize({size.x, std::max(0.0f, size.y - k * (grid->CellSize().y + grid->Spacing().y))});
  } else if (grid->Constraint() == engine::GridConstraint::FixedRowCount) {
    SetSize({std::max(0.0f, size.x - k * (grid->CellSize().x + grid->Spacing().x)), size.y});
  }
}

bool UIScrollList::ColumnMajor() const {
  auto* g = m_gridLayoutGroup.Get();
  return g && g->Constraint() == engine::GridConstraint::FixedRowCount;
}

void UIScrollList::EnableLayout() {
  // The grid layout fills rows first; a list of fixed rows keeps its own
  // column-by-column places instead.
  const bool on = !ColumnMajor();
  if (auto* g = m_gridLayoutGroup.Get()) g->SetEnabled(on);
  if (auto* f = m_contentSizeFitter.Get()) f->SetEnabled(on);
}

// Needs a grid with at least one row, as the row count is a divisor; ColumnMajor must have been
// true before the call.
void UIScrollList::LayOutColumns() {
  auto* grid = m_gridLayoutGroup.Get();
  GameObject& self = Owner();
  const int rows = grid->ConstraintCount();
  const Vec2 cell = grid->CellSize();
  const Vec2 gap = grid->Spacing();
  int index = 0;
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    GameObject* c = self.Child(i);
    // A skipped child takes no cell, so the visible ones close up.
    if (!c->ActiveSelf() || !c->HasRect()) continue;
    // With 2 rows, index 5 lands in column 2, row 1.
    const int col = index / rows;
    const int row = index % rows;
    ++index;
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({0, 1});
    c->SetSizeDelta(cell);
    const Vec2 pivot = c->Pivot();
    // Measured from the top left corner to the pivot, with y downwards negative. For 100 by 100
    // cells, gaps of 10 and a centred pivot, column 2, row 1 gives (270, -160).
    c->SetAnchoredPosition({col * (cell.x + gap.x) + pivot.x * cell.x, -(row * (cell.y + gap.y) + (1 - pivot.y) * cell.y)});
  }
  // Rounded up: 5 items in 2 rows need (5 + 1) / 2 = 3 columns, which are 3 * 100 + 2 * 10 = 320
  // wide with those cells.
  const int cols = (index + rows - 1) / rows;
  const int usedRows = std::min(index, rows);
  auto extent = [](int n, float size, float space) { return n > 0 ? n * size + (n - 1) * space : 0.0f; };
  SetSize({extent(cols, cell.x, gap.x), extent(usedRows, cell.y, gap.y)});
}

// Must follow every change of sibling order, or the next recycling would take the wrong line.
void UIScrollList::RebuildChildList() {
  m_Children.clear();
  GameObject& self = Owner();
  for (std::size_t i = 0; i < self.ChildCount(); ++i) m_Children.emplace_back(self.Child(i));
}

void UIScrollList::Update() {
  if (IsUpdate) return;
  // Tested before adding, so the switch comes one frame after the sum passes one second: at 0.4 s
  // a frame, the third frame reaches 1.2 and the fourth turns recycling on.
  if (tempTime > 1.0f) {
    tempTime = 0;
    IsUpdate = true;
  } else {
    tempTime += engine::Runtime::Instance().DeltaTime();
  }
}

void UIScrollList::onScrollRectValueChanged(Vec2) {
  if (IsUpdate) UpdateChildren();
}

void UIScrollList::UpdateChildren() {
  GameObject& self = Owner();
  const int count = static_cast<int>(m_Children.size());
  // Without the full set of items there is nothing to recycle.
  if (count < maxAmout || count == 0) return;
  auto* grid = m_gridLayoutGroup.Get();
  auto* view = m_ScrollRect.Get();
  if (!grid || !view) return;
  // An event without movement (the view reporting the content's new size
  // after a row moved) moves nothing: taking it for a move back would put
  // the row just moved straight back, frame after frame.
  const Vec2 p = self.AnchoredPosition();
  if (grid->Enabled()) {
    // An enabled layout would put the reordered items back into its own cells and undo the
    // positions set below.
    grid->SetEnabled(false);
    if (auto* f = m_contentSizeFitter.Get()) f->SetEnabled(false);
    IsUpdate = true;
  }
  GameObject* first = m_Children.front().Get();
  GameObject* last = m_Children.back().Get();
  // An item was destroyed: the list is read anew and recycling waits for the next event.
  if (!first || !last) {
    RebuildChildList();
    m_StartPosition = p;
    return;
  }
  const Vec2 cell = grid->CellSize();
  const Vec2 gap = grid->Spacing();
  // Capped so that indexes from both the front and the back of m_Children stay in range.
  const int perLine = std::min(grid->ConstraintCount(), count);
  GameObject* port = view->Viewport();
  const engine::Rect portRect = port->LocalRect();
  // A child's place as a point of the content's own space.
  auto childPoint = [](GameObject* c, float dx, float dy) {
    Vec3 l = c->LocalPosition();
    return Vec3{l.x + dx, l.y + dy, l.z};
  };

  if (grid->Constraint() == engine::GridConstraint::FixedColumnCount) {
    // The content moved up, towards later records. At most one line moves per event.
    if (p.y - m_StartPosition.y > 0) {
      // The last record is already bound, so only the reference position follows.
      if (realIndex >= amount - 1) {
        m_StartPosition = p;
        return;
      }
      // Both sides are compared in world space, because the viewport and the items have different
      // parents.
      float top = port->TransformPoint({0, portRect.yMax(), 0}).y;
      float edge = self.TransformPoint(childPoint(first, 0, -cell.y)).y;
      if (edge >= top) {
        const float y = last->AnchoredPosition().y - cell.y - gap.y;
        for (int k = 0; k < perLine; ++k) {
          GameObject* c = m_Children[k].Get();
          // Taking the front items in ascending order keeps their order within the line at the
          // back.
          c->SetAsLastSibling();
          c->SetAnchoredPosition({c->AnchoredPosition().x, y});
          ++realIndex;
          // An incomplete last line still counts in full: with 14 records, 12 items and 3 per
          // line, realIndex goes from 11 to 14 and the third item is hidden. This keeps the way
          // back exact.
          if (realIndex > amount - 1) {
            c->SetActive(false);
          } else {
            UpdateItem(realIndex, c);
          }
        }
        Vec2 s = Size();
        // The content grows by the line just added below, which lets the view scroll on.
        SetSize({s.x, s.y + cell.y + gap.y});
        RebuildChildList();
      }
    } else if (p.y - m_StartPosition.y < 0) {
      // The first item shows record 0 when realIndex + 1 equals the item count, so nothing lies
      // before it.
      if (realIndex + 1 <= count) {
        m_StartPosition = p;
        return;
      }
      float bottom = port->TransformPoint({0, portRect.y - gap.y, 0}).y;
      float edge = self.TransformPoint(childPoint(last, 0, 0)).y;
      if (edge < bottom) {
        const float y = first->AnchoredPosition().y + cell.y + gap.y;
        // Walks from the back, since each item goes in front of the one before. With realIndex 14
        // and 12 items, k = 1, 2, 3 bind records 2, 1, 0, which then stand in the order 0, 1, 2.
        for (int k = 1; k <= perLine; ++k) {
          GameObject* c = m_Children[count - k].Get();
          c->SetAsFirstSibling();
          c->SetAnchoredPosition({c->AnchoredPosition().x, y});
          // The item may have been hidden as part of an incomplete last line.
          c->SetActive(true);
          UpdateItem(realIndex - count + 1 - k, c);
        }
        // Lowered only after the loop, whose record formula needs the old value.
        realIndex -= perLine;
        Vec2 s = Size();
        SetSize({s.x, s.y - cell.y - gap.y});
        RebuildChildList();
      }
    }
  } else {
    // The same scheme turned sideways: the content moving left shows later records, and a whole
    // column goes from the front to the back.
    if (p.x - m_StartPosition.x < 0) {
      if (realIndex >= amount - 1) {
        m_StartPosition = p;
        return;
      }
      float left = port->TransformPoint({portRect.x, 0, 0}).x;
      float edge = self.TransformPoint(childPoint(first, cell.x, 0)).x;
      if (edge <= left) {
        const float x = last->AnchoredPosition().x + cell.x + gap.x;
        for (int k = 0; k < perLine; ++k) {
          GameObject* c = m_Children[k].Get();
          c->SetAsLastSibling();
          c->SetAnchoredPosition({x, c->AnchoredPosition().y});
          ++realIndex;
          if (realIndex > amount - 1) {
            c->SetActive(false);
          } else {
            UpdateItem(realIndex, c);
          }
        }
        Vec2 s = Size();
        SetSize({s.x + cell.x + gap.x, s.y});
        RebuildChildList();
      }
    } else if (p.x - m_StartPosition.x > 0) {
      if (realIndex + 1 <= count) {
        m_StartPosition = p;
        return;
      }
      float right = port->TransformPoint({portRect.xMax() + gap.x, 0, 0}).x;
      float edge = self.TransformPoint(childPoint(last, 0, 0)).x;
      if (edge >= right) {
        const float x = first->AnchoredPosition().x - cell.x - gap.x;
        // Records are bound from the back as in the vertical case, with realIndex again lowered
        // after the loop.
        for (int k = 1; k <= perLine; ++k) {
          GameObject* c = m_Children[count - k].Get();
          c->SetAsFirstSibling();
          c->SetAnchoredPosition({x, c->AnchoredPosition().y});
          c->SetActive(true);
          UpdateItem(realIndex - count + 1 - k, c);
        }
        Vec2 s = Size();
        SetSize({s.x - cell.x - gap.x, s.y});
        RebuildChildList();
        realIndex -= perLine;
      }
    }
  }
  // The direction of the next event is measured from here, including when no line moved this time.
  m_StartPosition = p;
}

void UIScrollList::OnDestroy() {
  if (auto* view = m_ScrollRect.Get(); view && scrollListener_) view->OnValueChanged().RemoveListener(scrollListener_);
  scrollListener_ = 0;
}

// References into the original's components are dropped, not shared; only the item template is
// carried over through the clone map.
void UIScrollList::OnCloned(const engine::CloneMap& map) {
  // A copy starts inert: it makes its own items at its first Init.
  m_itemPre = map.Map(m_itemPre);
  m_gridLayoutGroup = {};
  m_contentSizeFitter = {};
  m_ScrollRect = {};
  // The id belongs to the original's registration; keeping it could make the copy's OnDestroy
  // remove a listener that is not its own.
  scrollListener_ = 0;
  m_Children.clear();
  m_childAnchoredPosition.clear();
  m_childSiblingIndex.clear();
  m_datasList.clear();
  // Sends the first Init through the branch that makes items and records their places.
  hasInit = false;
  realIndex = -1;
  amount = 0;
}

}  // namespace avg
