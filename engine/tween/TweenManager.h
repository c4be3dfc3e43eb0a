#pragma once
// Owns every running tween and steps them once a frame. It hooks itself into
// the current engine::Runtime (FramePhase::AfterUpdate) when the first tween
// is made there, stepping on the runtime's scaled and unscaled frame times;
// tests and tools may call Step themselves instead.
//
// Tweens step in the order they were made, so of two tweens on one value
// the newer one wins. A tween whose target is destroyed is dropped without
// a word. An exception from a tween's setter ends that tween; one from a
// callback ends that call only. Kill, Complete and the queries act on
// top-level tweens and sequences (not on tweens nested in a sequence).
//
// The manager's state ends with the run: each runtime's end
// (Runtime::AtEndOfEveryRun, registered in TweenManager.cpp) drops every
// tween without completing it (a handle kept past the run reads inactive),
// puts the shake source back to kDefaultSeed and forgets the runtime it
// hooked, so the next runtime starts with no tweens and hooks itself anew.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class TweenManager {
 public:
  // Advances every tween: independent ones by unscaledDelta, others by scaledDelta.
  static void Step(float scaledDelta, float unscaledDelta);

  // Each returns how many tweens it ended. With complete, every tween
  // jumps to its end and runs OnComplete before it goes.
  static int KillAll(bool complete = false);
  static int Kill(const Identity* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  // Jumps to the end and runs OnComplete now (see Tween::Complete).
  static int Complete(const Identity* target);
  static int Complete(std::string_view id);

  // Any tween of the target / with the id that is neither paused nor complete.
  static bool IsPlaying(const Identity* target);
  static bool IsPlaying(std::string_view id);
  // Top-level tweens and sequences alive now.
  static std::size_t ActiveCount();

  // Shakes draw their offsets from this source; seed it for repeatable runs.
  // Every run starts from kDefaultSeed.
  static constexpr std::uint64_t kDefaultSeed = 0x5EED5EED5EED5EEDull;
  static void SetRandomSeed(std::uint64_t seed);
};

}  // namespace engine
