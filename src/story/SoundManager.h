#pragma once
// The sound front end (component on "GameComponents").
#include <cstdint>

#include "engine/core/Component.h"
#include "src/story/ENUM_SOUNDTYPE.h"

namespace avg {

class SoundManager : public engine::Component {
 public:
  // Readies the audio configuration and the sound players; at registry creation.
  void InitSoundMgr() {}
  // Queues one bank step per sound player (music, effects, loop effects),
  // then one for the common voice bank, on the start-up preload queue.
  void PreLoad();
  // Applies the stored volumes; in the second start-up phase.
  void InitResource() {}

  // Plays the sound-table row `soundid` on the channel of `type`; nothing
  // when there is no such channel or row.
  void PlaySound(ENUM_SOUNDTYPE type, std::uint32_t soundid);
};

}  // namespace avg
