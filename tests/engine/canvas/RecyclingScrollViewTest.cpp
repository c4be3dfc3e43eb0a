/*
 * Checks a scroll list that keeps rows just for the entries in view. The view takes a row from the
 * cell source, tells it its entry through the ScrollCellIndex message, and sends ScrollCellReturn
 * when it gives the row up. The tests read the shown indices, the number of rows made and the
 * journal of messages.
 */
#include "CanvasFixture.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/core/Messages.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// A back-log row: remembers the entry it shows and what it was told.
class Row : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  int index = -1;
  void ScrollCellIndex(int i) {
    index = i;
    if (journal) journal->push_back("index " + std::to_string(i));
  }
  // The journal line is written before the index is reset, so it names the entry the row is
  // leaving.
  void ScrollCellReturn() {
    if (journal) journal->push_back("return " + std::to_string(index));
    index = -1;
  }
};

class RecyclingScrollViewTest : public CanvasTest {
 protected:
  std::vector<std::string> journal;
  std::vector<GameObject*> pool;
  GameObject* cache = nullptr;
  int made = 0;
  RecyclingScrollView* view = nullptr;

  RecyclingScrollViewTest() {
    Messages::Register<Row, int>("ScrollCellIndex", &Row::ScrollCellIndex);
    Messages::Register<Row>("ScrollCellReturn", &Row::ScrollCellReturn);
    Row::journal = &journal;
    cache = GameObject::Create("Cache");
    cache->SetActive(false);
    // 200 tall view, rows 50 tall: five rows touch the view at once.
    GameObject* v = ImageAt("BackLog", canvasObject, {0, 0}, {300, 200});
    view = v->AddComponent<RecyclingScrollView>();
    GameObject* content = Rect("Content", v, {0, 0}, {300, 0});
    view->SetContent(content);
    view->SetHorizontal(false);
    view->SetCellSource(
        [this]() -> GameObject* {
          // Returned rows are used first; made grows when the pool is empty, which makes it the
          // measure of reuse.
          if (!pool.empty()) {
            GameObject* o = pool.back();
            pool.pop_back();
            return o;
          }
          ++made;
          GameObject* o = ImageAt("Row", cache, {0, 0}, {300, 50});
          o->AddComponent<Row>();
          return o;
        },
        [this](GameObject* o) {
          o->SetParent(cache, false);
          pool.push_back(o);
        });
  }
  ~RecyclingScrollViewTest() override { Row::journal = nullptr; }
};

TEST_F(RecyclingScrollViewTest, ShowsOnlyTheRowsInViewAndReusesTheRest) {
  view->SetTotalCount(100);
  view->RefillCells(0);
  // 200 / 50 gives four full rows; row 4 starts right at the lower edge and still counts.
  EXPECT_EQ(view->ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(made, 5);
  EXPECT_FLOAT_EQ(view->Content()->RectSize().y, 5000);
  EXPECT_EQ(view->CellAt(2)->GetComponent<Row>()->index, 2);
  EXPECT_EQ(view->CellAt(2)->AnchoredPosition(), Vec2(0, -100));

  journal.clear();
  view->SetVerticalNormalizedPosition(0);  // the bottom
  Frame();
  // The offset is 5000 - 200 = 4800, and 4800 / 50 = 96 is the first row. Row 95 ends exactly
  // there and is not shown.
  EXPECT_EQ(view->ShownIndices(), (std::vector<int>{96, 97, 98, 99}));
  EXPECT_EQ(made, 5);  // the same rows, handed back and out again
  EXPECT_EQ(journal.front(), "return 0");
  EXPECT_EQ(journal.back(), "index 99");

  view->RefillCells(10);
  EXPECT_EQ(view->ShownIndices(), (std::vector<int>{10, 11, 12, 13, 14}));
  journal.clear();
  view->RefreshCells();
  EXPECT_EQ(journal, (std::vector<std::string>{"index 10", "index 11", "index 12", "index 13", "index 14"}));
  // One spare row is tolerated, for a refill that asks for a row before it has returned one.
  EXPECT_LE(made, 6);
}

TEST_F(RecyclingScrollViewTest, FewEntriesAndNoEntries) {
  view->SetTotalCount(2);
  view->RefillCells();
  EXPECT_EQ(view->ShownIndices(), (std::vector<int>{0, 1}));
  view->SetTotalCount(0);
  view->RefillCells();
  EXPECT_TRUE(view->ShownIndices().empty());
  // With no entries left, the rows made are back in the pool and none is lost.
  EXPECT_EQ(pool.size(), static_cast<size_t>(made));
}

}  // namespace
