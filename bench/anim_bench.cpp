// One frame of 200 animators, each sampling 4 curves onto a child image
// (alpha, colour, anchored position, scale) on a looping clip, plus one clip
// event per pass. The "allocs/frame" counter should read close to 0 (the
// runtime's own frame work aside). A run fails when the curves do not move
// the images (or, with events, no event arrives).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorControllerData.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"

using benchsupport::g_allocations;

namespace {

constexpr int kAnimators = 200;

// Receives the clip's event.
class PulseSink : public engine::Component {
 public:
  static inline long pulses = 0;
  void OnPulse() { ++pulses; }
};
constexpr double kFrame = 1.0 / 30;

constexpr const char* kCurves = R"({"states": [{"name": "pulse", "clip": {"length": 1.5, "loop": true,
  "curves": [
    {"path": "Body", "property": "alpha", "keys": [[0, 0], [0.5, 1], [1.5, 0]]},
    {"path": "Body", "property": "color.r", "keys": [[0, 1], [0.75, 0.2], [1.5, 1]]},
    {"path": "Body", "property": "anchoredPosition.x", "keys": [[0, -40], [1.5, 40]]},
    {"path": "Body", "property": "localScale.x", "interpolation": "step", "keys": [[0, 1], [0.5, 1.2], [1, 0.8]]}])";
constexpr const char* kEvents = R"(, "events": [{"time": 0.7, "function": "OnPulse"}])";
constexpr const char* kEnd = R"(}}]})";

void Frame(benchmark::State& state, bool events) {
  engine::Runtime runtime;
  engine::RegisterAnimComponents();
  static const bool registered = (engine::Messages::Register<PulseSink>("OnPulse", &PulseSink::OnPulse), true);
  (void)registered;
  PulseSink::pulses = 0;
  std::string json = std::string(kCurves) + (events ? kEvents : "") + kEnd;
  auto controller = engine::AnimatorControllerData::FromJson("pulse", nlohmann::json::parse(json), "bench");
  if (!controller) {
    benchsupport::Fail(state, "the controller did not load");
    return;
  }
  engine::GameObject* firstBody = nullptr;
  for (int i = 0; i < kAnimators; ++i) {
    engine::GameObject* root = engine::GameObject::Create("Fx" + std::to_string(i));
    engine::GameObject* body = engine::GameObject::Create("Body", root);
    if (!firstBody) firstBody = body;
    body->MakeRect();
    body->AddComponent<engine::Image>();
    root->AddComponent<PulseSink>();
    auto* a = root->AddComponent<engine::Animator>();
    a->SetController(controller);
    a->speed = 1.0f + static_cast<float>(i % 7) * 0.1f;
  }
  runtime.Step(kFrame);  // Start: every animator enters its state and binds its curves
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    runtime.Step(kFrame);
    ++frames;
  }
  // The clip moves the body on every frame (a linear slide across 1.5 s).
  const float x = firstBody->AnchoredPosition().x;
  runtime.Step(kFrame);
  if (!benchsupport::Check(state, firstBody->AnchoredPosition().x != x, "the animators do not move their images"))
    return;
  // Every animator passes its event once in each 1.5 s pass.
  if (events && frames >= 45 && !benchsupport::Check(state, PulseSink::pulses > 0, "no clip event arrived")) return;
  state.SetItemsProcessed(frames * kAnimators);
  if (events) state.counters["events/frame"] = benchmark::Counter(static_cast<double>(PulseSink::pulses) / static_cast<double>(frames ? frames : 1));
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1));
}

// 200 animators x 4 curves.
void BM_AnimatorFrame(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_AnimatorFrame);
// The same with one clip event per pass (about 6 per frame).
void BM_AnimatorFrameWithEvents(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_AnimatorFrameWithEvents);

}  // namespace

AVG_BENCH_MAIN();
