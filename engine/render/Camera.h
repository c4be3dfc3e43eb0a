#pragma once
// An orthographic camera: it looks down -z at its object's world position
// and shows 2 * orthographic size world units of height on its target (the
// screen frame, or a render texture). Enabled cameras draw in depth order
// (lower first; equal depths in the order they were enabled), each over what
// the cameras before it left on the same target unless it clears first.
//
// What a camera draws: the trees assigned to it with AddTree. A camera with
// no trees assigned draws every scene root that is no screen-overlay canvas.
// A subtree assigned to one camera is left out of every other camera's trees.
// After drawing, its post-effect materials run, in order, over its target.
//
// The list of cameras is not run state: it holds every camera alive, kept by
// the cameras' own constructors and destructors. The run's cameras leave it
// as its scenes end; a camera on a prototype outside every scene stays
// listed while it lives, and never draws (it is not active). The enable
// order that breaks depth ties starts again with each run
// (Runtime::AtEndOfEveryRun, registered in Camera.cpp).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mat2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
 public:
  Camera();
  Camera(const Camera& other);
  ~Camera() override;

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : orthographicSize_; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  // Null: the screen.
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  // ---- what it draws
  void AddTree(GameObject* root);
  void RemoveTree(GameObject* root);
  void ClearTrees() { trees_.clear(); }
  const std::vector<Ref<GameObject>>& Trees() const { return trees_; }

  // ---- post effects, run in the order added
  void AddPostEffect(std::shared_ptr<Material> material);
  void RemovePostEffect(const Material* material);
  void ClearPostEffects() { effects_.clear(); }
  const std::vector<std::shared_ptr<Material>>& PostEffectMaterials() const { return effects_; }

  // ---- mapping
  // Pixel size of the target (the render texture, or the screen).
  int PixelWidth() const;
  int PixelHeight() const;
  // World xy to target pixels (origin top-left, y down) for a target of this size.
  Mat2D WorldToTarget(int width, int height) const;
  // World point to screen pixels (origin bottom-left, y up) and back (z of the camera's plane kept).
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen, float z = 0) const;

  // Enabled cameras on active objects, sorted by depth (stable).
  static std::vector<Camera*> AllCameras();
  static void AllCameras(std::vector<Camera*>& out);
  // Every camera alive, enabled or not.
  static const std::vector<Camera*>& Every();

  void OnEnable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  float orthographicSize_ = 5;
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_ = Color::Black();
  std::shared_ptr<RenderTexture> target_;
  std::vector<Ref<GameObject>> trees_;
  std::vector<std::shared_ptr<Material>> effects_;
  unsigned long long enableOrder_ = 0;
};

}  // namespace engine
