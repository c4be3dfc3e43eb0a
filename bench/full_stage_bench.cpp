// The whole story stage in one frame, the way the main scene draws it when
// everything runs at once: the back canvas on the back camera with a
// 1280 x 720 background, the foreground rain and a figure on a layer; the
// main camera zoomed and panning the back canvas, a background camera
// moving and growing the picture and a character camera moving and scaling
// the figure, all three stepped by the camera manager's draw event; 500
// falling sparks on the particle root's camera; and the front camera with
// the screen colour filter, normal or gray. Each iteration steps the frame
// (the particles move, age and fade), steps the cameras, records the drawing
// once and composes it once, as a window's frame does. The budget is a
// tenth of the 33 ms frame: 3.3 ms. Also reported: the allocations the
// camera step makes per frame (none expected). A run fails when a timed
// frame was not composed exactly once, when fewer than 500 particles were
// alive in it, or when the gray pass did not run (or ran in normal mode).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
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
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraTween.h"
#include "src/stage/effects/RenderBlend.h"

using namespace engine;

namespace {

using namespace benchscenery;

constexpr std::size_t kParticles = 500;

GameObject* Picture(const std::string& name, GameObject* parent, std::shared_ptr<Texture> tex, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->MakeRect();
  o->SetSizeDelta(size);
  auto* img = o->AddComponent<RawImage>();
  img->SetTexture(std::move(tex));
  img->SetRaycastTarget(false);
  return o;
}

struct FullStage {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  GameObject* canvas = nullptr;
  GameObject* bg = nullptr;
  GameObject* figure = nullptr;
  std::unique_ptr<avg::BackLayerManager> layers;
  avg::CameraManager* cameras = nullptr;
  std::vector<std::unique_ptr<AimedTween>> tweens;
  ParticleSystem* sparks = nullptr;
  avg::RenderBlend* filter = nullptr;
  Camera* front = nullptr;

  FullStage() {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    // The frame step only marks the frame stale: the timed compose below
    // records and composes it, once each.
    system.SetRecordOnDemand(true);
    Camera* back = CameraAt("BackCamera", 3.6f, 0, CameraClearFlags::SolidColor);
    canvas = GameObject::Create("BackCanvas");
    canvas->MakeRect();
    auto* c = canvas->AddComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(back);
    GameObject* base = GameObject::Create("BcMgr", canvas);
    GameObject* bgMgr = GameObject::Create("bgMgr", base);
    GameObject* fgMgr = GameObject::Create("fgMgr", base);
    layers = std::make_unique<avg::BackLayerManager>(base);
    GameObject* holder = GameObject::Create("1", bgMgr);
    holder->MakeRect();
    bg = Picture("bg", holder, Painted(1280, 720, 0, 255), {1280, 720});
    Picture("fgimg", fgMgr, Painted(1280, 720, 30, 40), {1280, 720});
    figure = Picture("zub", layers->GetLayer(0), Painted(400, 640, 60, 230), {400, 640});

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
    filter = front->Owner().AddComponent<avg::RenderBlend>();

    cameras = avg::GameFrameEntry::GetModule<avg::CameraManager>();
    avg::GameRegistry::Register(cameras);
    tweens.push_back(Tween(canvas, Kind::Main, -100, 200));
    tweens.push_back(Tween(bg, Kind::Background, 40, 112));
    tweens.push_back(Tween(figure, Kind::Character, 60, 110));
    // Well into the moves: the stage zoomed and panned.
    for (int i = 0; i < 300000; ++i) cameras->Update(1.0f / 30, 1.0f / 30);
    rt.RunFrames(150);  // five seconds: the sparks are at their cap
  }
  ~FullStage() {
    tweens.clear();
    avg::GameRegistry::Unregister(cameras);
    avg::GameFrameEntry::OnDispose();
  }

  void Run(benchmark::State& state, int mode) {
    const bool gray = mode == avg::RenderBlend::ModeGray;
    avg::RenderBlend::SetMode(mode);
    if (!benchsupport::Check(state, filter->OnCamera() == gray, gray ? "the gray pass is not on the front camera"
                                                                     : "the normal mode left its pass on"))
      return;
    system.ComposeFrame();
    const benchsupport::ComposeWatch composed(frame);
    std::size_t fewest = kParticles + 16;
    long stepAllocations = 0;
    for (auto _ : state) {
      rt.RunFrames(1);
      fewest = std::min(fewest, sparks->ParticleCount());
      const long before = benchsupport::g_allocations.load(std::memory_order_relaxed);
      cameras->Update(1.0f / 30, 1.0f / 30);
      stepAllocations += benchsupport::g_allocations.load(std::memory_order_relaxed) - before;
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
    const Color c = frame.ReadPixel(1200, 40);
    const bool equal = std::abs(c.r - c.g) < 0.02f && std::abs(c.g - c.b) < 0.02f;
    if (!benchsupport::Check(state, equal == gray, gray ? "the frame did not turn gray" : "the normal frame is gray"))
      return;
    state.counters["fewest_particles"] = static_cast<double>(fewest);
    state.counters["camera_step_allocations_per_frame"] =
        frames ? static_cast<double>(stepAllocations) / static_cast<double>(frames) : 0;
  }
};

void BM_FullStageFrameNormal(benchmark::State& state) {
  FullStage s;
  s.Run(state, avg::RenderBlend::ModeNormal);
}
BENCHMARK(BM_FullStageFrameNormal)->Unit(benchmark::kMillisecond);

void BM_FullStageFrameGray(benchmark::State& state) {
  FullStage s;
  s.Run(state, avg::RenderBlend::ModeGray);
}
BENCHMARK(BM_FullStageFrameGray)->Unit(benchmark::kMillisecond);

}  // namespace
AVG_BENCH_MAIN();
