// The grid scroll list over a scroll view built here: a 300 x 200 view with
// a content of three 100 x 50 columns (rows 10 apart) and 18 item objects,
// so about four rows touch the view at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/ui/UIScrollList.h"
#include "support/TestSupport.h"

using avg::ScrollItemData;
using avg::UIScrollList;
using engine::GameObject;
using engine::Vec2;

namespace {

struct Entry : ScrollItemData {
  explicit Entry(int v) : value(v) {}
  int value;
};

// What an item shows.
class Cell : public engine::Component {
 public:
  int value = -1;
};

UIScrollList::DataList Entries(int n) {
  UIScrollList::DataList list;
  for (int i = 0; i < n; ++i) list.push_back(std::make_shared<Entry>(i));
  return list;
}

struct Shape {
  engine::GridConstraint constraint;
  Vec2 view;     // viewport size
  Vec2 cell;
  Vec2 spacing;
  int perLine;   // the constraint count
  int items;
};

constexpr Shape kVertical{engine::GridConstraint::FixedColumnCount, {300, 200}, {100, 50}, {0, 10}, 3, 18};
constexpr Shape kHorizontal{engine::GridConstraint::FixedRowCount, {200, 300}, {50, 100}, {10, 0}, 3, 18};

class ScrollListTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  GameObject* canvasObject = nullptr;
  engine::ScrollRect* view = nullptr;
  GameObject* content = nullptr;
  engine::GridLayoutGroup* grid = nullptr;
  UIScrollList* list = nullptr;
  GameObject* itemTemplate = nullptr;
  int fills = 0;
  Shape shape = kVertical;

  void Build(const Shape& s) {
    shape = s;
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* v = GameObject::Create("ScrollView", canvasObject);
    v->SetPivot({0, 1});
    v->SetSizeDelta(s.view);
    view = v->AddComponent<engine::ScrollRect>();
    const bool vertical = s.constraint == engine::GridConstraint::FixedColumnCount;
    view->SetVertical(vertical);
    view->SetHorizontal(!vertical);
    content = GameObject::Create("Content", v);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});  // at the view's top-left corner
    grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(s.cell);
    grid->SetSpacing(s.spacing);
    grid->SetConstraint(s.constraint);
    grid->SetConstraintCount(s.perLine);
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
    fitter->SetVerticalFit(engine::FitMode::PreferredSize);
    view->SetContent(content);
    list = content->AddComponent<UIScrollList>();
    itemTemplate = GameObject::Create("item", canvasObject);
    itemTemplate->SetPivot({0, 1});
    itemTemplate->SetSizeDelta(s.cell);
    itemTemplate->AddComponent<Cell>();
  }
  UIScrollList::ItemInit Filler() {
    return [this](GameObject* item, const std::shared_ptr<ScrollItemData>& d) {
      ++fills;
      item->GetComponent<Cell>()->value = static_cast<const Entry&>(*d).value;
    };
  }
  void Init(int entries) {
    auto data = Entries(entries);
    list->Init(&data, Filler(), itemTemplate, shape.items);
  }
  // The entries shown by the visible items, in sibling order.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (GameObject* c : list->Children())
      if (c->ActiveSelf()) out.push_back(c->GetComponent<Cell>()->value);
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }
  float Length() const {
    return shape.constraint == engine::GridConstraint::FixedColumnCount ? content->RectSize().y
                                                                       : content->RectSize().x;
  }
  float Step() const {
    return shape.constraint == engine::GridConstraint::FixedColumnCount ? shape.cell.y + shape.spacing.y
                                                                       : shape.cell.x + shape.spacing.x;
  }
  // Scrolls towards later entries (positive) or back, in moves of 20 pixels,
  // one scroll event and one frame each, as a drag does (the view reports
  // the content's new size in its frame too).
  void ScrollBy(float pixels) {
    const bool vertical = shape.constraint == engine::GridConstraint::FixedColumnCount;
    const float step = pixels > 0 ? 20.0f : -20.0f;
    for (float done = 0; std::abs(done) < std::abs(pixels); done += step) {
      Vec2 p = content->AnchoredPosition();
      view->SetContentAnchoredPosition(vertical ? Vec2{p.x, p.y + step} : Vec2{p.x - step, p.y});
      rt->RunFrames(1);
    }
  }
  void Settle() { rt->RunFrames(40); }  // a little over one second
};

TEST_F(ScrollListTest, InitMakesTheItemsOnceAndFillsThemFromTheFirstEntry) {
  Build(kVertical);
  Init(100);
  ASSERT_EQ(content->ChildCount(), 18u);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(content->Child(i)->Name(), std::to_string(i));
  EXPECT_EQ(Shown(), Range(0, 18));
  EXPECT_EQ(fills, 18);
  EXPECT_EQ(list->RealIndex(), 17);
  EXPECT_FLOAT_EQ(content->RectSize().y, 6 * 50 + 5 * 10);
  EXPECT_EQ(content->Child(4)->AnchoredPosition(), Vec2(100, -60));  // row 1, column 1

  // A refresh reuses the same objects.
  auto more = Entries(50);
  list->Refresh(&more);
  EXPECT_EQ(content->ChildCount(), 18u);
  EXPECT_EQ(Shown(), Range(0, 18));
}

