// One frame of the story stage as the back canvas builds it, composed
// off-screen at 1280 x 720 through the drawing pass: the stage root with its
// four groups, a 1280 x 720 opaque background on its pooled object, the
// foreground picture (full screen, mostly clear rain streaks), the item
// picture (320 x 400 with a soft shadow) on a layer, and a fade mask at half
// alpha over a layer (three screens wide and high, as the mask pool lays it
// out); still, and during a cross-fade (the old background opaque under the
// new one at half alpha). The budget is a tenth of the 33 ms frame: 3.3 ms.
// A run fails when a timed frame was not composed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/StageScenery.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/masks/UIFadeMask.h"

using namespace engine;

namespace {

// Rain: thin light streaks on a clear picture, a misted lower edge.
std::shared_ptr<Texture> Rain(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "rain");
  auto& px = t->MutablePixels();
  std::fill(px.begin(), px.end(), 0);
  for (int k = 0; k < 320; ++k) {
    const int x0 = (k * 397) % w, y0 = (k * 211) % h, len = 24 + k % 36;
    for (int i = 0; i < len; ++i) {
      const int x = x0 - i * 3 / 10, y = y0 + i;
      if (x < 0 || x >= w || y >= h) break;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = 200, p[1] = 212, p[2] = 238, p[3] = 110;
    }
  }
  for (int y = h - 160; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      if (p[3] == 0) p[0] = 154, p[1] = 170, p[2] = 204, p[3] = static_cast<std::uint8_t>((y - (h - 160)) / 2);
    }
  return t;
}

// A page with a soft shadow: opaque inside, clear corners.
std::shared_ptr<Texture> Page(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "page");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool inside = x < w - 12 && y < h - 12;
      p[0] = inside ? 233 : 0, p[1] = inside ? 221 : 0, p[2] = inside ? 190 : 0;
      p[3] = inside ? 255 : 96;
    }
  return t;
}

struct Stage {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  GameObject* base = nullptr;
  GameObject* bgMgr = nullptr;
  std::unique_ptr<avg::BackLayerManager> layers;

  Stage() {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    GameObject* canvas = GameObject::Create("BackCanvas");
    canvas->MakeRect();
    canvas->AddComponent<Canvas>();
    base = GameObject::Create("BcMgr", canvas);
    bgMgr = GameObject::Create("bgMgr", base);
    GameObject* fgMgr = GameObject::Create("fgMgr", base);
    GameObject* itemMgr = GameObject::Create("itemMgr", base);
    layers = std::make_unique<avg::BackLayerManager>(base);
    Picture("fgimg", fgMgr, Rain(1280, 720), {1280, 720}, {0, 0}, 1);
    GameObject* item = Picture("item", itemMgr, Page(320, 400), {320, 400}, {-1.5f, 30}, 1);
    itemMgr->SetParent(layers->GetLayer(-2), false);
    (void)item;
  }
  GameObject* Background(int seed, int shade, float alpha) {
    GameObject* obj = GameObject::Create(std::to_string(seed), bgMgr);
    obj->MakeRect();
    return Picture("bg", obj, benchscenery::Painted(1280, 720, shade, 255), {1280, 720}, {0, 0}, alpha);
  }
  static GameObject* Picture(const std::string& name, GameObject* parent, std::shared_ptr<Texture> tex, Vec2 size,
                             Vec2 at, float alpha) {
    GameObject* o = GameObject::Create(name, parent);
    o->MakeRect();
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(at);
    auto* img = o->AddComponent<RawImage>();
    img->SetTexture(std::move(tex));
    img->SetAlpha(alpha);
    img->SetRaycastTarget(false);
    return o;
  }
  void FadeMask(int layer, float alpha) {
    GameObject* mask = GameObject::Create("FadeMask", layers->GetLayer(layer));
    avg::UIFadeMask::EnsureShape(mask);
    mask->SetLocalScale({1, 1, 1});
    mask->SetAnchoredPosition({0, 0});
    mask->SetSizeDelta({3 * 1280.0f, 3 * 720.0f});
    if (RawImage* img = avg::UIFadeMask::ImageOf(mask)) img->SetColor({0, 0, 0, alpha});
  }
  void Run(benchmark::State& state) {
    system.ComposeFrame();  // the first frame prepares the pictures
    const benchsupport::ComposeWatch composed(frame);
    for (auto _ : state) {
      system.ComposeFrame();
      benchmark::DoNotOptimize(frame.ReadPixel(640, 360));
    }
    composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
  }
};

void BM_StageFrame(benchmark::State& state) {
  Stage s;
  s.Background(1, 0, 1);
  s.FadeMask(3, 0.5f);
  s.Run(state);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

void BM_StageFrameCrossFade(benchmark::State& state) {
  Stage s;
  s.Background(1, 0, 1);
  s.Background(2, 40, 0.5f);
  s.FadeMask(3, 0.5f);
  s.Run(state);
}
BENCHMARK(BM_StageFrameCrossFade)->Unit(benchmark::kMillisecond);

}  // namespace
AVG_BENCH_MAIN();
