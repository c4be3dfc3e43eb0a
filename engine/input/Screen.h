#pragma once
// The device screen (the window or off-screen surface) in pixels, and the
// design size the canvas layout is made for. The window layer sets the pixel
// size; headless runs keep the defaults (1280 x 720 for both).
#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height);
  // The configured design size (1280 x 720 unless the configuration says otherwise).
  static Vec2 DesignSize() { return design_; }
  static void SetDesignSize(Vec2 size);
  // A window position (origin top-left, y down) as a screen position
  // (origin bottom-left, y up), for the current pixel size.
  static Vec2 FromWindowPixel(float x, float y) { return {x, static_cast<float>(height_) - y}; }

 private:
  static inline int width_ = 1280;
  static inline int height_ = 720;
  static inline Vec2 design_{1280, 720};
};

}  // namespace engine
