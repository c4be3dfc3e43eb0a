// The stage cameras on the frame's road: one frame of the full stage (a
// background, the foreground rain, a character-sized figure on a layer)
// with the main camera zoomed and panning, a background camera moving and
// growing the picture and a character camera moving and scaling the figure,
// all three stepped by the camera manager's draw event and then composed
// off-screen at 1280 x 720; and the camera stepping alone, with the
// allocations it makes per frame (none expected). The frame budget is a
// tenth of the 33 ms frame: 3.3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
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

using namespace engine;

namespace {

std::shared_ptr<Texture> Painted(int w, int h, int shade, std::uint8_t alpha) {
  auto t = std::make_shared<Texture>(w, h, "painted");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(20 + shade + 60 * x / w + ((x * 7 + y * 3) & 15));
      p[1] = static_cast<std::uint8_t>(20 + 90 * y / h + ((x ^ y) & 7));
      p[2] = static_cast<std::uint8_t>(60 + 120 * (x + y) / (w + h));
      p[3] = alpha;
    }
  return t;
}

// A camera tween aimed at one object: the kinds differ only in what their
// refresh writes, which is what this one does for each.
enum class Kind { Main, Background, Character };
class AimedTween : public avg::CameraTween {
 public:
  AimedTween(GameObject* aim, Kind kind) : m_aim(aim), m_kind(kind) {}
  void Refresh() override {
    const avg::CameraMove& m = camArgs;
    switch (m_kind) {
      case Kind::Main:
        m_aim->SetLocalPosition({m.GetPointX(), m.GetPointY(), 0});
        m_aim->SetLocalScale({m.GetZoomX(), m.GetZoomY(), 1});
        break;
      case Kind::Background:
        m_aim->SetLocalPosition({m.GetTotalX(), m.GetTotalY(), 0});
        m_aim->SetSizeDelta({1280 * m.GetZoomX(), 720 * m.GetZoomY()});
        break;
      case Kind::Character:
        m_aim->SetLocalPosition({m.GetPointX(), m.GetPointY(), 0});
        m_aim->SetLocalScale({m.GetZoomX(), m.GetZoomY(), 1});
        break;
    }
  }

 private:
  GameObject* m_aim;
  Kind m_kind;
};

// A bank's long run (a million frames: it never ends while measured).
std::unique_ptr<AimedTween> Tween(GameObject* aim, Kind kind, float pointx, float zoom) {
  avg::CameraParamter bank;
  bank.PointX.Num = pointx;
  bank.PointY.Num = -20;
  bank.ZoomX.Num = bank.ZoomY.Num = zoom;
  bank.SetPattern(3, 0, 3, 0);
  for (auto f : {&avg::CameraFlag::OnPointX, &avg::CameraFlag::OnPointY, &avg::CameraFlag::OnZoomX,
                 &avg::CameraFlag::OnZoomY})
    (bank._cameraFlag.*f)();
  bank.SetCount(1000000);
  auto tween = std::make_unique<AimedTween>(aim, kind);
  avg::SetupCameraMove(bank, tween->CamArgs());
  tween->Do();
  return tween;
}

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

}  // namespace
BENCHMARK_MAIN();
