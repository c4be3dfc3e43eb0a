#pragma once
// The drawing API: an off-screen frame (RGBA8, design size), plus render
// textures as alternative targets. The window shows this same frame scaled,
// so tests read exactly what a player sees.
//
// Convex polygons with an affine texture mapping, clipped by convex
// polygons, the texture modulated by a tint and composed over the target
// through pixman (its SIMD nearest and bilinear scaling and Porter-Duff
// operators). Pictures drawn one texel per pixel sample the nearest texel,
// so they come out exact; scaled or turned ones sample bilinearly. An
// opaque picture at full alpha is stored, not blended.
//
// Drawing on the frame is queued and composed only when something reads
// the frame (ReadPixel, ReadPixels, FramePixels, SavePng, Compose): a frame
// nobody looks at costs only its recording. Drawing that covers the whole
// frame with opaque pixels (a clear, a full-screen opaque picture) drops
// everything queued before it, so the frame is never cleared where a
// picture covers it. A queue equal to the one composed last (same drawing,
// same texture versions) is not composed again. Render textures are drawn
// at once, as before.
//
// Coordinates are target pixels, origin top-left, y down. A texture is
// prepared on first use and again only when its version changes (an opaque
// one is read in place, others get a premultiplied copy, white text runs a
// coverage mask); preparations nobody drew for a while are dropped at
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

  // False once the frame could not be made (logged); drawing is then a no-op.
  // The frame is made when first composed or read.
  bool Ok() const;
  int Width() const;
  int Height() const;

  // Starts a frame: the target is the frame again, clips are dropped and
  // stale texture uploads are released.
  void BeginFrame();

  // ---- drawing on demand
  // A frame marked stale is recorded by `recorder` (which starts with
  // BeginFrame) the first time anything reads or composes the frame, so a
  // headless frame nobody looks at costs no drawing at all. Null: none.
  void SetRecorder(std::function<void()> recorder);
  void MarkStale();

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
  // Runs a CPU pass over the current target's RGBA pixels and writes them back, now.
  void ProcessPixels(const std::function<void(std::uint8_t* rgba, int width, int height)>& pass);
  // The same pass in drawing order: on the frame it runs when the frame is
  // composed. `key` names the pass and its settings (0: never the same as
  // before), so an unchanged frame with a pass is still seen as unchanged.
  // A `perPixel` pass (each pixel's result depends on that pixel alone) may
  // be run over the frame in parts, each with its rows (height is then the
  // part's), as the frame is composed in bands.
  void QueuePass(std::function<void(std::uint8_t* rgba, int width, int height)> pass, std::uint64_t key,
                 bool perPixel = false);

  // The frame is composed in horizontal bands on a small pool of threads,
  // each band drawing every queued command clipped to its rows; the pixels
  // are the same whatever the bands. 0 (the default) picks the bands for the
  // frame size and the machine; 1 composes on the calling thread alone.
  void SetComposeBands(int bands);

  // Composes the drawing queued on the frame. False when there was nothing
  // new to compose (nothing queued, or the same drawing as the frame already
  // holds, unless `evenIfUnchanged`).
  bool Compose(bool evenIfUnchanged = false);
  // Writes the frame as an opaque PNG (what a window shows); false on failure (logged).
  bool SavePng(const std::string& path);
  // The frame: RGBA8 rows top-down, Width() * 4 bytes each.
  const std::uint8_t* FramePixels() const;

  // Number of textures currently prepared (tests watch it for cache
  // behaviour); both compose the frame first.
  std::size_t UploadedCount() const;
  std::uint64_t UploadCount() const;  // preparations done since creation
  std::uint64_t ComposeCount() const;  // frames composed since creation

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
