#pragma once
// An off-screen display at the design size with the render system drawing
// into it every frame, for tests that check pixels or save a screenshot.
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/render/Display.h"

namespace testsupport {

class HeadlessFrame {
 public:
  explicit HeadlessFrame(engine::Runtime& runtime) : display_(Headless()), render_(display_.Frame()) {
    render_.Install(runtime);
  }
  engine::Painter& Frame() { return display_.Frame(); }
  engine::Display& Display() { return display_; }

 private:
  static engine::DisplayOptions Headless() {
    engine::DisplayOptions options;
    options.headless = true;
    return options;
  }
  engine::Display display_;
  engine::RenderSystem render_;
};

}  // namespace testsupport
