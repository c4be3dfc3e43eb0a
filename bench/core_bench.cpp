// Frame cost over a large scene, handle checks and path lookups. A run fails
// when the scene, the handles or the lookups do not hold what they should.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time::DeltaTime(); }
};
struct Inert : engine::Component {};

// 10,000 objects: 100 roots of 10 groups of 10 leaves; every 10th leaf spins.
void BuildScene(std::vector<engine::GameObject*>* leaves) {
  for (int r = 0; r < 100; ++r) {
    auto* root = engine::GameObject::Create("Root" + std::to_string(r));
    for (int g = 0; g < 9; ++g) {
      auto* group = engine::GameObject::Create("Group" + std::to_string(g), root);
      for (int l = 0; l < 10; ++l) {
        auto* leaf = engine::GameObject::Create("Leaf" + std::to_string(l), group);
        if (l == 0) leaf->AddComponent<Spinner>(); else leaf->AddComponent<Inert>();
        if (leaves) leaves->push_back(leaf);
      }
    }
  }
  // Each root: 1 + 9 * 11 = 100 objects; 100 roots = 10,000 objects; 900 spinners.
  for (int i = 0; i < 100; ++i) engine::GameObject::Create("Extra")->AddComponent<Spinner>();
}

void BM_FrameOverTenThousandObjects(benchmark::State& state) {
  engine::Runtime rt;
  BuildScene(nullptr);
  rt.RunFrames(2);  // starts, and drops components without Update from the list
  // 900 spinning leaves and 100 spinning roots update; the rest do not.
  if (!benchsupport::Check(state, rt.UpdateListSize() == 1000,
                           std::to_string(rt.UpdateListSize()) + " components update, not the 1000 spinners"))
    return;
  for (auto _ : state) rt.Step(1.0 / 30);
  state.counters["updating"] = static_cast<double>(rt.UpdateListSize());
}
BENCHMARK(BM_FrameOverTenThousandObjects);

void BM_RefCheck(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::GameObject*> leaves;
  BuildScene(&leaves);
  std::vector<engine::Ref<engine::GameObject>> refs(leaves.begin(), leaves.end());
  for (size_t i = 0; i < refs.size(); i += 3) engine::GameObject::DestroyImmediate(leaves[i]);
  const int expected = static_cast<int>(refs.size() - (refs.size() + 2) / 3);
  for (auto _ : state) {
    int alive = 0;
    for (auto& r : refs) alive += r ? 1 : 0;
    benchmark::DoNotOptimize(alive);
    if (alive != expected) {
      benchsupport::Fail(state, std::to_string(alive) + " handles alive, not " + std::to_string(expected));
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(refs.size()));
}
BENCHMARK(BM_RefCheck);

void BM_FindByPath(benchmark::State& state) {
  engine::Runtime rt;
  BuildScene(nullptr);
  if (!benchsupport::Check(state, engine::GameObject::FindByPath("Root77/Group8/Leaf9"), "the path finds nothing")) return;
  for (auto _ : state) benchmark::DoNotOptimize(engine::GameObject::FindByPath("Root77/Group8/Leaf9"));
}
BENCHMARK(BM_FindByPath);

void BM_FindAnywhereByName(benchmark::State& state) {
  engine::Runtime rt;
  BuildScene(nullptr);
  engine::GameObject::Create("Needle", engine::GameObject::FindByPath("Root99/Group8/Leaf9"));
  if (!benchsupport::Check(state, engine::GameObject::FindAnywhere("Needle"), "the name finds nothing")) return;
  for (auto _ : state) benchmark::DoNotOptimize(engine::GameObject::FindAnywhere("Needle"));
}
BENCHMARK(BM_FindAnywhereByName);

}  // namespace

AVG_BENCH_MAIN();
