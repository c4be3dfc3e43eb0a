#pragma once
// Draws each frame: the cameras in depth order onto their targets (each
// followed by its post effects), then the screen-overlay canvases on top of
// the frame in sorting order. Installed on a runtime it records the frame's
// drawing in the Render phase (the painter composes it when someone reads
// the frame), makes canvas text layout measure with the real fonts, and maps
// screen points onto camera canvases for the event system.
//
// What each camera draws is described in Camera.h; camera canvases
// (ScreenSpaceCamera with a world camera) count as trees assigned to their
// camera. A ScreenSpaceCamera canvas without a camera draws as an overlay.
// Nested canvases that override sorting draw separately, in their order.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/draw/CanvasRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class Canvas;
class Runtime;

class RenderSystem {
 public:
  explicit RenderSystem(Painter& frame, TextRenderer& text = TextRenderer::Shared());
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Draws in the Render phase of every frame; installs the text metrics and
  // the camera-canvas ray mapping. All three belong to this runtime's run:
  // they go with its end, or with this system if it goes first. A system
  // kept past its run leaves the next runtime alone until installed there.
  void Install(Runtime& runtime);

  // The frame's colour before any camera draws (black).
  void SetBackground(Color c) { background_ = c; }

  // Records this frame's drawing on the painter; the painter composes it
  // when the frame is read (a screenshot, a test, the window's present).
  // The Render phase calls this.
  void RecordFrame();
  // Records the frame and composes it now, even when it equals the last one.
  void ComposeFrame();
  // On demand, the Render phase only marks the frame stale and the painter
  // records it when something reads it (a screenshot, a test): a headless
  // run draws only the frames it saves. The frame is then recorded as the
  // stage stands when it is read, which is the end of its frame or later.
  // Off (the default, and what a window needs), every frame is recorded.
  void SetRecordOnDemand(bool onDemand);

  Painter& Frame() { return frame_; }
  bool RecordsOnDemand() const { return onDemand_; }
  CanvasRenderer& Canvases() { return canvas_; }

 private:
  struct Layer {
    const GameObject* root;
    int sorting;
    std::vector<int> order;  // hierarchy position, for ties
  };
  void Collect();
  void DrawCamera(Camera& camera);
  void SortLayers(std::vector<Layer>& layers);
  void HierarchyKey(const GameObject& o, std::vector<int>& key) const;

  Painter& frame_;
  TextRenderer& text_;
  CanvasRenderer canvas_;
  Color background_ = Color::Black();
  Runtime* runtime_ = nullptr;
  int hook_ = 0;
  std::weak_ptr<void> hooked_;  // alive while the hook is

  // Per-frame scratch, kept to avoid allocating every frame.
  std::vector<Camera*> cameras_;
  std::unordered_set<const GameObject*> skip_;
  std::vector<Layer> overlay_;
  std::vector<std::pair<Camera*, Layer>> cameraLayers_;
  std::vector<Layer> scratch_;
  bool onDemand_ = false;
};

}  // namespace engine
