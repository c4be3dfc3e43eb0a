// One frame of the story stage with its effects, composed off-screen at
// 1280 x 720 through the drawing pass as the main scene draws it: the back
// canvas on the back camera (a 1280 x 720 opaque background, the foreground
// rain and a half-alpha fade mask over a layer), a particle effect of 500
// living glow particles on the particle root's camera, and the front camera
// with the screen colour filter. Each iteration steps the frame (the
// particles move, age and fade), records its drawing once and composes it
// once, as a window's frame does. Reported: without the filter on the front
// camera at all, with it in the normal mode, and gray; the first two should
// match (the normal mode takes its pass off the camera). The budget is a
// tenth of the 33 ms frame: 3.3 ms. A run fails when a timed frame was not
// composed exactly once, when fewer than 500 particles were alive in it, or
// when the gray pass did not run (or ran in the normal mode).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/StageScenery.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/stage/masks/UIFadeMask.h"

using namespace engine;

namespace {

using namespace benchscenery;

constexpr std::size_t kParticles = 500;

std::shared_ptr<Texture> Backdrop(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "backdrop");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(30 + 120 * x / w + ((x * 7 + y * 3) & 15));
      p[1] = static_cast<std::uint8_t>(20 + 90 * y / h + ((x ^ y) & 7));
      p[2] = static_cast<std::uint8_t>(60 + 120 * (x + y) / (w + h));
      p[3] = 255;
    }
  return t;
}

// Rain streaks on a clear picture.
std::shared_ptr<Texture> Rain(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "rain");
  auto& px = t->MutablePixels();
  std::fill(px.begin(), px.end(), 0);
  for (int k = 0; k < 320; ++k) {
    const int x0 = (k * 397) % w, y0 = (k * 211) % h, len = 24 + k % 36;
    for (int i = 0; i < len && y0 + i < h; ++i) {
      const int x = x0 - i * 3 / 10;
      if (x < 0) break;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y0 + i) * w + x) * 4];
      p[0] = 200, p[1] = 212, p[2] = 238, p[3] = 110;
    }
  }
  return t;
}

GameObject* Picture(const std::string& name, GameObject* parent, std::shared_ptr<Texture> tex, float alpha) {
  GameObject* o = GameObject::Create(name, parent);
  o->MakeRect();
  o->SetSizeDelta({1280, 720});
  auto* img = o->AddComponent<RawImage>();
  img->SetTexture(std::move(tex));
  img->SetAlpha(alpha);
  img->SetRaycastTarget(false);
  return o;
}

struct EffectStage {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  ParticleSystem* sparks = nullptr;
  avg::RenderBlend* filter = nullptr;
  Camera* front = nullptr;

  explicit EffectStage(bool withFilter) {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    // The frame step only marks the frame stale: the timed compose below
    // records and composes it, once each.
    system.SetRecordOnDemand(true);
    Camera* back = CameraAt("BackCamera", 3.6f, 0, CameraClearFlags::SolidColor);
    GameObject* canvas = GameObject::Create("BackCanvas");
    canvas->MakeRect();
    auto* c = canvas->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(back);
    GameObject* base = GameObject::Create("BcMgr", canvas);
    Picture("bg", base, Backdrop(1280, 720), 1);
    Picture("fgimg", base, Rain(1280, 720), 1);
    GameObject* mask = GameObject::Create("FadeMask", base);
    avg::UIFadeMask::EnsureShape(mask);
    mask->SetSizeDelta({3 * 1280.0f, 3 * 720.0f});
    if (RawImage* img = avg::UIFadeMask::ImageOf(mask)) img->SetColor({0, 0, 0, 0.3f});

    GameObject* root = GameObject::Create("ParticleRoot");
    Camera* effects = CameraAt("EffectCamera", 5, 6, CameraClearFlags::Nothing);
    effects->AddTree(root);
    GameObject* emitter = GameObject::Create("sparks", root);
    emitter->SetLocalPosition({0, 5.2f, 0});
    sparks = emitter->AddComponent<ParticleSystem>();
    sparks->SetSettings(Sparks(kParticles));
    sparks->SetSeed(7);
    sparks->Play();

    front = CameraAt("FrontCamera", 3.6f, 10, CameraClearFlags::Nothing);
    if (withFilter) filter = front->Owner().AddComponent<avg::RenderBlend>();
    rt.RunFrames(150);  // five seconds: the cap is full
  }

  void Run(benchmark::State& state, int mode) {
    const bool gray = mode == avg::RenderBlend::ModeGray;
    if (filter) {
      avg::RenderBlend::SetMode(mode);
      if (!benchsupport::Check(state, filter->OnCamera() == gray, gray ? "the gray pass is not on the front camera"
                                                                       : "the normal mode left its pass on"))
        return;
    } else if (!benchsupport::Check(state, !gray && avg::RenderBlend::Instance() == nullptr,
                                    "a filter is on the stage without one")) {
      return;
    }
    if (!benchsupport::Check(state, front->PostEffectMaterials().size() == (gray ? 1u : 0u),
                             std::to_string(front->PostEffectMaterials().size()) + " passes on the front camera"))
      return;
    system.ComposeFrame();
    const benchsupport::ComposeWatch composed(frame);
    std::size_t fewest = kParticles + 16;
    for (auto _ : state) {
      rt.RunFrames(1);
      fewest = std::min(fewest, sparks->ParticleCount());
      system.ComposeFrame();
      benchmark::DoNotOptimize(frame.ReadPixel(640, 360));
    }
    const auto frames = static_cast<std::uint64_t>(state.iterations());
    if (!benchsupport::Check(state, composed.Composed() == frames,
                             std::to_string(composed.Composed()) + " frames composed in " + std::to_string(frames) +
                                 " timed frames, not one each"))
      return;
    if (!benchsupport::Check(state, fewest >= kParticles,
                             std::to_string(fewest) + " particles alive in a timed frame, under " +
                                 std::to_string(kParticles)))
      return;
    // A spot of the backdrop away from the sparks: gray has equal channels.
    const Color c = frame.ReadPixel(1200, 40);
    const bool equal = std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.02f;
    benchsupport::Check(state, equal == gray, gray ? "the frame did not turn gray" : "the normal frame is gray");
    state.counters["fewest_particles"] = static_cast<double>(fewest);
  }
};

void BM_EffectsFrameNoFilter(benchmark::State& state) {
  EffectStage s(false);
  s.Run(state, avg::RenderBlend::ModeNormal);
}
BENCHMARK(BM_EffectsFrameNoFilter)->Unit(benchmark::kMillisecond);

void BM_EffectsFrameNormal(benchmark::State& state) {
  EffectStage s(true);
  s.Run(state, avg::RenderBlend::ModeNormal);
}
BENCHMARK(BM_EffectsFrameNormal)->Unit(benchmark::kMillisecond);

void BM_EffectsFrameGray(benchmark::State& state) {
  EffectStage s(true);
  s.Run(state, avg::RenderBlend::ModeGray);
}
BENCHMARK(BM_EffectsFrameGray)->Unit(benchmark::kMillisecond);

}  // namespace
AVG_BENCH_MAIN();
