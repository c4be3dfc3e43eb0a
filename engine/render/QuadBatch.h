#pragma once
// A component that draws many small textured quads in one go (particles):
// each quad is a centre, a half size, a turn and a colour, all in its
// object's local space, or in world space when WorldSpace() says so. The
// drawing pass draws them in list order (later on top) with the batch's
// sprite (a plain square of the quad's colour without one), tinted by each
// quad's colour and the canvas-group alpha above.
//
// Like any renderer it can be switched off (nothing draws) and given a
// shared material: the quads then show the material's "_MainTex" when it
// has one (else the batch's sprite), tinted by its "_TintColor" (else
// "_Color"), through the material's shader pass when the renderer has one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

struct BatchQuad {
  Vec2 center;
  Vec2 halfSize;
  float rotation = 0;  // degrees, counter-clockwise
  Color color = Color::White();
};

class QuadBatch : public Component {
 public:
  QuadBatch() = default;
  QuadBatch(const QuadBatch& other)
      : Component(other), sharedMaterial_(other.sharedMaterial_), rendererEnabled_(other.rendererEnabled_) {}

  virtual const Sprite* BatchSprite() const = 0;
  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { sharedMaterial_ = std::move(material); }
  bool RendererEnabled() const { return rendererEnabled_; }
  void SetRendererEnabled(bool on) { rendererEnabled_ = on; }
  virtual bool WorldSpace() const { return false; }
  // The quads of the current frame.
  const std::vector<BatchQuad>& Quads() const { return quads_; }

 protected:
  std::vector<BatchQuad> quads_;

 private:
  std::shared_ptr<Material> sharedMaterial_;
  bool rendererEnabled_ = true;
};

}  // namespace engine
