/*
 * Keeps the list of live cameras and maps between world units and pixels. Constructors and the
 * destructor maintain the list, and OnEnable stamps each camera with a rising number. AllCameras
 * filters the list and sorts it by depth, then by that number. The point conversions all go
 * through WorldToTarget.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// Every live camera, enabled or not (a disabled camera keeps its trees to
// itself). Kept by the cameras themselves, so it never holds one that is gone;
// the run's cameras leave it with their scenes.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
unsigned long long nextOrder = 0;

// The enable order is the run's: the next run numbers its cameras from the start.
[[maybe_unused]] const bool kOrderEndsWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) { nextOrder = 0; });

}  // namespace

// The enable order is not copied: the copy gets its own in OnEnable. Its trees still point at the
// original's objects until OnCloned maps them.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographicSize_(other.orthographicSize_),
      depth_(other.depth_),
      clearFlags_(other.clearFlags_),
      background_(other.background_),
      target_(other.target_),
      trees_(other.trees_),
      effects_(other.effects_) {
  Cameras().push_back(this);
}

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::OnEnable() { enableOrder_ = ++nextOrder; }

// This is the live list itself, so making or destroying a camera while walking it invalidates the
// walk.
const std::vector<Camera*>& Camera::Every() { return Cameras(); }

void Camera::OnCloned(const CloneMap& map) {
  for (auto& t : trees_) t = map.Map(t);
}

void Camera::AddTree(GameObject* root) {
  if (!root) return;
  for (auto& t : trees_)
    if (t.Get() == root) return;
  trees_.emplace_back(root);
}

void Camera::RemoveTree(GameObject* root) {
  trees_.erase(std::remove_if(trees_.begin(), trees_.end(), [root](const Ref<GameObject>& t) { return t.Get() == root; }),
               trees_.end());
}

void Camera::AddPostEffect(std::shared_ptr<Material> material) {
  if (material) effects_.push_back(std::move(material));
}

void Camera::RemovePostEffect(const Material* material) {
  // The same material may have been added more than once; every occurrence goes.
  effects_.erase(std::remove_if(effects_.begin(), effects_.end(),
                                [material](const std::shared_ptr<Material>& m) { return m.get() == material; }),
                 effects_.end());
}

int Camera::PixelWidth() const { return target_ ? target_->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return target_ ? target_->Height() : Screen::Height(); }

Mat2D Camera::WorldToTarget(int width, int height) const {
  // Pixels per world unit: a height of 1080 and a size of 5 give 108. With a width of 1920, a
  // point one unit right of and above the camera lands at (1068, 432). The size setter ignores
  // values that are not positive, so this does not divide by zero.
  const float k = static_cast<float>(height) / (2.0f * orthographicSize_);
  Vec3 c = OwnerPtr() ? Owner().Position() : Vec3{};
  return {k, 0, 0, -k, width * 0.5f - c.x * k, height * 0.5f + c.y * k};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const int h = PixelHeight();
  Vec2 p = WorldToTarget(PixelWidth(), h).Apply(world.xy());
  return {p.x, static_cast<float>(h) - p.y};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float z) const {
  const int h = PixelHeight();
  // Flips y back to top-left origin first, undoing WorldToScreenPoint's steps in reverse order.
  Vec2 p = WorldToTarget(PixelWidth(), h).Inverse().Apply({screen.x, static_cast<float>(h) - screen.y});
  return {p.x, p.y, z};
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : Cameras())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  // Depths 1, 0, 1 with enable orders 3, 5, 2 come out as orders 5, 2, 3. Enabling a camera again
  // moves it behind its equals.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
    return a->enableOrder_ < b->enableOrder_;
  });
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  AllCameras(out);
  return out;
}

}  // namespace engine
