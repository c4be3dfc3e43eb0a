#pragma once
// Voices open the speaking characters' mouths, but the characters live on
// the stage, which sits above the sound front end. The stage's frame-strip
// animator implements this, and the wiring that owns both registers a
// lookup from an animator key to the animator.
#include <functional>
#include <string_view>

namespace avg {

class IMouthAnim {
 public:
  virtual ~IMouthAnim() = default;
  // Restarts the mouth strip from its first frame at `fps` frames a second;
  // the first frame change comes after `delay` seconds.
  virtual void activeMouth(float delay, int fps) = 0;
};

// The animator registered under `key` (a character's voice name followed by
// "_mouth"), or null while none is.
using MouthAnimLookup = std::function<IMouthAnim*(std::string_view key)>;

// The process-wide lookup; empty until the stage is wired, and again once
// the run ends. A lookup that finds nothing is the same as no character on
// stage.
MouthAnimLookup& MouthAnimRegistry();

// Convenience: the animator under `key`, or null (also when no lookup is set).
IMouthAnim* FindMouthAnim(std::string_view key);

}  // namespace avg
