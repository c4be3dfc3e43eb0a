// The recycling scroll list over 10,000 entries in a 900 x 600 view (three
// items of 290 x 100 a row: 7 lines, 21 item objects). Each iteration
// scrolls 20 pixels, turning at either end. Two figures:
// - a whole scrolled frame (the view reports the move in its frame, the list
//   recycles and renders what entered), with the heap allocations per frame;
// - the list's own work for one scroll event, which must allocate nothing
//   once warm: the benchmark fails if it allocates, or if scrolling rendered
//   no entry or moved no item.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "src/ui/ScrollList.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Every heap allocation of the program is counted.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kEntries = 10000;

struct ListScene {
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  engine::ScrollRect* view = nullptr;
  GameObject* content = nullptr;
  avg::ScrollList* list = nullptr;
  long long renders = 0;
  float dir = 20;

  ListScene() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(1280, 720);
    engine::Screen::SetDesignSize({1280, 720});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* v = GameObject::Create("ScrollView", canvas);
    v->SetPivot({0, 1});
    v->SetSizeDelta({900, 600});
    view = v->AddComponent<engine::ScrollRect>();
    view->SetHorizontal(false);
    content = GameObject::Create("Content", v);
    view->SetContent(content);
    GameObject* item = GameObject::Create("item", canvas);
    item->SetSizeDelta({290, 100});
    item->AddComponent<engine::Text>()->SetText("-");
    item->SetActive(false);
    list = v->AddComponent<avg::ScrollList>();
    list->columuSpace = 10;
    list->Init(3, 0, kEntries, item, [this](int, GameObject*) { ++renders; });
    rt->RunFrames(2);
  }
  // 20 pixels on, turning at either end of the content.
  void Move() {
    Vec2 p = content->AnchoredPosition();
    const float far = content->RectSize().y - 600;
    float y = p.y + dir;
    if (y < 0 || y > far) {
      dir = -dir;
      y = p.y + dir;
    }
    content->SetAnchoredPosition({p.x, y});
  }
};

void BM_ScrollList10000EntriesOneFrame(benchmark::State& state) {
  ListScene s;
  for (int i = 0; i < 60; ++i) {  // warm: every item made and named once
    s.Move();
    s.rt->RunFrames(1);
  }
  s.renders = 0;
  const long long before = g_allocations.load();
  for (auto _ : state) {
    s.Move();
    s.rt->RunFrames(1);
  }
  const long long allocations = g_allocations.load() - before;
  if (state.iterations() >= 10 && !benchsupport::Check(state, s.renders > 0, "scrolling rendered no entry")) return;
  state.counters["renders/frame"] = benchmark::Counter(static_cast<double>(s.renders), benchmark::Counter::kAvgIterations);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["items"] = static_cast<double>(s.content->ChildCount());
}
BENCHMARK(BM_ScrollList10000EntriesOneFrame);

void BM_ScrollList10000EntriesListWorkPerScroll(benchmark::State& state) {
  ListScene s;
  for (int i = 0; i < 60; ++i) {
    s.Move();
    s.list->OnValueChanged(s.view->NormalizedPosition());
  }
  s.renders = 0;
  const int firstLine = s.list->GetScrollLineIndex();
  bool moved = false;
  long long allocations = 0;
  for (auto _ : state) {
    s.Move();
    const Vec2 at = s.view->NormalizedPosition();
    const long long before = g_allocations.load(std::memory_order_relaxed);
    s.list->OnValueChanged(at);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    moved = moved || s.list->GetScrollLineIndex() != firstLine;
  }
  if (state.iterations() >= 10) {
    if (!benchsupport::Check(state, moved && s.renders > 0, "the list never changed its window")) return;
    if (!benchsupport::Check(state, allocations == 0,
                             "the list allocated " + std::to_string(allocations) + " times while scrolling"))
      return;
  }
  state.counters["renders/scroll"] =
      benchmark::Counter(static_cast<double>(s.renders), benchmark::Counter::kAvgIterations);
  state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ScrollList10000EntriesListWorkPerScroll);

}  // namespace

AVG_BENCH_MAIN();
