#pragma once
// The sound-effect channel: every effect plays once; a stop by type ends
// the effect started last.
#include <memory>
#include <string>

#include "src/sound/BaseSoundManager.h"

namespace avg {

class EffectSoundManager : public BaseSoundManager {
 public:
  using BaseSoundManager::PlaySound;
  using BaseSoundManager::StopSound;

  void PlaySound(const std::string& path, int loopTimes) override;
  std::shared_ptr<engine::CuePlayer> GetCurrentPlayer() override;
  void StopSound(float ease) override;
  void StopAllSound() override;

  // The bare cue name of the effect started last; empty after a stop.
  const std::string& EffectSoundName() const { return m_EffectSoundName; }

 protected:
  const char* ChannelName() const override { return "effect"; }

 private:
  std::string m_EffectSoundName;
};

}  // namespace avg
