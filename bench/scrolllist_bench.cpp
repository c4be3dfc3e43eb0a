// Scrolling lists one frame at a time: the grid scroll list over 100 entries
// (three columns, 18 item objects with an image and a text each) and the
// save/load list's recycling view over 100 slot cells from the display-object
// pool. Each iteration scrolls 20 pixels (down the list and back up) and runs
// one frame, the CPU a frame of scrolling costs (without drawing, and for
// the grid also with the frame composed). A run fails when the list does not
// move (or, drawn, a frame was not composed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ContentSizeFitter.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/RectMask.h"
#include "engine/canvas/ScrollCellSource.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/SaveLoadCellSource.h"
#include "src/ui/UIScrollList.h"

#ifdef AVG_HAVE_DRAW
#include "engine/draw/RenderSystem.h"
#include "engine/render/Painter.h"
#endif

using engine::GameObject;
using engine::Vec2;

namespace {

struct Entry : avg::ScrollItemData {
  std::string text;
};

class SlotCell : public engine::Component {
 public:
  void ScrollCellIndex(int i) {
    if (auto* t = Owner().GetComponentInChildren<engine::Text>()) t->SetText("Slot " + std::to_string(i + 1));
  }
};

GameObject* MakeItem(GameObject* parent, Vec2 size) {
  GameObject* item = GameObject::Create("item", parent);
  item->SetPivot({0, 1});
  item->SetSizeDelta(size);
  item->AddComponent<engine::Image>()->SetColor({0.3f, 0.4f, 0.7f, 1});
  GameObject* label = GameObject::Create("Content", item);
  label->SetSizeDelta({size.x - 10, size.y - 10});
  label->SetAnchoredPosition({0, 0});  // centred in the cell
  label->AddComponent<engine::Text>()->SetText("-");
  return item;
}

// Moves 20 pixels a step, turning at either end of the content.
struct Scroller {
  float dir = 20;
  void Step(engine::ScrollRect& view, GameObject& content) {
    Vec2 p = content.AnchoredPosition();
    view.SetContentAnchoredPosition({p.x, p.y + dir});
    float moved = content.AnchoredPosition().y - p.y;
    if (moved == 0) dir = -dir;
  }
};

// The grid list in a 900 x 600 view clipped by a rect mask: 100 entries in
// three columns of 300 x 150 cells, 18 item objects.
struct GridScene {
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  engine::ScrollRect* view = nullptr;
  GameObject* content = nullptr;
  avg::UIScrollList* list = nullptr;
  avg::UIScrollList::DataList data;
  int fills = 0;

  GridScene() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
  }
  void Build() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* v = GameObject::Create("ScrollView", canvas);
    v->SetPivot({0, 1});
    v->SetSizeDelta({900, 600});
    v->SetAnchoredPosition({-450, 300});
    v->AddComponent<engine::RectMask>();
    view = v->AddComponent<engine::ScrollRect>();
    view->SetHorizontal(false);
    content = GameObject::Create("Content", v);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});  // at the view's top-left corner
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({290, 150});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(engine::GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::FitMode::PreferredSize);
    fitter->SetVerticalFit(engine::FitMode::PreferredSize);
    view->SetContent(content);
    list = content->AddComponent<avg::UIScrollList>();
    GameObject* itemTemplate = MakeItem(canvas, {290, 150});
    itemTemplate->SetActive(false);
    for (int i = 0; i < 100; ++i) {
      auto e = std::make_shared<Entry>();
      e->text = "Entry " + std::to_string(i);
      data.push_back(e);
    }
    list->Init(
        &data,
        [this](GameObject* item, const std::shared_ptr<avg::ScrollItemData>& d) {
          ++fills;
          item->GetComponentInChildren<engine::Text>(true)->SetText(static_cast<const Entry&>(*d).text);
        },
        itemTemplate, 18);
    for (GameObject* c : list->Children()) c->SetActive(true);
    rt->RunFrames(40);  // past the settling second
    fills = 0;
  }
};

