#pragma once
// The device screen (the window or off-screen surface) in pixels, and the
// design size the canvas layout is made for. The window layer sets the pixel
// size; headless runs keep the defaults (1280 x 720 for both).
//
// Both sizes are process-wide and belong to the run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in Screen.cpp) puts them back to
// 1280 x 720, so a size set for one run (the configuration's design size, a
// window's pixels) is not the next run's. A size set before a runtime is
// made holds for that runtime.
#include "engine/core/Math.h"

namespace engine {

class Runtime;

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
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static void EndOfRun(Runtime& ended);
  static const bool resetWithEachRun_;

  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline Vec2 design_{kDefaultWidth, kDefaultHeight};
};

}  // namespace engine
