// Frames the game really draws, composed off-screen at 1280 x 720: a 640 x 360
// opaque background shown at twice its size (the title's case), a loading
// picture of 320 x 180 at four times, and a full story stage (background,
// four character-sized pictures with alpha, a cut-in, a fade mask at half
// alpha, the talk window with two lines of CJK text), still and with its
// characters sliding; and a stage layer under the stage's own fade mask (the
// pooled mask shape: three screens wide and high, its "Image" picture at half
// alpha), still and while a fade-out runs. Each iteration composes one whole frame through the
// drawing pass, as a screenshot or a window does. A run fails when a timed
// frame was not composed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/WidgetTweens.h"
#include "src/stage/masks/UIFadeMask.h"

using namespace engine;

namespace {

// An opaque picture with soft gradients and some texture, like painted art.
std::shared_ptr<Texture> Backdrop(int w, int h, float hue) {
  auto t = std::make_shared<Texture>(w, h, "backdrop");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(60 + 120 * x / w + ((x * 7 + y * 3) & 15));
      p[1] = static_cast<std::uint8_t>(40 + 150 * y / h + ((x ^ y) & 7));
      p[2] = static_cast<std::uint8_t>(100 * hue + 80 * (x + y) / (w + h));
      p[3] = 255;
    }
  return t;
}

// A figure: opaque body inside an ellipse, a soft rim, clear outside.
std::shared_ptr<Texture> Figure(int w, int h, int k) {
  auto t = std::make_shared<Texture>(w, h, Format("figure{0}", k));
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = r < 0.85f ? 1.0f : (r < 1 ? (1 - r) / 0.15f : 0.0f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(200 - 30 * k + (y & 31));
      p[1] = static_cast<std::uint8_t>(150 + 20 * k);
      p[2] = static_cast<std::uint8_t>(120 + (x & 63));
      p[3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
    }
  return t;
}

std::shared_ptr<Texture> Panel(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h, "panel");
  t->Fill(c);
  return t;
}

struct Scene {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  GameObject* canvas = nullptr;

