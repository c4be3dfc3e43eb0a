#pragma once
// Draws trees of canvas objects and sprite renderers with a Painter.
//
// A tree draws depth first: an object's graphics, then its children in
// sibling order, so later siblings land on top. Each graphic's colour is its
// DrawColor() times the alpha of the canvas groups above it; a RectMask
// clips its descendants to its rect (masks nest by intersection, and turn
// with their object). Shadows and outlines on a graphic's object draw under
// it, the last effect component lowest. A graphic with a material whose
// shader names a post-effect pass (PostEffects) draws from a filtered copy
// of its texture, made once per texture version and material settings; a
// shader with no pass draws unfiltered, logged once per shader and run (each
// runtime's end, through Runtime::AtEndOfEveryRun in CanvasRenderer.cpp,
// forgets which were reported).
//
// Placement uses CanvasMatrix (z scale taken as 1) projected onto the xy
// plane, so a 180-degree turn about x or y draws as a mirror.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mat2D.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRenderer.h"

namespace engine {

class Graphic;
class Image;
class RawImage;
class Text;
class SpriteRenderer;
class QuadBatch;
class Material;

class CanvasRenderer {
 public:
  explicit CanvasRenderer(Painter& painter, TextRenderer& text = TextRenderer::Shared());
  ~CanvasRenderer();

  // Objects to leave out when met inside a tree (drawn by someone else).
  // The start object of DrawTree is never left out.
  void SetSkip(const std::unordered_set<const GameObject*>* skip) { skip_ = skip; }

  // Draws `start` and its subtree onto the painter's current target; `view`
  // maps world xy to target pixels. The placement, masks and canvas-group
  // alpha of start's ancestors apply. Inactive objects draw nothing.
  // `base` goes before the world matrices (camera canvases draw relative to
  // their root canvas).
  void DrawTree(const GameObject& start, const Mat2D& view, const Affine& base = Affine{});

  // Ages the material cache; call once per frame.
  void EndFrame();
  // Graphics drawn since the last EndFrame (tests and benchmarks).
  std::size_t DrawnCount() const { return drawn_; }

 private:
  struct Filtered;
  void DrawNode(const GameObject& o, const Affine& world, float alpha);
  void DrawImage(const Image& img, const GameObject& o, const Mat2D& m, float alpha);
  void DrawRawImage(const RawImage& img, const GameObject& o, const Mat2D& m, float alpha);
  void DrawText(const Text& text, const GameObject& o, const Mat2D& m, float alpha);
  void DrawSprite(const SpriteRenderer& sr, const Mat2D& m);
  void DrawBatch(const QuadBatch& batch, const Mat2D& local, float alpha);
  // A local-space convex polygon whose uv is an affine function of position:
  // uv = uvOrigin + x * uvX + y * uvY.
  void FillLocal(const Texture* tex, const Mat2D& m, const Vec2* pts, int n, Vec2 uvOrigin, Vec2 uvX, Vec2 uvY,
                 Color c);
  // The rect (local, y up) showing the texture rect uv (v down).
  void DrawLocalRect(const Texture* tex, const Mat2D& m, Rect r, const float uv[4], Color c);
  void PushMask(const GameObject& o, const Mat2D& m);
  const Texture* Filter(const Texture* tex, const Material* material);
  Color FilterColor(Color c, const Material* material);

  Painter& painter_;
  TextRenderer& text_;
  const std::unordered_set<const GameObject*>* skip_ = nullptr;
  const GameObject* start_ = nullptr;
  Mat2D view_;
  std::size_t drawn_ = 0;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, std::unique_ptr<Filtered>> filtered_;
  std::vector<const GameObject*> chain_;  // scratch: ancestors of a start object
};

}  // namespace engine
