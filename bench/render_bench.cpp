// A 1280 x 720 frame of 200 images and 20 texts drawn off-screen: time per
// composed frame. Each benchmark fails when a timed frame was not composed.
#include <benchmark/benchmark.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/PostEffect.h"

#ifdef AVG_HAVE_DRAW
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/draw/RenderSystem.h"
#endif

using namespace engine;

namespace {

const char* const kTexts[] = {"こんにちは、世界", "你好，世界", "Hello, world", "<color=#FF8800>選択肢</color>を選ぶ",
                              "第一章　始まり"};

std::vector<std::shared_ptr<Texture>> Pictures(int size) {
  std::vector<std::shared_ptr<Texture>> out;
  for (int k = 0; k < 4; ++k) {
    auto t = std::make_shared<Texture>(size, size, Format("pic{0}", k));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // A soft disc: opaque inside, a fading rim, clear corners.
        float dx = x - size / 2.0f, dy = y - size / 2.0f, r = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
        t->SetPixel(x, y, {x / (size - 1.0f), y / (size - 1.0f), k / 3.0f, r < 0.8f ? 1.0f : (r < 1 ? (1 - r) * 5 : 0)});
      }
    out.push_back(t);
  }
  return out;
}

#ifdef AVG_HAVE_DRAW
// A background picture, 200 images (every fifth turned, every third at 70 %
// alpha) and 20 texts on one overlay canvas. textureSize 96 draws the images
// one texel per pixel; 128 scales every image down (the bilinear path).
void CanvasFrame(benchmark::State& state, int textureSize) {
  Screen::SetDesignSize({1280, 720});
  Screen::SetSize(1280, 720);
  Runtime rt;
  Painter frame(1280, 720);
  RenderSystem system(frame);
  system.Install(rt);
  auto pics = Pictures(textureSize);
  auto back = std::make_shared<Texture>(1280, 720, "background");
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) back->SetPixel(x, y, {0.2f, 0.3f + y / 2000.0f, 0.5f, 1});
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bg = GameObject::Create("Background", canvas);
  bg->MakeRect();
  bg->SetSizeDelta({1280, 720});
  bg->AddComponent<Image>()->SetSprite(Sprite::Whole(back));
  for (int i = 0; i < 200; ++i) {
    GameObject* o = GameObject::Create(Format("img{0}", i), canvas);
    o->MakeRect();
    o->SetSizeDelta({96, 96});
    o->SetAnchoredPosition({-600.0f + (i % 20) * 62.0f, -320.0f + (i / 20) * 68.0f});
    if (i % 5 == 0) o->SetLocalEuler({0, 0, static_cast<float>(i)});
    auto* img = o->AddComponent<Image>();
    img->SetSprite(Sprite::Whole(pics[static_cast<std::size_t>(i % 4)]));
    img->SetColor({1, 1, 1, i % 3 == 0 ? 0.7f : 1.0f});
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* o = GameObject::Create(Format("text{0}", i), canvas);
    o->MakeRect();
    o->SetSizeDelta({400, 40});
    o->SetAnchoredPosition({-400.0f + (i % 2) * 600.0f, -300.0f + i * 30.0f});
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(24);
    t->SetText(Format("{0} {1}", kTexts[i % 5], i));
  }
  system.ComposeFrame();  // first frame: preparations and text pictures
  const benchsupport::ComposeWatch composed(frame);
  for (auto _ : state) {
    system.ComposeFrame();
    benchmark::ClobberMemory();
  }
  composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
  state.counters["graphics"] = 221;
}
void BM_CanvasFrame(benchmark::State& state) { CanvasFrame(state, 96); }
void BM_CanvasFrameScaledImages(benchmark::State& state) { CanvasFrame(state, 128); }
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFrameScaledImages)->Unit(benchmark::kMillisecond);
#endif

// 200 untransformed quads straight through the painter, for comparison:
// recorded and composed (the composition is forced, since the queue equals
// the last one), and recorded only (the next frame's clear drops the queue
// unread), which tells the two costs apart.
void PainterQuads(benchmark::State& state, bool compose) {
  Painter frame(1280, 720);
  auto pics = Pictures(96);
  const float whole[4] = {0, 0, 1, 1};
  const benchsupport::ComposeWatch composed(frame);
  for (auto _ : state) {
    frame.BeginFrame();
    frame.Clear(Color::Black());
    for (int i = 0; i < 200; ++i) {
      float x = 40.0f + (i % 20) * 62.0f, y = 40.0f + (i / 20) * 68.0f;
      Vec2 q[4] = {{x, y}, {x + 96, y}, {x + 96, y + 96}, {x, y + 96}};
      frame.DrawQuad(pics[static_cast<std::size_t>(i % 4)].get(), q, whole, {1, 1, 1, i % 3 == 0 ? 0.7f : 1.0f});
    }
    if (compose) frame.Compose(true);
    benchmark::ClobberMemory();
  }
  if (compose) {
    if (!composed.Expect(state, static_cast<std::uint64_t>(state.iterations()))) return;
    // The last quad's opaque centre (row 9, column 19: picture 3).
    const Color c = frame.ReadPixel(40 + 19 * 62 + 48, 40 + 9 * 68 + 48);
    benchsupport::Check(state, c.a > 0.99f && c.b > 0.9f, "the quads are not in the frame");
  } else {
    benchsupport::Check(state, composed.Composed() == 0, "the recording-only run composed frames");
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
void BM_PainterQuads(benchmark::State& state) { PainterQuads(state, true); }
void BM_PainterQuadsRecordOnly(benchmark::State& state) { PainterQuads(state, false); }
BENCHMARK(BM_PainterQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterQuadsRecordOnly)->Unit(benchmark::kMicrosecond);

// The gray screen mode over a whole frame.
void BM_ColorMixPass(benchmark::State& state) {
  Painter frame(1280, 720);
  Material gray("ColorMix");
  gray.SetFloat("_Gray", 1);
  frame.Clear({0.8f, 0.4f, 0.2f, 1});
  for (auto _ : state) {
    frame.ProcessPixels([&](std::uint8_t* px, int w, int h) { PostEffects::Apply(gray, px, w, h); });
  }
  const Color c = frame.ReadPixel(640, 360);
  benchsupport::Check(state, std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.02f, "the frame did not turn gray");
  state.SetBytesProcessed(state.iterations() * 1280 * 720 * 4);
}
BENCHMARK(BM_ColorMixPass)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
