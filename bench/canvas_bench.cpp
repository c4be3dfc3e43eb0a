// Canvas hot paths: raycasts, a frame of pointer events, text layout,
// template load and copy. A run fails when the raycast hits nothing, the
// layout is empty or the template does not load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// 200 images in 20 panels of 10, and 20 texts, all over the screen centre.
struct Screenful {
  // Created by the member initialiser, so the runtime exists before the constructor body makes its
  // first object.
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  GameObject* canvas;
  Screenful() {
    Input::Install(*rt);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<StandaloneInputModule>();
    // The 20 panels lie on top of each other, each with 10 images and a text, which makes the 220
    // graphics.
    for (int p = 0; p < 20; ++p) {
      GameObject* panel = GameObject::Create("panel", canvas);
      panel->SetSizeDelta({1000, 600});
      for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::Create("img", panel);
        o->SetSizeDelta({200.0f + i * 10, 100});
        // The offsets stay within 25 across and 10 up or down, while the smallest image is 200 x
        // 100, so the images overlap around the middle.
        o->SetAnchoredPosition({static_cast<float>(i * 5 - 20), static_cast<float>(p - 10)});
        o->AddComponent<Image>();
        // Only the last image of each panel is a button, 20 in all.
        if (i == 9) o->AddComponent<Button>();
      }
      GameObject* t = GameObject::Create("text", panel);
      t->SetSizeDelta({400, 100});
      // Mixes a colour tag, Japanese and Latin text, so the layout meets all three.
      t->AddComponent<Text>()->SetText("<color=#9367CF>名前</color>：こんにちは、世界。Hello world.");
    }
    // Runs one frame here to keep first-frame work out of the measurements.
    rt->RunFrames(1);
  }
};

void BM_RaycastAll220Graphics(benchmark::State& state) {
  Screenful s;
  // Kept across iterations so that its storage can be used again; the check and the counter read
  // it after the loop.
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    EventSystem::RaycastAll(Canvas::OverlayToScreen({0, 0}), hits);
    benchmark::DoNotOptimize(hits.data());
  }
  benchsupport::Check(state, !hits.empty(), "the raycast hit nothing");
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll220Graphics);

void BM_FrameWithATap(benchmark::State& state) {
  Screenful s;
  long clicks = 0;
  // The listeners hold a reference to the local count, so no frame may run on this canvas after
  // the function returns.
  for (Button* b : s.canvas->GetComponentsInChildren<Button>()) b->OnClick().AddListener([&clicks] { ++clicks; });
  for (auto _ : state) {
    // The tap is injected before the frame that is to handle it, so each iteration pays for one
    // tap and one frame.
    Input::InjectTap(Canvas::OverlayToScreen({0, 0}));
    s.rt->RunFrames(1);
  }
  // The front-most graphic at the centre is a panel's text, so the taps go
  // through the event system's press and release without reaching a
  // button: "clicks/frame" reads 0.
  state.counters["clicks/frame"] = benchmark::Counter(static_cast<double>(clicks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWithATap);

// The baseline for the benchmark above: the difference between the two is what a tap adds to a
// frame.
void BM_FrameWithoutInput(benchmark::State& state) {
  Screenful s;
  for (auto _ : state) s.rt->RunFrames(1);
}
BENCHMARK(BM_FrameWithoutInput);

void BM_LayoutParagraph(benchmark::State& state) {
  std::string text;
  // Ten repeats give a paragraph with a colour change in every sentence, set in a box 800 wide and
  // 300 high.
  for (int i = 0; i < 10; ++i) text += "<color=#9367CF>葵</color>は窓の外を見た。The rain had stopped. ";
  TextLayoutSettings s;
  s.size = 28;
  Rect box{-400, -150, 800, 300};
  for (auto _ : state) {
    // The layout is built from the raw string each time, so reading the tags is part of the cost.
    TextLayout l = LayoutText(text, box, s);
    benchmark::DoNotOptimize(l.lines.data());
    if (l.lines.empty()) {
      benchsupport::Fail(state, "the paragraph laid out no line");
      break;
    }
  }
}
BENCHMARK(BM_LayoutParagraph);

// Times parsing, copying and destroying together. The form has 61 objects: the root, 30 buttons
// and a text under each button.
void BM_TemplateLoadAndInstantiate(benchmark::State& state) {
  Runtime rt;
  std::string json = R"({"root": {"name": "Form", "rect": {"sizeDelta": [1280, 720]}, "children": [)";
  for (int i = 0; i < 30; ++i) {
    if (i) json += ",";
    // Each button's targetGraphic refers to the id of its own object, b0 to b29, so loading also
    // has 30 references to resolve.
    json += R"({"name": "B)" + std::to_string(i) + R"(", "id": "b)" + std::to_string(i) +
            R"(", "rect": {"sizeDelta": [100, 40]}, "components": [{"type": "Image", "fields": {"color": "#FFFFFF80"}},
               {"type": "Button", "fields": {"targetGraphic": {"ref": "b)" + std::to_string(i) + R"(", "component": "Image"}}}],
               "children": [{"name": "Text", "components": [{"type": "Text", "fields": {"text": "OK", "fontSize": 24}}]}]})";
  }
  json += "]}}";
  GameObject* parent = GameObject::Create("Parent");
  for (auto _ : state) {
    auto proto = LoadTemplate(json);
    GameObject* copy = proto ? GameObject::Instantiate(*proto, parent) : nullptr;
    // The count catches a template that loads only in part; a null proto arrives here as a null
    // copy.
    if (!copy || copy->ChildCount() != 30) {
      benchsupport::Fail(state, "the template did not load with its 30 buttons");
      break;
    }
    // Removed at once, because no frame runs in this loop and copies left under the parent would
    // pile up from one iteration to the next.
    GameObject::DestroyImmediate(copy);
  }
}
BENCHMARK(BM_TemplateLoadAndInstantiate);

}  // namespace

AVG_BENCH_MAIN();
