// The cell sources between a recycling scroll view and the display-object
// pools: a 300 x 200 view with 50-pixel rows (five touch the view at once),
// its cells from the save/load or history pool of a pool scene built here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/ScrollCellSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/ui/HistoryCellSource.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/SaveLoadCellSource.h"
#include "support/TestSupport.h"

using avg::ENUM_POOLTYPE;
using avg::ObjectPoolComponent;
using engine::GameObject;

namespace {

// A slot cell: keeps the index it was given and counts the returns.
class SlotCell : public engine::Component {
 public:
  int index = -1;
  int returns = 0;
  void ScrollCellIndex(int i) { index = i; }
  void ScrollCellReturn() {
    ++returns;
    index = -1;
  }
};

class CellSourceTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  ObjectPoolComponent* pools = nullptr;
  engine::RecyclingScrollView* view = nullptr;
  GameObject* cellTemplate = nullptr;

  CellSourceTest() {
    engine::Messages::Register<SlotCell, int>("ScrollCellIndex", &SlotCell::ScrollCellIndex);
    engine::Messages::Register<SlotCell>("ScrollCellReturn", &SlotCell::ScrollCellReturn);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    GameObject* root = GameObject::Create("Game");
    root->SetActive(false);
    GameObject* comps = GameObject::Create("GameComponents", root);
    GameObject* poolRoot = GameObject::Create("GameObjectPool", root);
    for (const char* stage : {"_FadeMaskPool", "_SlideMaskPool", "_RolePool", "_CutinPool", "_BGPool"})
      GameObject::Create("_prefab", GameObject::Create(stage, poolRoot));
    GameObject::Create("SaveLoadItemPool", poolRoot);
    GameObject::Create("HistoryItemPool", poolRoot);
    pools = comps->AddComponent<ObjectPoolComponent>();
    root->SetActive(true);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* v = GameObject::Create("ScrollList", canvas);
    v->SetSizeDelta({300, 200});
    view = v->AddComponent<engine::RecyclingScrollView>();
    GameObject* content = GameObject::Create("Content", v);
    content->SetSizeDelta({300, 0});
    view->SetContent(content);
    view->SetHorizontal(false);
    cellTemplate = GameObject::Create("item", v);
    cellTemplate->SetSizeDelta({300, 50});
    cellTemplate->AddComponent<SlotCell>();
    cellTemplate->SetActive(false);
  }

  // As the screen does it: the pool from the template, the count, the source,
  // then a refill from entry 0.
  void Show(ENUM_POOLTYPE type, int count) {
    pools->InitPoolByType(type, cellTemplate);
    view->SetTotalCount(count);
    std::shared_ptr<engine::ScrollCellSource> source;
    if (type == ENUM_POOLTYPE::SaveLoadItem) {
      source = std::make_shared<avg::SaveLoadCellSource>(pools);
    } else {
      source = std::make_shared<avg::HistoryCellSource>(pools);
    }
    engine::InstallCellSource(*view, source);
    view->RefillCells(0);
  }
  avg::GameObjectPool* Pool(ENUM_POOLTYPE type) const { return pools->Pool(type); }
  // Cells made so far: the shown ones and the parked ones.
  std::size_t Made(ENUM_POOLTYPE type) const { return view->ShownIndices().size() + Pool(type)->ParkedCount(); }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(CellSourceTest, AHundredSlotsShowOnlyTheCellsInViewAndReuseThem) {
  Show(ENUM_POOLTYPE::SaveLoadItem, 100);
  EXPECT_EQ(view->ShownIndices(), Range(0, 5));
  EXPECT_EQ(Made(ENUM_POOLTYPE::SaveLoadItem), 5u);
  GameObject* first = view->CellAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveInHierarchy());  // the template is hidden, its cells are not
  EXPECT_EQ(first->GetComponent<SlotCell>()->index, 0);
  GameObject* fifth = view->CellAt(4);
  fifth->SetLocalScale({2, 2, 2});  // whatever a cell did while shown

