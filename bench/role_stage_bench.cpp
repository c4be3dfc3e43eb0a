// One frame of the story stage with people on it, stepped and composed
// off-screen at 1280 x 720: an opaque background, four characters (each a
// 440 x 900 body with clear surroundings, an eye and a mouth strip cut from a
// face sheet, laid out by the character object) blinking on their own
// random rests, a cut-in picture, and the talk window (a half-clear panel,
// a name plate and two lines of text). Each iteration is one whole frame:
// the runtime's step (the strip animators move their texture windows) and
// the composition of the frame.
//
// Figures to read side by side from one run: the full frame against the
// same frame without characters, and the animators' step alone against the
// frame. The frame budget is a tenth of the 33 ms frame: 3.3 ms. A run fails
// when a timed frame was not composed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Screen.h"
#include "engine/platform/Random.h"
#include "engine/render/Painter.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/RoleAnim.h"

using namespace engine;

namespace {

std::uint8_t* Px(PixelBuffer& px, int w, int x, int y) {
  return &px[(static_cast<std::size_t>(y) * w + x) * 4];
}

std::shared_ptr<Texture> Backdrop(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "backdrop");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = Px(px, w, x, y);
      p[0] = static_cast<std::uint8_t>(30 + 60 * x / w + ((x * 7 + y * 3) & 15));
      p[1] = static_cast<std::uint8_t>(30 + 80 * y / h);
      p[2] = static_cast<std::uint8_t>(70 + 110 * (x + y) / (w + h));
      p[3] = 255;
    }
  return t;
}

// A standing figure: an opaque rounded body with a soft edge, clear around it.
std::shared_ptr<Texture> Body(int w, int h, int shade) {
  auto t = std::make_shared<Texture>(w, h, "body");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = Px(px, w, x, y);
      const float head = std::hypot((x - w * 0.5f) / (w * 0.22f), (y - h * 0.16f) / (h * 0.12f));
      const float torso = std::fabs(x - w * 0.5f) / (w * (0.2f + 0.25f * y / h));
      const float d = y < h * 0.26f ? head : (y < h * 0.28f ? 2 : torso);
      const float a = d < 0.95f ? 1 : (d < 1.05f ? (1.05f - d) * 10 : 0);
      p[0] = static_cast<std::uint8_t>(120 + shade);
      p[1] = static_cast<std::uint8_t>(90 + y * 60 / h);
      p[2] = static_cast<std::uint8_t>(80 + shade / 2);
      p[3] = static_cast<std::uint8_t>(a * 255);
    }
  return t;
}

// A face sheet: a row of three eye frames at the top, three mouth frames below.
std::shared_ptr<Texture> Face(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "face");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = Px(px, w, x, y);
      const int cellX = x % (w / 3), row = y / (h / 2);
      const bool ink = cellX > 10 && cellX < w / 3 - 10 && (y % (h / 2)) > 8 && (y % (h / 2)) < h / 2 - 8;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(row ? 160 : 30);
      p[3] = ink ? 255 : 0;
    }
  return t;
}

struct Stage {
  Runtime rt;
  Painter frame{1280, 720};
  RenderSystem system{frame};
  GameObject* base = nullptr;
  std::unique_ptr<avg::BackLayerManager> layers;
  std::vector<avg::RawImageAnim*> animators;

