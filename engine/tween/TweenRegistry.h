#pragma once
// The manager's side of tween creation and control, for the handles.
// Library-internal.
#include <cstdint>
#include <memory>

namespace engine::detail {

class TweenCore;

struct TweenRegistry {
  // Takes ownership and returns the tween, now stepped every frame.
  static TweenCore* Add(std::unique_ptr<TweenCore> core);
  // Hands a top-level tween over to a sequence; null if it is not top-level.
  static std::unique_ptr<TweenCore> Release(TweenCore* core);
  static void Kill(TweenCore* core, bool complete);
  static void Complete(TweenCore* core);
  static void Restart(TweenCore* core);
  // A fresh seed from the manager's random source.
  static std::uint64_t NextSeed();
};

}  // namespace engine::detail
