// The stage cameras on the frame's road: one frame of the full stage (a
// background, the foreground rain, a character-sized figure on a layer)
// with the main camera zoomed and panning, a background camera moving and
// growing the picture and a character camera moving and scaling the figure,
// all three stepped by the camera manager's draw event and then composed
// off-screen at 1280 x 720; and the camera stepping alone, with the
// allocations it makes per frame (none expected); and one frame of a
// running screen shake. The frame budget is a
// tenth of the 33 ms frame: 3.3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/StageScenery.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Painter.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraTween.h"
#include "src/stage/camera/ShakeSystem.h"

using namespace engine;

namespace {

using namespace benchscenery;

struct Stage {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  GameObject* canvas = nullptr;
  GameObject* bg = nullptr;
  GameObject* figure = nullptr;
  std::unique_ptr<avg::BackLayerManager> layers;
  avg::CameraManager* cameras = nullptr;
  std::vector<std::unique_ptr<AimedTween>> tweens;

  Stage() {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    canvas = GameObject::Create("BackCanvas");
    canvas->MakeRect();
    canvas->AddComponent<Canvas>();
    GameObject* base = GameObject::Create("BcMgr", canvas);
    GameObject* bgMgr = GameObject::Create("bgMgr", base);
    GameObject* fgMgr = GameObject::Create("fgMgr", base);
    layers = std::make_unique<avg::BackLayerManager>(base);
    GameObject* holder = GameObject::Create("1", bgMgr);
    holder->MakeRect();
    bg = Picture("bg", holder, Painted(1280, 720, 0, 255), {1280, 720});
    Picture("fgimg", fgMgr, Painted(1280, 720, 30, 40), {1280, 720});
    figure = Picture("zub", layers->GetLayer(0), Painted(400, 640, 60, 230), {400, 640});
    cameras = avg::GameFrameEntry::GetModule<avg::CameraManager>();
    avg::GameRegistry::Register(cameras);
  }
  ~Stage() {
    tweens.clear();
    avg::GameRegistry::Unregister(cameras);
    avg::GameFrameEntry::OnDispose();
  }
  static GameObject* Picture(const std::string& name, GameObject* parent, std::shared_ptr<Texture> tex, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->MakeRect();
    o->SetSizeDelta(size);
    auto* img = o->AddComponent<RawImage>();
    img->SetTexture(std::move(tex));
    img->SetRaycastTarget(false);
    return o;
  }
  void Cameras() {
    tweens.push_back(Tween(canvas, Kind::Main, -100, 200));
    tweens.push_back(Tween(bg, Kind::Background, 40, 112));
    tweens.push_back(Tween(figure, Kind::Character, 60, 110));
    // Well into the moves: the stage zoomed and panned.
    for (int i = 0; i < 300000; ++i) cameras->Update(1.0f / 30, 1.0f / 30);
  }
};

void BM_CameraStageFrame(benchmark::State& state) {
  Stage s;
  s.Cameras();
  s.system.ComposeFrame();
  for (auto _ : state) {
    s.cameras->Update(1.0f / 30, 1.0f / 30);
    s.system.ComposeFrame();
    benchmark::DoNotOptimize(s.frame.ReadPixel(640, 360));
  }
}
BENCHMARK(BM_CameraStageFrame)->Unit(benchmark::kMillisecond);

void BM_CameraStep(benchmark::State& state) {
  Stage s;
  s.Cameras();
  const long before = benchsupport::g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    s.cameras->Update(1.0f / 30, 1.0f / 30);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      frames ? static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_CameraStep)->Unit(benchmark::kMicrosecond);

// One frame of a running screen shake: a cosine axis and a random axis,
// both without end, stepped by frames of uneven length (1/60, 1/20, 1/15
// and 1/30 s in turn), with the allocations the steps make (none expected).
void BM_ShakeStep(benchmark::State& state) {
  avg::ShakeSystem shakes;
  auto axis = [](int type, int gear) {
    avg::ShakeParamter p;
    avg::ShakeSystem::SetShakeParam(p, type, static_cast<int>(avg::ENUM_ADV_CAMERA_SHAKE_POWER::Up), gear, 5000, 800);
    return avg::ShakeSystem::ConvertShakeArgs(p);
  };
  shakes.StartShake({{axis(1, 8), axis(2, 4)}}, static_cast<int>(avg::ENUM_ADV_CAMERA_TASK_GROUP::Main), 0, "", [] {});
  constexpr float kFrames[] = {1.0f / 60, 1.0f / 20, 1.0f / 15, 1.0f / 30};
  shakes.Update(kFrames[0]);
  const long before = benchsupport::g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    shakes.Update(kFrames[frames & 3]);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      frames ? static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(frames) : 0;
  if (!shakes.IsStart()) state.SkipWithError("the shake ended while measured");
}
BENCHMARK(BM_ShakeStep)->Unit(benchmark::kNanosecond);

}  // namespace
BENCHMARK_MAIN();