  Stage() {
    Screen::SetDesignSize({1280, 720});
    Screen::SetSize(1280, 720);
    system.Install(rt);
    Random::SetDefaultSeed(7);
    GameObject* canvas = GameObject::Create("BackCanvas");
    canvas->MakeRect();
    canvas->AddComponent<Canvas>();
    base = GameObject::Create("BcMgr", canvas);
    GameObject* bgMgr = GameObject::Create("bgMgr", base);
    layers = std::make_unique<avg::BackLayerManager>(base);
    GameObject* bg = GameObject::Create("1", bgMgr);
    bg->MakeRect();
    Picture("bg", bg, Backdrop(1280, 720), {1280, 720}, {0, 0});
  }
  static GameObject* Picture(const std::string& name, GameObject* parent, std::shared_ptr<Texture> tex, Vec2 size,
                             Vec2 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->MakeRect();
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(at);
    auto* img = o->AddComponent<RawImage>();
    img->SetTexture(std::move(tex));
    img->SetRaycastTarget(false);
    return o;
  }
  // A character laid out as the show command does it.
  void Character(int i, float x) {
    GameObject* obj = GameObject::Create(Format("role{0}", i), layers->GetLayer(3));
    avg::RoleAnim* anim = avg::RoleAnim::Of(obj);
    anim->SetRoleName(Format("r{0}", i));
    obj->SetAnchorMin({0, 0});
    obj->SetAnchorMax({0, 0});
    auto face = Face(300, 120);
    anim->InitBodyParentState(440, 900);
    anim->InitEyeHoleState(0, 280, 100, 60, 2);
    anim->InitMouthHoleState(0, 200, 100, 60, 2);
    anim->InitEyeState(face, "startX:0 startY:0 fw:100 fh:60 x:0 y:280 frames:3 back:True edge:2 marginx:0 frame:-1 "
                             "min:1 max:5");
    anim->InitMouthState(face, "startX:0 startY:60 fw:100 fh:60 x:0 y:200 frames:3 back:True edge:2 marginx:0 "
                               "mouth:true ");
    anim->InitBodyState(Body(440, 900, 20 * i), "");
    anim->ChangeRolePos(x, -100, 0);
    anim->ChangeRoleScale(0.8f, 0.8f, 0);
    anim->ChangeRoleColor(Color::White(), 1);
    for (avg::RawImageAnim* a : {anim->BodyAnim(), anim->EyeAnim(), anim->MouthAnim()}) animators.push_back(a);
  }
  void CutIn() {
    GameObject* cut = GameObject::Create("c_hand", layers->GetLayer(-2));
    cut->MakeRect();
    Picture("Role", cut, Body(600, 300, 60), {600, 300}, {200, 120});
  }
  void TalkWindow() {
    GameObject* front = GameObject::Create("FrontCanvas");
    front->MakeRect();
    front->AddComponent<Canvas>()->SetSortingOrder(10);
    auto panel = std::make_shared<Texture>(1200, 200, "panel");
    panel->Fill({0.05f, 0.05f, 0.12f, 0.75f});
    Picture("Panel", front, panel, {1200, 200}, {0, -250});
    auto plate = std::make_shared<Texture>(240, 48, "plate");
    plate->Fill({0.3f, 0.2f, 0.1f, 1});
    Picture("NamePlate", front, plate, {240, 48}, {-460, -140});
    const char* lines[] = {"The ferry waits at the jetty while the rain", "goes on over the marsh; Zub counts the lamps."};
    for (int i = 0; i < 2; ++i) {
      GameObject* o = GameObject::Create(Format("Line{0}", i), front);
      o->MakeRect();
      o->SetSizeDelta({1100, 40});
      o->SetAnchoredPosition({0, -220.0f - 44.0f * i});
      Text* t = o->AddComponent<Text>();
      t->SetFontSize(28);
      t->SetText(lines[i]);
    }
  }
  // One whole frame per iteration: the step, then the frame recorded and
  // composed even where it equals the last one (a still frame would
  // otherwise cost nothing, which says nothing of a frame that moves).
  void Run(benchmark::State& state) {
    system.SetRecordOnDemand(true);
    rt.Step(1.0 / 30);
    system.ComposeFrame();  // the first frame prepares the pictures
    const long before = benchsupport::g_allocations.load();
    const benchsupport::ComposeWatch composed(frame);
    long frames = 0;
    for (auto _ : state) {
      ++frames;
      rt.Step(1.0 / 30);
      system.ComposeFrame();
      benchmark::DoNotOptimize(frame.ReadPixel(640, 360));
    }
    composed.Expect(state, static_cast<std::uint64_t>(frames));
    state.counters["animators"] = static_cast<double>(animators.size());
    state.counters["allocs/frame"] =
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(std::max(frames, 1L));
    // AVG_BENCH_FRAME=<file.png> keeps the last frame, to look at.
    if (const char* path = std::getenv("AVG_BENCH_FRAME")) frame.SavePng(path);
  }
};

void BM_StageWithoutCharacters(benchmark::State& state) {
  Stage s;
  s.TalkWindow();
  s.Run(state);
}
BENCHMARK(BM_StageWithoutCharacters)->Unit(benchmark::kMillisecond);

void BM_StageFourCharactersBlinking(benchmark::State& state) {
  Stage s;
  for (int i = 0; i < 4; ++i) s.Character(i, -480.0f + 320.0f * i);
  s.TalkWindow();
  s.Run(state);
}
BENCHMARK(BM_StageFourCharactersBlinking)->Unit(benchmark::kMillisecond);

void BM_StageFull(benchmark::State& state) {
  Stage s;
  for (int i = 0; i < 4; ++i) s.Character(i, -480.0f + 320.0f * i);
  s.CutIn();
  s.TalkWindow();
  s.Run(state);
}
BENCHMARK(BM_StageFull)->Unit(benchmark::kMillisecond);

// The twelve animators of four characters stepped alone (one frame each),
// every mouth speaking: what blinking and lip-sync cost the frame.
void BM_CharacterAnimatorsStep(benchmark::State& state) {
  Stage s;
  for (int i = 0; i < 4; ++i) s.Character(i, -480.0f + 320.0f * i);
  int frame = 0;
  const long before = benchsupport::g_allocations.load();
  for (auto _ : state) {
    for (avg::RawImageAnim* a : s.animators) {
      if (a->MouthMode() && frame % 6 == 0) a->activeMouth(0.05f, 12);
      a->Step(1.0f / 30);
    }
    ++frame;
    benchmark::ClobberMemory();
  }
  state.counters["animators"] = static_cast<double>(s.animators.size());
  state.counters["allocs/step"] =
      static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(std::max(frame, 1));
}
BENCHMARK(BM_CharacterAnimatorsStep)->Unit(benchmark::kNanosecond);

}  // namespace
AVG_BENCH_MAIN();
