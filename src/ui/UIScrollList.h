#pragma once
// A grid scroll list: sits on a scroll view's content object beside a grid
// layout and a content size fitter, owns a fixed number of item objects and,
// as the view scrolls, moves the row (fixed column count) or column (fixed
// row count) that left the view to the other end and fills it with the next
// entry. The grid layout places the items at first (a list of fixed rows
// places them column by column itself, as the grid fills rows first);
// recycling starts a little over a second after Init or Refresh, once they
// are placed, and from the first scroll event after that the list places its
// items itself. The scroll view is the nearest one above the content.
//
// Items are expected to have their pivot at their top-left corner (the grid
// layout's cell corner), and the content its pivot at its top-left. The
// item template must not be a child of the content: every child of the
// content is an item.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/ui/ScrollItemData.h"

namespace avg {

class UIScrollList : public engine::Component {
 public:
  using DataList = std::vector<std::shared_ptr<ScrollItemData>>;
  using UpdateChildrenCallbackDelegate = std::function<void(int index, engine::GameObject* trans)>;
  using ItemInit = std::function<void(engine::GameObject* item, const std::shared_ptr<ScrollItemData>& data)>;
  using ItemUpdate = std::function<void(engine::GameObject* item, const DataList& datas)>;

  // Stores the entries and the item template, makes `itemListMax` item
  // objects (the first time only) and lays them out from entry 0.
  void Init(const DataList* datas, ItemInit onItemInitCallback, engine::GameObject* itemPre, int itemListMax);
  // New entries: the items go back to their first places and are filled
  // again from entry 0.
  void Refresh(const DataList* datas);
  // New entries without a new layout: the update handler refreshes every item.
  void RefreshNotUpdate(const DataList* datas);
  void SetItemUpdateHandle(ItemUpdate handle) { m_ItemUpdate = std::move(handle); }
  // Fills `trans` from entry `index`; nothing outside the entries.
  void UpdateItem(int index, engine::GameObject* trans);

  // An owner's slot; the list itself never calls it.
  UpdateChildrenCallbackDelegate updateChildrenCallback;

  // ---- read-outs
  int MaxAmount() const { return maxAmout; }
  int Amount() const { return amount; }
  // The entry shown by the last item; -1 before the first layout.
  int RealIndex() const { return realIndex; }
  bool IsRecycling() const { return IsUpdate; }
  bool HasInit() const { return hasInit; }
  // The items in sibling order.
  std::vector<engine::GameObject*> Children() const;

  void Update() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void InitChildren();
  void MakeItems();
  void UpdateChildren();
  void onScrollRectValueChanged(engine::Vec2 value);
  void RebuildChildList();
  bool ColumnMajor() const;
  void EnableLayout();
  void LayOutColumns();
  void SetSize(engine::Vec2 size);
  engine::Vec2 Size() const;

  int maxAmout = 0;
  engine::Ref<engine::GameObject> m_itemPre;
  engine::Ref<engine::GridLayoutGroup> m_gridLayoutGroup;
  engine::Ref<engine::ContentSizeFitter> m_contentSizeFitter;
  engine::Ref<engine::ScrollRect> m_ScrollRect;
  int scrollListener_ = 0;
  std::vector<engine::Ref<engine::GameObject>> m_Children;
  engine::Vec2 m_StartPosition;
  int amount = 0;
  int realIndex = -1;
  bool hasInit = false;
  engine::Vec2 gridLayoutSize;
  engine::Vec2 gridLayoutPos;
  std::unordered_map<const engine::GameObject*, engine::Vec2> m_childAnchoredPosition;
  std::unordered_map<const engine::GameObject*, int> m_childSiblingIndex;
  DataList m_datasList;
  ItemInit m_ItemInit;
  ItemUpdate m_ItemUpdate;
  bool IsUpdate = true;
  float tempTime = 0;
};

}  // namespace avg
