#include "engine/draw/RenderSystem.h"

#include "engine/draw/ImmediateGui.h"

#include "engine/draw/RenderRegistration.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/draw/TtfTextMetrics.h"
#include "engine/input/Screen.h"
#include "engine/render/PostEffect.h"

namespace engine {

namespace {

// Design units to pixels of a target, uniformly scaled to fit and centred (y up -> y down).
Mat2D FitView(int width, int height) {
  Vec2 design = Screen::DesignSize();
  float s = std::min(width / design.x, height / design.y);
  return {s, 0, 0, -s, width * 0.5f, height * 0.5f};
}

// A post-effect pass and its settings, so an unchanged frame reads as unchanged.
std::uint64_t PassKey(const Material& m) {
  std::uint64_t h = std::hash<std::string>{}(m.Shader()) | 1;
  auto mix = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  auto bits = [](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return static_cast<std::uint64_t>(u);
  };
  for (auto& [k, v] : m.Floats()) {
    mix(std::hash<std::string>{}(k));
    mix(bits(v));
  }
  for (const auto* map : {&m.Colors(), &m.Vectors()})
    for (auto& [k, c] : *map) {
      mix(std::hash<std::string>{}(k));
      for (float f : {c.r, c.g, c.b, c.a}) mix(bits(f));
    }
  return h ? h : 1;
}

Camera* CameraOf(const Canvas& root) {
  auto* cam = dynamic_cast<Camera*>(root.WorldCamera());
  return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

// Where a screen point falls on a camera canvas: the canvas draws fitted to
// its camera's target relative to its root, so undo that.
bool CameraCanvasRay(const Canvas& canvas, Vec2 screen, ScreenRay& out) {
  Canvas& root = *const_cast<Canvas&>(canvas).RootCanvas();
  Affine rootWorld = root.OwnerPtr() ? CanvasMatrix(root.Owner()) : Affine{};
  if (root.GetRenderMode() == RenderMode::ScreenSpaceCamera) {
    Camera* cam = CameraOf(root);
    if (cam && cam->TargetTexture()) return false;  // drawn into a texture, not on the screen
    Vec2 p = Canvas::ScreenToOverlay(screen);
    out.origin = cam ? rootWorld.Apply(Vec3{p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
    out.direction = cam ? rootWorld.ApplyVector({0, 0, 1}) : Vec3{0, 0, 1};
    return true;
  }
  // World space: through the camera that draws it (the first screen camera).
  std::vector<Camera*> cams = Camera::AllCameras();
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    Camera* cam = *it;
    if (cam->TargetTexture()) continue;
    bool mine = cam->Trees().empty();
    for (auto& t : cam->Trees())
      if (t && root.OwnerPtr() && (t.Get() == root.OwnerPtr() || root.Owner().IsChildOf(t.Get()))) mine = true;
    if (!mine) continue;
    out.origin = cam->ScreenToWorldPoint(screen, cam->Owner().Position().z);
    out.direction = {0, 0, 1};
    return true;
  }
  return false;
}

}  // namespace

RenderSystem::RenderSystem(Painter& frame, TextRenderer& text) : frame_(frame), text_(text), canvas_(frame, text) {}

RenderSystem::~RenderSystem() {
  if (onDemand_) frame_.SetRecorder(nullptr);
  // Once the run is over its end has removed the metrics and the ray mapping
  // already; a system kept past its run must not take a later run's.
  if (hooked_.expired()) return;
  runtime_->RemoveFrameHook(hook_);
  SetTextMetrics(nullptr);
  Canvas::SetScreenRayProvider(nullptr);
}

void RenderSystem::Install(Runtime& runtime) {
  RegisterRenderComponents();
  if (!hooked_.expired()) runtime_->RemoveFrameHook(hook_);
  // The token lives in the hook, so it goes with the hook's runtime, and a
  // later runtime (perhaps at the same address) is never mistaken for it.
  auto token = std::make_shared<char>(0);
  hooked_ = token;
  runtime_ = &runtime;
  hook_ = runtime.AddFrameHook(FramePhase::Render, [this, token] {
    if (onDemand_) frame_.MarkStale();
    else RecordFrame();
  });
  SetTextMetrics(std::make_shared<TtfTextMetrics>(text_));
  Canvas::SetScreenRayProvider(CameraCanvasRay);
}

void RenderSystem::HierarchyKey(const GameObject& o, std::vector<int>& key) const {
  key.clear();
  for (const GameObject* p = &o; p; p = p->Parent()) key.push_back(p->SiblingIndex());
  int sceneIndex = 0;
  if (Runtime* rt = Runtime::Current()) {
    std::vector<Scene*> scenes = rt->LoadedScenes();
    Scene* mine = o.GetScene();
    for (std::size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i] == mine) sceneIndex = static_cast<int>(i);
  }
  key.push_back(sceneIndex);
  std::reverse(key.begin(), key.end());
}

void RenderSystem::SortLayers(std::vector<Layer>& layers) {
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    if (a.sorting != b.sorting) return a.sorting < b.sorting;
    return a.order < b.order;
  });
}