void BM_GridScrollList100EntriesOneFrame(benchmark::State& state) {
  GridScene g;
  g.Build();
  Scroller scroller;
  for (auto _ : state) {
    scroller.Step(*g.view, *g.content);
    g.rt->RunFrames(1);
  }
  // Twenty pixels a frame bring a new row of cells every seven or eight frames.
  if (state.iterations() >= 10 && !benchsupport::Check(state, g.fills > 0, "the scrolled list filled no cell")) return;
  state.counters["fills/frame"] = benchmark::Counter(g.fills, benchmark::Counter::kAvgIterations);
  state.counters["items"] = static_cast<double>(g.content->ChildCount());
}
BENCHMARK(BM_GridScrollList100EntriesOneFrame);

#ifdef AVG_HAVE_DRAW
// The same frame drawn: the canvas composed off-screen at 1280 x 720.
void BM_GridScrollList100EntriesOneDrawnFrame(benchmark::State& state) {
  GridScene g;
  engine::Painter frame(1280, 720);
  engine::RenderSystem system(frame);
  system.Install(*g.rt);
  g.Build();
  system.ComposeFrame();
  Scroller scroller;
  const benchsupport::ComposeWatch composed(frame);
  for (auto _ : state) {
    scroller.Step(*g.view, *g.content);
    g.rt->RunFrames(1);
    system.ComposeFrame();
    benchmark::ClobberMemory();
  }
  if (!composed.Expect(state, static_cast<std::uint64_t>(state.iterations()))) return;
  if (state.iterations() >= 10 && !benchsupport::Check(state, g.fills > 0, "the scrolled list filled no cell")) return;
  state.counters["fills/frame"] = benchmark::Counter(g.fills, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GridScrollList100EntriesOneDrawnFrame)->Unit(benchmark::kMillisecond);
#endif

void BM_SaveLoadCells100SlotsOneFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  auto rt = std::make_unique<engine::Runtime>();
  engine::Screen::SetSize(1280, 720);
  engine::Screen::SetDesignSize({1280, 720});
  engine::Messages::Register<SlotCell, int>("ScrollCellIndex", &SlotCell::ScrollCellIndex);
  GameObject* root = GameObject::Create("Game");
  root->SetActive(false);
  GameObject* comps = GameObject::Create("GameComponents", root);
  GameObject* poolRoot = GameObject::Create("GameObjectPool", root);
  for (const char* stage : {"_FadeMaskPool", "_SlideMaskPool", "_RolePool", "_CutinPool", "_BGPool"})
    GameObject::Create("_prefab", GameObject::Create(stage, poolRoot));
  GameObject::Create("SaveLoadItemPool", poolRoot);
  auto* pools = comps->AddComponent<avg::ObjectPoolComponent>();
  root->SetActive(true);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* v = GameObject::Create("ScrollList", canvas);
  v->SetSizeDelta({1000, 560});
  auto* view = v->AddComponent<engine::RecyclingScrollView>();
  view->SetHorizontal(false);
  GameObject* content = GameObject::Create("Content", v);
  content->SetSizeDelta({1000, 0});
  view->SetContent(content);
  view->SetSpacing(10);
  GameObject* cell = MakeItem(v, {1000, 120});
  cell->AddComponent<SlotCell>();
  cell->SetActive(false);
  pools->InitPoolByType(avg::ENUM_POOLTYPE::SaveLoadItem, cell);
  view->SetTotalCount(100);
  engine::InstallCellSource(*view, std::make_shared<avg::SaveLoadCellSource>(pools));
  view->RefillCells(0);
  rt->RunFrames(1);
  Scroller scroller;
  if (!benchsupport::Check(state, !view->ShownIndices().empty(), "the list shows no cell")) return;
  for (auto _ : state) {
    scroller.Step(*view, *content);
    rt->RunFrames(1);
  }
  state.counters["cells"] = static_cast<double>(view->ShownIndices().size());
  state.counters["parked"] = static_cast<double>(pools->Pool(avg::ENUM_POOLTYPE::SaveLoadItem)->ParkedCount());
}
BENCHMARK(BM_SaveLoadCells100SlotsOneFrame);

}  // namespace

AVG_BENCH_MAIN();
