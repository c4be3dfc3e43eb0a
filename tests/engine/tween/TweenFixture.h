#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {

inline constexpr float kFrame = 1.0f / 30;

// A runtime for scene objects; tweens are stepped by hand with Frames()
// unless a test runs the runtime's own frames.
class TweenTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();

  void SetUp() override {
    engine::Log::ResetCounts();
    engine::TweenManager::SetRandomSeed(1234);
  }
  void TearDown() override { engine::TweenManager::KillAll(); }

  // n frames of 1/30 s, the same on the scaled and the unscaled clock.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::TweenManager::Step(kFrame, kFrame);
  }

  // A float tween of `value` (no target).
  static engine::Tween FloatTo(float& value, float end, float duration) {
    return engine::Tween::To(
        nullptr, [&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }
  static int Warnings() { return engine::Log::Count(engine::LogLevel::Warning); }
};

}  // namespace tweentest
