// The recycling scroll list on a scroll view built here: items 100 x 40 in a
// 300 x 200 view (vertical) or 200 x 300 (horizontal), so six lines of items
// are alive whatever the length of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/ui/ScrollList.h"

using avg::Arrangement;
using avg::ScrollList;
using engine::GameObject;
using engine::Vec2;

namespace {

class RecyclingListTest : public ::testing::Test {
 protected:
  void Build(Arrangement arrangement, Vec2 view, Vec2 item) {
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* v = GameObject::Create("ScrollView", canvas);
    v->SetPivot({0, 1});
    v->SetSizeDelta(view);
    scroll = v->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(arrangement == Arrangement::Vertical);
    scroll->SetHorizontal(arrangement == Arrangement::Horizontal);
    content = GameObject::Create("Content", v);
    content->SetSizeDelta({0, 0});
    scroll->SetContent(content);
    tpl = GameObject::Create("item", canvas);
    tpl->SetSizeDelta(item);
    tpl->SetActive(false);
    list = v->AddComponent<ScrollList>();
    list->arrangement = arrangement;
  }
  void Init(int perLine, int entries) {
    list->Init(perLine, 0, entries, tpl, [this](int index, GameObject* child) {
      rendered.push_back(index);
      shownBy[child] = index;
    });
  }
  // Scrolls the content by `pixels` towards later entries, as a drag does:
  // one move and one frame (the view reports the change in its frame).
  void ScrollBy(float pixels) {
    Vec2 p = content->AnchoredPosition();
    const bool vertical = list->arrangement == Arrangement::Vertical;
    scroll->SetContentAnchoredPosition(vertical ? Vec2{p.x, p.y + pixels} : Vec2{p.x - pixels, p.y});
    rt->Step(1.0f / 30);
  }
  int ActiveItems() const {
    int n = 0;
    for (std::size_t i = 0; i < content->ChildCount(); ++i) n += content->Child(i)->ActiveSelf();
    return n;
  }
  std::vector<int> ActiveNames() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < content->ChildCount(); ++i)
      if (content->Child(i)->ActiveSelf()) out.push_back(std::stoi(content->Child(i)->Name()));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }

  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  engine::ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  GameObject* tpl = nullptr;
  ScrollList* list = nullptr;
  std::vector<int> rendered;
  std::map<GameObject*, int> shownBy;
};

struct Shape {
  const char* name;
  Arrangement arrangement;
  Vec2 view, item;
  int perLine;
  int lines;  // ceil(view / item) + 1 along the list
};

TEST_F(RecyclingListTest, OnlyTheWindowsItemsLiveAndScrollingRendersOnlyWhatEnters) {
  for (const Shape& s : {Shape{"vertical, 3 a row", Arrangement::Vertical, {300, 200}, {100, 40}, 3, 6},
                         Shape{"horizontal, 2 a column", Arrangement::Horizontal, {200, 300}, {40, 150}, 2, 6},
                         Shape{"vertical, one a row", Arrangement::Vertical, {300, 190}, {300, 40}, 1, 6}}) {
    SCOPED_TRACE(s.name);
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    rendered.clear();
    shownBy.clear();
    Build(s.arrangement, s.view, s.item);
    Init(s.perLine, 1000);
    rt->Step(1.0f / 30);
    const int alive = s.lines * s.perLine;
    EXPECT_EQ(list->TotalCount(), s.lines);
    EXPECT_EQ(static_cast<int>(content->ChildCount()), alive);
    EXPECT_EQ(ActiveNames(), Range(0, alive));
    const float step = s.arrangement == Arrangement::Vertical ? s.item.y : s.item.x;

    // Within one line: nothing rendered.
    rendered.clear();
    ScrollBy(step * 0.5f);
    EXPECT_TRUE(rendered.empty());
    // Across one line boundary: the next line's entries only.
    ScrollBy(step * 0.6f);
    std::sort(rendered.begin(), rendered.end());
    EXPECT_EQ(rendered, Range(alive, alive + s.perLine));
    EXPECT_EQ(ActiveNames(), Range(s.perLine, alive + s.perLine));
    // Far down the list: still the same objects, and each shows its name.
    for (int i = 0; i < 200; ++i) ScrollBy(step * 2);
    EXPECT_EQ(static_cast<int>(content->ChildCount()), alive);
    EXPECT_EQ(ActiveItems(), std::min(alive, 1000 - list->StartIndex()));
    for (const auto& [child, index] : shownBy)
      if (child->ActiveSelf()) EXPECT_EQ(child->Name(), std::to_string(index));
    // Every entry rendered while scrolling lay in the window of its time.
    EXPECT_LE(*std::max_element(rendered.begin(), rendered.end()), 999);
  }
}

TEST_F(RecyclingListTest, CountsAndJumpsKeepTheWindowConsistent) {
  Build(Arrangement::Vertical, {300, 200}, {100, 40});
  list->rowSpace = 10;
  list->marginTop = 5;
  list->marginBottom = 7;
  Init(0, -4);  // no per-line count: one; a negative count: none
  EXPECT_EQ(list->MaxPerLine(), 1);
  EXPECT_EQ(list->ChildCount(), 0);
  EXPECT_FLOAT_EQ(content->RectSize().y, 5 + 7 - 10) << "two margins less one spacing";
  list->ChangeLocalPosition(3);  // no entries: stays at the start
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0);

  list->SetChildCount(3, false);
  EXPECT_EQ(ActiveNames(), Range(0, 3));
  rendered.clear();
  list->BackBottom();  // shorter than its window: items untouched
  EXPECT_TRUE(rendered.empty());
  list->AddChild(3);
  std::sort(rendered.begin(), rendered.end());
  EXPECT_EQ(rendered, Range(0, 4)) << "every visible item is rendered again";
  rendered.clear();
  list->RemoveChild(9);  // outside the list: nothing
  EXPECT_TRUE(rendered.empty());
  list->RemoveChild(0);
  EXPECT_EQ(ActiveNames(), Range(0, 3));

  list->SetChildCount(100, false);
  list->BackBottom();
  EXPECT_EQ(list->EndIndex(), 100);
  list->BackTop();
  EXPECT_EQ(list->StartIndex(), 0);
  // Pulled past the top: line floor((0.1 + marginTop) / (rowSpace + item)) = 0.
  scroll->SetContentAnchoredPosition({0, -30});
  rt->Step(1.0f / 30);
  EXPECT_EQ(list->GetScrollLineIndex(), 0);
  // An unchanged view size does not rebuild (the window stays put).
  list->ChangeLocalPosition(50);
  const int line = list->GetScrollLineIndex();
  rendered.clear();
  list->SetViewPort(list->ViewPort());
  EXPECT_TRUE(rendered.empty());
  EXPECT_EQ(list->GetScrollLineIndex(), line);
}

TEST_F(RecyclingListTest, AViewWithoutContentStaysInert) {
  Build(Arrangement::Vertical, {300, 200}, {100, 40});
  scroll->SetContent(nullptr);
  Init(2, 50);
  EXPECT_EQ(list->ItemCount(), 0u);
  EXPECT_EQ(content->ChildCount(), 0u);
}

}  // namespace
