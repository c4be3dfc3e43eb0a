#pragma once
// A component that draws many small textured quads in one go (particles):
// each quad is a centre, a half size, a turn and a colour, all in its
// object's local space, or in world space when WorldSpace() says so. The
// drawing pass draws them in list order (later on top) with the batch's
// sprite (a plain square of the quad's colour without one), tinted by each
// quad's colour and the canvas-group alpha above.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
  QuadBatch(const QuadBatch& other) : Component(other) {}

  virtual const Sprite* BatchSprite() const = 0;
  virtual bool WorldSpace() const { return false; }
  // The quads of the current frame.
  const std::vector<BatchQuad>& Quads() const { return quads_; }

 protected:
  std::vector<BatchQuad> quads_;
};

}  // namespace engine