  Scene() {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  GameObject* Picture(const std::string& name, std::shared_ptr<Texture> tex, Vec2 size, Vec2 at, Color tint = Color::White()) {
    GameObject* o = GameObject::Create(name, canvas);
    o->MakeRect();
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(at);
    auto* img = o->AddComponent<Image>();
    img->SetSprite(Sprite::Whole(std::move(tex)));
    img->SetColor(tint);
    return o;
  }
  void Run(benchmark::State& state) {
    system.ComposeFrame();  // first frame: preparations and text pictures
    const std::uint64_t before = frame.UploadCount();
    const benchsupport::ComposeWatch composed(frame);
    for (auto _ : state) {
      system.ComposeFrame();
      benchmark::DoNotOptimize(frame.ReadPixel(640, 360));
    }
    composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
    state.counters["prepared_per_frame"] =
        static_cast<double>(frame.UploadCount() - before) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  }
};

// The title's background: 640 x 360, opaque, shown at 1280 x 720.
void BM_UpscaledBackground(benchmark::State& state) {
  Scene s;
  s.Picture("Background", Backdrop(640, 360, 0.5f), {1280, 720}, {0, 0});
  s.Run(state);
}
BENCHMARK(BM_UpscaledBackground)->Unit(benchmark::kMillisecond);

// A loading picture: 320 x 180, opaque, shown at four times.
void BM_LoadingPicture(benchmark::State& state) {
  Scene s;
  s.Picture("Loading", Backdrop(320, 180, 0.2f), {1280, 720}, {0, 0});
  s.Run(state);
}
BENCHMARK(BM_LoadingPicture)->Unit(benchmark::kMillisecond);

// A movie picture on a raw image, already at the output size.
void BM_MovieFrame(benchmark::State& state) {
  Scene s;
  GameObject* o = GameObject::Create("Movie", s.canvas);
  o->MakeRect();
  o->SetSizeDelta({1280, 720});
  auto movie = Backdrop(1280, 720, 0.8f);
  o->AddComponent<RawImage>()->SetTexture(movie);
  s.system.ComposeFrame();
  const benchsupport::ComposeWatch composed(s.frame);
  for (auto _ : state) {
    movie->Touch();  // a new picture every frame, as a playing movie gives
    s.system.ComposeFrame();
    benchmark::DoNotOptimize(s.frame.ReadPixel(640, 360));
  }
  composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
}
BENCHMARK(BM_MovieFrame)->Unit(benchmark::kMillisecond);

// A story stage: background, four characters with alpha (drawn scaled),
// a cut-in band, a fade mask at half alpha, the talk window and two lines of text.
void FullStage(benchmark::State& state, bool moving) {
  Scene s;
  std::vector<GameObject*> roles;
  s.Picture("Background", Backdrop(640, 360, 0.4f), {1280, 720}, {0, 0});
  for (int k = 0; k < 4; ++k)
    roles.push_back(s.Picture(Format("Role{0}", k), Figure(600, 900, k), {400, 600}, {-480.0f + k * 320.0f, -60},
                              k == 1 ? Color::White() : Color{0.6f, 0.6f, 0.6f, 1}));  // the speaker bright, the others darkened
  s.Picture("CutIn", Figure(1280, 240, 3), {1280, 240}, {0, 120});
  s.Picture("FadeMask", Panel(16, 16, Color::Black()), {1280, 720}, {0, 0}, {1, 1, 1, 0.5f});
  s.Picture("TalkWindow", Panel(64, 32, {0.05f, 0.05f, 0.15f, 0.8f}), {1200, 200}, {0, -250});
  const char* const lines[2] = {"「今日はいい天気ですね。一緒に散歩しませんか？」", "他微微一笑，轻声说道：“走吧，我们出发。”"};
  for (int i = 0; i < 2; ++i) {
    GameObject* o = GameObject::Create(Format("Line{0}", i), s.canvas);
    o->MakeRect();
    o->SetSizeDelta({1100, 48});
    o->SetAnchoredPosition({0, -220.0f - i * 52.0f});
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(32);
    t->SetText(lines[i]);
  }
  if (!moving) {
    s.Run(state);
  } else {
    // The characters slide a quarter pixel a frame, as a tweened entrance does:
    // every frame samples them anew.
    float dx = 0;
    const benchsupport::ComposeWatch composed(s.frame);
    for (auto _ : state) {
      dx += 0.25f;
      for (std::size_t k = 0; k < roles.size(); ++k)
        roles[k]->SetAnchoredPosition({-480.0f + static_cast<float>(k) * 320.0f + dx, -60});
      s.system.ComposeFrame();
      benchmark::DoNotOptimize(s.frame.ReadPixel(640, 360));
    }
    composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
  }
  state.counters["graphics"] = 11;
}
void BM_FullStage(benchmark::State& state) { FullStage(state, false); }
void BM_FullStageMoving(benchmark::State& state) { FullStage(state, true); }
BENCHMARK(BM_FullStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullStageMoving)->Unit(benchmark::kMillisecond);

// A stage layer under a fade mask as the fade-mask pool lays it out: the
// background and a character on the layer's level, the mask after them on
// the layer node (three screens wide and high, centred, so most of it lies
// off the frame), its picture black at half alpha. With `fading` a colour
// tween moves the alpha every frame, as a running fade-out does.
void FadeMaskOverLayer(benchmark::State& state, bool fading) {
  Scene s;
  s.Picture("Background", Backdrop(1280, 720, 0.4f), {1280, 720}, {0, 0});
  GameObject* layer = GameObject::Create("ZPOS_BACK3", s.canvas);
  layer->MakeRect();
  s.Picture("Role", Figure(600, 900, 1), {400, 600}, {0, -60})->SetParent(layer, false);
  GameObject* mask = GameObject::Create("FadeMask", layer);
  avg::UIFadeMask* component = avg::UIFadeMask::EnsureShape(mask);
  mask->SetLocalScale({1, 1, 1});
  mask->SetAnchoredPosition({0, 0});
  mask->SetSizeDelta({3 * 1280.0f, 3 * 720.0f});
  RawImage* image = component->FadeMask.Get();
  image->SetColor({0, 0, 0, 0.5f});
  if (!fading) {
    s.Run(state);
  } else {
    s.system.ComposeFrame();
    // A fade that never ends within the run: every frame a new alpha
    // between 0.2 and 0.8, there and back every two seconds.
    image->SetColor({0, 0, 0, 0.2f});
    WidgetTweens::Color(image, {0, 0, 0, 0.8f}, 2).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    const benchsupport::ComposeWatch composed(s.frame);
    for (auto _ : state) {
      TweenManager::Step(1.0f / 30, 1.0f / 30);
      s.system.ComposeFrame();
      benchmark::DoNotOptimize(s.frame.ReadPixel(640, 360));
    }
    composed.Expect(state, static_cast<std::uint64_t>(state.iterations()));
    TweenManager::KillAll();
  }
}
void BM_FadeMaskOverLayer(benchmark::State& state) { FadeMaskOverLayer(state, false); }
void BM_FadeMaskFading(benchmark::State& state) { FadeMaskOverLayer(state, true); }
BENCHMARK(BM_FadeMaskOverLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FadeMaskFading)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