  view->SetVerticalNormalizedPosition(0);  // the bottom
  rt->RunFrames(1);
  EXPECT_EQ(view->ShownIndices(), Range(96, 100));
  EXPECT_EQ(Made(ENUM_POOLTYPE::SaveLoadItem), 5u);  // the same five, handed back and out again
  EXPECT_EQ(Pool(ENUM_POOLTYPE::SaveLoadItem)->ParkedCount(), 1u);
  // The five went back together; the one returned last comes out first, at scale one.
  EXPECT_EQ(view->CellAt(96), fifth);
  EXPECT_EQ(fifth->LocalScale(), engine::Vec3(1, 1, 1));
  // The one left over is hidden in the pool, told once that it went back.
  EXPECT_FALSE(first->ActiveInHierarchy());
  EXPECT_EQ(first->Parent(), Pool(ENUM_POOLTYPE::SaveLoadItem)->Cache());
  EXPECT_EQ(first->GetComponent<SlotCell>()->returns, 1);

  view->SetVerticalNormalizedPosition(1);
  rt->RunFrames(1);
  EXPECT_EQ(view->ShownIndices(), Range(0, 5));
  EXPECT_EQ(Made(ENUM_POOLTYPE::SaveLoadItem), 5u);

  // Positions past either end stop at the end.
  view->SetVerticalNormalizedPosition(-0.5f);
  rt->RunFrames(1);
  EXPECT_EQ(view->ShownIndices(), Range(96, 100));
  view->SetVerticalNormalizedPosition(1.5f);
  rt->RunFrames(1);
  EXPECT_EQ(view->ShownIndices(), Range(0, 5));
  EXPECT_EQ(Made(ENUM_POOLTYPE::SaveLoadItem), 5u);
}

TEST_F(CellSourceTest, ThreeFilledSlotsNeedThreeCellsAndNoSlotsNone) {
  struct Case {
    ENUM_POOLTYPE type;
    int count;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {ENUM_POOLTYPE::SaveLoadItem, 3, {0, 1, 2}},
      {ENUM_POOLTYPE::SaveLoadItem, 0, {}},
      {ENUM_POOLTYPE::HistoryItem, 2, {0, 1}},
      {ENUM_POOLTYPE::HistoryItem, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(avg::PoolTypeName(c.type)) + " " + std::to_string(c.count));
    Show(c.type, c.count);
    EXPECT_EQ(view->ShownIndices(), c.shown);
    EXPECT_EQ(Made(c.type), c.shown.size());
    view->ClearCells();
    EXPECT_EQ(Pool(c.type)->ParkedCount(), c.shown.size());
    pools->RemovePool(c.type);  // the screen hides
  }
}

TEST_F(CellSourceTest, RefreshesLeaveNoHiddenCellsAndHidingTheScreenDisposesThem) {
  Show(ENUM_POOLTYPE::SaveLoadItem, 100);
  GameObject* node = Pool(ENUM_POOLTYPE::SaveLoadItem)->OwnerPtr();
  for (int refresh = 0; refresh < 4; ++refresh) {
    // As the screen refreshes: its cells go back, the pool is set up again.
    view->ClearCells();
    Show(ENUM_POOLTYPE::SaveLoadItem, 100);
    rt->RunFrames(1);
    EXPECT_EQ(Made(ENUM_POOLTYPE::SaveLoadItem), 5u);
    EXPECT_EQ(node->ChildCount(), 1u);  // one cache node; the shown cells hang under the content
  }
  std::vector<engine::Ref<GameObject>> cells;
  for (int i : view->ShownIndices()) cells.emplace_back(view->CellAt(i));

  // Hiding: the cells go back, the view is hidden with its form, then the pool goes.
  view->ClearCells();
  view->Owner().SetActive(false);
  pools->RemovePool(ENUM_POOLTYPE::SaveLoadItem);
  rt->RunFrames(1);
  for (auto& c : cells) EXPECT_FALSE(c);
  EXPECT_EQ(node->ChildCount(), 0u);
}

TEST_F(CellSourceTest, WithoutItsPoolASourceGivesNoCellsAndKeepsWhatItIsGiven) {
  testsupport::LogCapture log;
  view->SetTotalCount(10);
  engine::InstallCellSource(*view, std::make_shared<avg::SaveLoadCellSource>(pools));
  view->RefillCells(0);
  EXPECT_EQ(view->ShownIndices(), std::vector<int>{});
  EXPECT_GE(log.Count("gave no cell"), 1);

  // Returning to an unset pool leaves the object where it is.
  avg::HistoryCellSource history(pools);
  GameObject* stray = GameObject::Create("stray", view->Content());
  history.ReturnObject(stray);
  EXPECT_EQ(stray->Parent(), view->Content());
  history.ReturnObject(nullptr);
}

}  // namespace