TEST_F(ScrollListTest, SurplusItemsAreHiddenAndTheirWholeRowsCutFromTheContent) {
  struct Case {
    int entries;
    std::vector<int> shown;
    float length;
  };
  // Six rows of three: 50 tall, 10 apart.
  const Case cases[] = {
      {18, Range(0, 18), 350},
      {17, Range(0, 17), 350},  // 1 surplus item fills no row
      {15, Range(0, 15), 290},
      {5, Range(0, 5), 110},
      {1, {0}, 50},
      {0, {}, 0},  // an empty list: every item hidden, no size below zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    fills = 0;
    Build(kVertical);
    Init(c.entries);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(fills, c.entries);
    EXPECT_FLOAT_EQ(content->RectSize().y, c.length);
    rt->RunFrames(2);  // the grid and the fitter agree with the cut
    EXPECT_FLOAT_EQ(content->RectSize().y, c.length);
  }
  // An absent list counts as empty.
  list->Refresh(nullptr);
  EXPECT_EQ(list->Amount(), 0);
  EXPECT_EQ(Shown(), std::vector<int>{});
}

TEST_F(ScrollListTest, ScrollingInTheFirstSecondMovesNothing) {
  Build(kVertical);
  Init(100);
  rt->RunFrames(20);
  ScrollBy(140);
  EXPECT_EQ(Shown(), Range(0, 18));
  EXPECT_EQ(list->RealIndex(), 17);
  EXPECT_FALSE(list->IsRecycling());
  rt->RunFrames(20);
  EXPECT_TRUE(list->IsRecycling());
  // A refresh waits again.
  auto data = Entries(100);
  list->Refresh(&data);
  EXPECT_FALSE(list->IsRecycling());
}

class ScrollListShapeTest : public ScrollListTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScrollListShapeTest, RowsThatLeaveTheViewMoveToTheOtherEndWithTheNextEntries) {
  Build(GetParam());
  Init(100);
  Settle();
  const float length = Length();
  std::vector<GameObject*> objects;
  for (std::size_t i = 0; i < content->ChildCount(); ++i) objects.push_back(content->Child(i));

  // Past the first line: it moves to the end and shows entries 18 to 20.
  ScrollBy(60);
  EXPECT_EQ(list->RealIndex(), 20);
  EXPECT_EQ(Shown(), Range(3, 21));
  EXPECT_FLOAT_EQ(Length(), length + Step());
  EXPECT_EQ(content->ChildCount(), 18u);  // no object made or lost
  for (std::size_t i = 0; i < content->ChildCount(); ++i)
    EXPECT_NE(std::find(objects.begin(), objects.end(), content->Child(i)), objects.end());

  // Down to the end: 34 lines of entries, the last with one; the items past
  // entry 99 are hidden, not filled.
  ScrollBy(60 * 40);
  EXPECT_EQ(list->RealIndex(), 101);
  EXPECT_EQ(Shown(), Range(84, 100));
  EXPECT_EQ(content->ChildCount(), 18u);
  int hidden = 0;
  for (GameObject* c : list->Children()) hidden += !c->ActiveSelf();
  EXPECT_EQ(hidden, 2);
  // Further on, the view holds the content at its end.
  const Vec2 end = content->AnchoredPosition();
  ScrollBy(200);
  EXPECT_EQ(content->AnchoredPosition(), end);
  EXPECT_EQ(list->RealIndex(), 101);
  EXPECT_EQ(Shown(), Range(84, 100));

  // Back to the top: the lines come back in front with their entries; past
  // the top the content stays at the start.
  ScrollBy(-60 * 40);
  EXPECT_EQ(list->RealIndex(), 17);
  EXPECT_EQ(Shown(), Range(0, 18));
  EXPECT_FLOAT_EQ(Length(), length);
  EXPECT_EQ(content->AnchoredPosition(), Vec2(0, 0));
  ScrollBy(-200);
  EXPECT_EQ(content->AnchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(Shown(), Range(0, 18));

  // A refresh puts the items back in their first order and places.
  ScrollBy(60 * 5);
  auto data = Entries(100);
  list->Refresh(&data);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(content->Child(i), objects[i]) << i;
  EXPECT_EQ(Shown(), Range(0, 18));
  EXPECT_EQ(list->RealIndex(), 17);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScrollListShapeTest, ::testing::Values(kVertical, kHorizontal),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return info.param.constraint == engine::GridConstraint::FixedColumnCount
                                      ? std::string("FixedColumns")
                                      : std::string("FixedRows");
                         });

TEST_F(ScrollListTest, ItemsFillOnlyFromEntriesThatExist) {
  Build(kVertical);
  Init(3);
  fills = 0;
  GameObject* item = content->Child(0);
  list->UpdateItem(-1, item);
  list->UpdateItem(3, item);
  EXPECT_EQ(fills, 0);
  list->UpdateItem(2, item);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(item->GetComponent<Cell>()->value, 2);

  // Without a fill callback nothing is filled.
  UIScrollList::DataList data = Entries(4);
  int updates = 0;
  list->SetItemUpdateHandle([&](GameObject*, const UIScrollList::DataList& all) {
    ++updates;
    EXPECT_EQ(all.size(), 4u);
  });
  list->RefreshNotUpdate(&data);
  EXPECT_EQ(updates, 18);
  EXPECT_EQ(list->Amount(), 4);
}

TEST_F(ScrollListTest, AListWithoutTemplateOrScrollViewIsLoggedAndStaysStill) {
  testsupport::LogCapture log;
  Build(kVertical);
  auto data = Entries(10);
  list->Init(&data, Filler(), nullptr, 18);
  EXPECT_EQ(content->ChildCount(), 0u);
  EXPECT_EQ(log.Count("no item template"), 1);
  EXPECT_EQ(list->RealIndex(), -1);
}

}  // namespace
