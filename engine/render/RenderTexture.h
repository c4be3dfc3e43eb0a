#pragma once
// A texture that cameras draw into. Its picture lives in the painter that
// drew it; images and raw images draw it like any texture. The CPU pixels
// hold whatever the last Painter::ReadBack copied out (clear until then).
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = {}) : Texture(width, height, std::move(name)) {}
};

}  // namespace engine