void RenderSystem::Collect() {
  Camera::AllCameras(cameras_);
  skip_.clear();
  overlay_.clear();
  cameraLayers_.clear();
  for (Canvas* c : Canvas::Active()) {
    if (!c->IsActiveAndEnabled()) continue;
    const bool root = c->IsRootCanvas();
    if (!root && !c->OverrideSorting()) continue;  // part of its parent canvas
    Canvas* top = c->RootCanvas();
    const RenderMode mode = top->GetRenderMode();
    if (mode == RenderMode::WorldSpace) continue;  // an ordinary part of the scene
    Layer layer{&c->Owner(), c->EffectiveSortingOrder(), {}};
    HierarchyKey(c->Owner(), layer.order);
    Camera* cam = mode == RenderMode::ScreenSpaceCamera ? CameraOf(*top) : nullptr;
    if (cam) cameraLayers_.push_back({cam, std::move(layer)});
    else overlay_.push_back(std::move(layer));
    skip_.insert(&c->Owner());
  }
  for (Camera* cam : Camera::Every())
    for (auto& t : cam->Trees())
      if (t) skip_.insert(t.Get());
  SortLayers(overlay_);
}

void RenderSystem::DrawCamera(Camera& camera) {
  frame_.SetTarget(camera.TargetTexture().get());
  if (camera.ClearFlags() == CameraClearFlags::SolidColor) frame_.Clear(camera.BackgroundColor());
  const int w = frame_.TargetWidth(), h = frame_.TargetHeight();
  const Mat2D view = camera.WorldToTarget(w, h);
  bool own = !camera.Trees().empty();
  for (auto& t : camera.Trees())
    if (t) canvas_.DrawTree(*t, view);
  scratch_.clear();
  for (auto& [cam, layer] : cameraLayers_)
    if (cam == &camera) scratch_.push_back(layer);
  if (!scratch_.empty()) {
    own = true;
    SortLayers(scratch_);
    const Mat2D fit = FitView(w, h);
    for (const Layer& l : scratch_) {
      auto* c = l.root->GetComponent<Canvas>();
      Canvas* top = c ? c->RootCanvas() : nullptr;
      Affine base = top && top->OwnerPtr() ? CanvasMatrix(top->Owner()).Inverse() : Affine{};
      canvas_.DrawTree(*l.root, fit, base);
    }
  }
  if (!own) {
    if (Runtime* rt = Runtime::Current()) {
      for (Scene* scene : rt->LoadedScenes()) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
          const GameObject* root = scene->Root(i);
          if (root && !skip_.count(root)) canvas_.DrawTree(*root, view);
        }
      }
    }
  }
  for (const auto& material : camera.PostEffectMaterials()) {
    if (!material) continue;
    // The pass runs when the frame is composed, with the settings of now.
    // A registered per-pixel pass is looked up now and may run band by band
    // with the frame; any other goes through Apply (which reports a missing
    // pass) over the whole frame.
    if (const PostEffects::Pass* pass = PostEffects::Find(material->Shader());
        pass && PostEffects::IsPerPixel(material->Shader())) {
      frame_.QueuePass([pass, m = *material](std::uint8_t* px, int pw, int ph) { (*pass)(px, pw, ph, m); },
                       PassKey(*material), true);
    } else {
      frame_.QueuePass([m = *material](std::uint8_t* px, int pw, int ph) { PostEffects::Apply(m, px, pw, ph); },
                       PassKey(*material));
    }
  }
}

void RenderSystem::SetRecordOnDemand(bool onDemand) {
  onDemand_ = onDemand;
  if (onDemand_) frame_.SetRecorder([this] { RecordFrame(); });
  else frame_.SetRecorder(nullptr);
}

void RenderSystem::ComposeFrame() {
  RecordFrame();
  frame_.Compose(true);
}

void RenderSystem::RecordFrame() {
  frame_.BeginFrame();
  frame_.Clear(background_);
  Collect();
  canvas_.SetSkip(&skip_);
  for (Camera* cam : cameras_) DrawCamera(*cam);
  frame_.SetTarget(nullptr);
  const Mat2D overlay = FitView(frame_.Width(), frame_.Height());
  for (const Layer& l : overlay_) canvas_.DrawTree(*l.root, overlay);
  Gui::Draw(frame_, text_);
  canvas_.SetSkip(nullptr);
  canvas_.EndFrame();
  text_.EndFrame();
}

}  // namespace engine
