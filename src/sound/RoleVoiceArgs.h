#pragma once
// One lip-sync job: a speaking character's mouth follows the voice bus for
// the length of the voice.
#include <string>

namespace avg {

struct RoleVoiceArgs {
  std::string Anim;      // the character's role name; its mouth is "{Anim}_mouth"
  float DurTime = 0;     // seconds to run (the voice's length; 0 without a cue)
  float Delay = 0.1f;    // seconds to the mouth strip's first frame change
  int Fps = 8;           // the mouth strip's frame rate
  float Interval = 0.1f;  // seconds between two looks at the bus level
  float Threshold = 0.1f;  // level (over the voice's own volume) that opens the mouth
  float Vol = 1;         // the voice's playback volume
};

}  // namespace avg
