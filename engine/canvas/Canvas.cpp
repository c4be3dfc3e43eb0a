/*
 * Tracks the enabled canvases, fits root screen canvases to the design size and turns screen
 * points into points on a canvas object. ScreenToLocalPoint gets a ray from the object's root
 * canvas, either from the installed provider or from the overlay mapping, and RayToLocalPoint
 * crosses it with the object's local z = 0 plane under CanvasMatrix. The list and the provider are
 * shared by every canvas.
 */
#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
std::vector<Canvas*> g_active;
Canvas::RayProvider g_rayProvider;

// Canvases leave the list as the run's scenes end; whatever is still listed
// then (a canvas that missed its OnDisable) must not reach the next run, and
// neither may the run's camera mapping.
[[maybe_unused]] const bool kEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) {
  g_active.clear();
  g_rayProvider = nullptr;
});
}  // namespace

// Leaves listed_ at false, because the copy is not in g_active. Copying a true flag would make
// OnEnable skip the push, and the copy would never be listed.
Canvas::Canvas(const Canvas& other)
    : CanvasComponent(other),
      mode_(other.mode_),
      sortingOrder_(other.sortingOrder_),
      overrideSorting_(other.overrideSorting_),
      camera_(other.camera_) {}

void Canvas::SetRenderMode(RenderMode m) {
  mode_ = m;
  if (IsActiveAndEnabled()) FitToDesignSize();
}

bool Canvas::IsRootCanvas() const {
  if (!OwnerPtr()) return true;
  for (GameObject* p = Owner().Parent(); p; p = p->Parent()) {
    Canvas* c = p->GetComponent<Canvas>();
    // A disabled canvas is passed over, so a canvas whose ancestor canvases are all disabled
    // counts as a root.
    if (c && c->Enabled()) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  if (!OwnerPtr()) return root;
  for (GameObject* p = Owner().Parent(); p; p = p->Parent()) {
    Canvas* c = p->GetComponent<Canvas>();
    if (c && c->Enabled()) root = c;
  }
  return root;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting_ || !OwnerPtr()) return sortingOrder_;
  for (GameObject* p = Owner().Parent(); p; p = p->Parent()) {
    Canvas* c = p->GetComponent<Canvas>();
    // Recursion lets the nearest enabled canvas apply its own override: under a root of order 5, a
    // child overriding with 10 also gives its plain nested canvases 10.
    if (c && c->Enabled()) return c->EffectiveSortingOrder();
  }
  return sortingOrder_;
}

float Canvas::ScaleFactor() {
  Vec2 design = Screen::DesignSize();
  float sx = static_cast<float>(Screen::Width()) / design.x;
  float sy = static_cast<float>(Screen::Height()) / design.y;
  // The smaller ratio makes the whole design fit: 1920 x 1200 over 1280 x 720 gives 1.5 and 1.67,
  // so 1.5 is used and bars fill the height.
  return std::min(sx, sy);
}

