#pragma once
// A canvas: the root of a tree of canvas objects drawn together.
//
// Coordinates. Canvas objects live in world space like every object; a
// screen-overlay root canvas sits at the world origin with scale 1 and a rect
// of the design size (1280 x 720 by default), pivot at its centre, so canvas
// units are design pixels with the origin at the screen's centre and y up.
// Screen positions are device pixels with the origin at the bottom-left. The
// overlay mapping scales the design size uniformly to fit the screen and
// centres it (letterbox or pillarbox bars where the aspect differs):
//   world = (screen - screenSize / 2) / ScaleFactor()
// Camera canvases are mapped by the camera side through SetScreenRayProvider;
// until one is installed they are mapped like overlay canvases.
//
// Order. Overlay canvases are in front of camera canvases; then the higher
// sorting order is in front; then the later in the hierarchy. Within a canvas
// later siblings (and children after their parent) are in front. A nested
// canvas with overrideSorting takes its own sorting order.
//
// The 2D layer ignores z scale (a template may write scale (s, s, 0)); use
// CanvasMatrix() rather than WorldMatrix() wherever a canvas object's world
// placement is turned into drawing or hit-testing.
//
// The list of enabled canvases and the screen ray provider end with the run:
// each runtime's end (Runtime::AtEndOfEveryRun, registered in Canvas.cpp)
// empties the one and removes the other, so the next run starts with no
// canvas listed and maps camera canvases like overlays until its own camera
// side installs a provider.
#include <functional>
#include <vector>

#include "engine/canvas/CanvasComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A line through world space; hit-testing intersects it with each rect's plane.
struct ScreenRay {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
};

class Canvas : public CanvasComponent {
 public:
  Canvas() : CanvasComponent(kCanvas) {}
  Canvas(const Canvas& other);

  RenderMode GetRenderMode() const { return mode_; }
  void SetRenderMode(RenderMode m);
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Nested canvases only: use this canvas's sorting order instead of the parent's.
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // The camera that draws a camera canvas (a renderer camera component).
  Component* WorldCamera() const { return camera_.Get(); }
  void SetWorldCamera(Component* camera) { camera_ = camera; }

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The sorting order this canvas draws with (its own or its parent's).
  int EffectiveSortingOrder() const;

  // Design pixels to device pixels for overlay canvases.
  static float ScaleFactor();
  static Vec2 ScreenToOverlay(Vec2 screen);
  static Vec2 OverlayToScreen(Vec2 world);

  // The line under a screen point for objects of this canvas's tree; false
  // when the point is not on this canvas (outside its camera's view).
  bool RayAt(Vec2 screen, ScreenRay& out) const;
  using RayProvider = std::function<bool(const Canvas& canvas, Vec2 screen, ScreenRay& out)>;
  // Installed by the camera side for camera and world-space canvases;
  // returning false means "not under this camera". Null restores the default.
  static void SetScreenRayProvider(RayProvider provider);

  // Enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& Active();

  // Gives a root screen-space canvas (overlay or camera) its rect: the design
  // size, centred at the origin. World-space canvases keep their own rect.
  void FitToDesignSize();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Ref<Component> camera_;
  bool listed_ = false;
};

// Local-to-world matrix of a canvas object with z scale taken as 1.
Affine CanvasMatrix(const GameObject& object);
Affine CanvasLocalMatrix(const GameObject& object);

// Where the ray under `screen` crosses `object`'s rect plane, in the
// object's local coordinates. False when the rect is edge-on or collapsed.
bool ScreenToLocalPoint(const GameObject& object, Vec2 screen, Vec2& local);
// The same with a given world matrix and ray (used by the raycast).
bool RayToLocalPoint(const Affine& world, const ScreenRay& ray, Vec2& local);

}  // namespace engine
