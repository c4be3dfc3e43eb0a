/*
 * Changes the process-wide pixel and design sizes, logging and ignoring non-positive ones, and
 * restores the defaults when a run ends.
 */
#include "engine/input/Screen.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

const bool Screen::resetWithEachRun_ = Runtime::AtEndOfEveryRun(&Screen::EndOfRun);

void Screen::EndOfRun(Runtime&) {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  design_ = Vec2{kDefaultWidth, kDefaultHeight};
}

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error(Format("Screen size {0}x{1} ignored: both sides must be positive", width, height));
    return;
  }
  width_ = width;
  height_ = height;
}

void Screen::SetDesignSize(Vec2 size) {
  // Written as a negated comparison so that NaN, for which every ordering test is false, is
  // refused as well.
  if (!(size.x > 0) || !(size.y > 0)) {
    Log::Error(Format("Design size {0}x{1} ignored: both sides must be positive", size.x, size.y));
    return;
  }
  design_ = size;
}

}  // namespace engine