Vec2 Canvas::ScreenToOverlay(Vec2 screen) {
  float s = ScaleFactor();
  Vec2 half{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
  return (screen - half) * (1.0f / s);
}

Vec2 Canvas::OverlayToScreen(Vec2 world) {
  Vec2 half{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
  return world * ScaleFactor() + half;
}

bool Canvas::RayAt(Vec2 screen, ScreenRay& out) const {
  if (mode_ != RenderMode::ScreenSpaceOverlay && g_rayProvider) return g_rayProvider(*this, screen, out);
  Vec2 p = ScreenToOverlay(screen);
  out.origin = Vec3{p.x, p.y, 0};
  out.direction = Vec3{0, 0, 1};
  return true;
}

void Canvas::SetScreenRayProvider(RayProvider provider) { g_rayProvider = std::move(provider); }

const std::vector<Canvas*>& Canvas::Active() { return g_active; }

void Canvas::FitToDesignSize() {
  if (!OwnerPtr() || mode_ == RenderMode::WorldSpace || !IsRootCanvas()) return;
  GameObject& o = Owner();
  RectData& r = o.MakeRect();
  r.anchorMin = r.anchorMax = r.pivot = Vec2{0.5f, 0.5f};
  r.sizeDelta = Screen::DesignSize();
  r.anchoredPosition = Vec2{0, 0};
  o.SetLocalScale({1, 1, 1});
}

void Canvas::Awake() { FitToDesignSize(); }

void Canvas::OnEnable() {
  if (!listed_) g_active.push_back(this);
  listed_ = true;
}

void Canvas::OnDisable() {
  if (!listed_) return;
  // Finds nothing if the end of a run has already emptied the list, which does no harm.
  g_active.erase(std::remove(g_active.begin(), g_active.end(), this), g_active.end());
  listed_ = false;
}

void Canvas::OnCloned(const CloneMap& map) { camera_ = map.Map(camera_); }

// ---------------------------------------------------------------- placement

Affine CanvasLocalMatrix(const GameObject& o) {
  Vec3 s = o.LocalScale();
  // A z scale of 0 would make the matrix singular, and RayToLocalPoint would then reject every
  // point.
  return Affine::Compose(o.LocalPosition(), o.LocalRotation(), {s.x, s.y, 1});
}

Affine CanvasMatrix(const GameObject& o) {
  Affine m = CanvasLocalMatrix(o);
  for (const GameObject* p = o.Parent(); p; p = p->Parent()) m = CanvasLocalMatrix(*p) * m;
  return m;
}

bool RayToLocalPoint(const Affine& w, const ScreenRay& ray, Vec2& local) {
  // Most canvas objects lie flat facing the screen, seen straight on: a 2x2 inverse does.
  if (ray.direction.x == 0 && ray.direction.y == 0 && w.m[0][2] == 0 && w.m[1][2] == 0 && w.m[2][0] == 0 &&
      w.m[2][1] == 0) {
    float det2 = w.m[0][0] * w.m[1][1] - w.m[1][0] * w.m[0][1];
    // Written as a negated comparison so that a NaN determinant is rejected too.
    if (!(std::fabs(det2) > 1e-12f) || w.m[2][2] == 0) return false;
    float dx = ray.origin.x - w.t.x, dy = ray.origin.y - w.t.y;
    // m[i] is the image of local axis i. With scale 2, dx = 10 and dy = 6, det2 is 4 and the local
    // point is (5, 3).
    local = Vec2{(w.m[1][1] * dx - w.m[1][0] * dy) / det2, (w.m[0][0] * dy - w.m[0][1] * dx) / det2};
    return std::isfinite(local.x) && std::isfinite(local.y);
  }
  const float a = w.m[0][0], b = w.m[1][0], c = w.m[2][0];
  const float d = w.m[0][1], e = w.m[1][1], f = w.m[2][1];
  const float g = w.m[0][2], h = w.m[1][2], i = w.m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (!(std::fabs(det) > 1e-12f)) return false;
  Affine inv = w.Inverse();
  Vec3 o = inv.Apply(ray.origin);
  Vec3 dir = inv.ApplyVector(ray.direction);
  if (std::fabs(dir.z) < 1e-6f) return false;
  // t may be negative: the ray counts as a whole line, so a plane behind its origin is still hit.
  float t = -o.z / dir.z;
  local = Vec2{o.x + t * dir.x, o.y + t * dir.y};
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool ScreenToLocalPoint(const GameObject& object, Vec2 screen, Vec2& local) {
  ScreenRay ray;
  Canvas* canvas = object.GetComponentInParent<Canvas>();
  if (canvas) {
    if (!canvas->RootCanvas()->RayAt(screen, ray)) return false;
  } else {
    Vec2 p = Canvas::ScreenToOverlay(screen);
    // The direction keeps ScreenRay's default of straight along z.
    ray.origin = Vec3{p.x, p.y, 0};
  }
  return RayToLocalPoint(CanvasMatrix(object), ray, local);
}

}  // namespace engine
