#pragma once
// The drawing API: an off-screen frame (RGBA8, design size), plus render
// textures as alternative targets. The window shows this same frame scaled,
// so tests read exactly what a player sees.
//
// Drawing is our own span rasteriser over the target's pixels: convex
// polygons with an affine texture mapping, clipped by convex polygons, the
// texture modulated by a tint and blended over the target (straight alpha
// in targets, premultiplied inside the blend). Pictures drawn one texel per
// pixel sample the nearest texel, so they come out exact; scaled or turned
// ones sample bilinearly. SDL's software renderer was the first choice, but
// its scaled and alpha-modulated blits took five times as long and its
// textured triangles sample a texel off.
//
// Coordinates are target pixels, origin top-left, y down. A texture is
// prepared (premultiplied copy) on first use and again only when its
// version changes; preparations nobody drew for a while are dropped at
// BeginFrame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mat2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex2D {
  Vec2 pos;  // target pixels
  Vec2 uv;   // 0..1 over the texture, v down
};

class Painter {
 public:
  Painter(int width, int height);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // False when SDL could not make the frame (logged); drawing is then a no-op.
  bool Ok() const;
  int Width() const;
  int Height() const;

  // Starts a frame: the target is the frame again, clips are dropped and
  // stale texture uploads are released.
  void BeginFrame();

  // ---- targets
  // Draws into `target` from now on (null: the frame). Its picture is kept
  // between frames until cleared.
  void SetTarget(RenderTexture* target);
  RenderTexture* Target() const;
  int TargetWidth() const;
  int TargetHeight() const;
  void Clear(Color c);

  // ---- clipping: convex polygons in target pixels; drawing stays inside all pushed
  void PushClip(const Vec2* polygon, int count);
  void PushClipRect(float x, float y, float w, float h);
  void PopClip();
  std::size_t ClipDepth() const;

  // ---- drawing (straight alpha, blended over the target)
  // A convex polygon, textured (null texture: plain colour), multiplied by tint.
  void FillPolygon(const Texture* texture, const Vertex2D* vertices, int count, Color tint);
  // A quad showing the texture rect `uv` (x, y, w, h in 0..1, v down):
  // corners[0..3] are where its top-left, top-right, bottom-right and
  // bottom-left go. Any corner order works, so mirrors are just swapped corners.
  void DrawQuad(const Texture* texture, const Vec2 corners[4], const float uv[4], Color tint);

  // ---- pixels
  // Reads one pixel of the current target (clear outside it).
  Color ReadPixel(int x, int y);
  // Copies the current target into rgba (RGBA8, rows top-down).
  bool ReadPixels(std::vector<std::uint8_t>& rgba);
  // Copies a render texture's picture into its CPU pixels.
  bool ReadBack(RenderTexture& texture);
  // Runs a CPU pass over the current target's RGBA pixels and writes them back.
  void ProcessPixels(const std::function<void(std::uint8_t* rgba, int width, int height)>& pass);
  // Writes the frame as an opaque PNG (what a window shows); false on failure (logged).
  bool SavePng(const std::string& path);
  // The frame: RGBA8 rows top-down, Width() * 4 bytes each.
  const std::uint8_t* FramePixels() const;

  // Number of textures currently prepared (tests watch it for cache behaviour).
  std::size_t UploadedCount() const;
  std::uint64_t UploadCount() const;  // preparations done since creation

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
