#pragma once
// The music channel: every piece loops and fades in (600 ms, or the ease a
// script gives). The channel itself leaves music already playing alone when
// new music starts; the audio configuration's limit on the music category
// (one piece at a time, cross-faded, in the shipped configuration) is what
// takes the old piece away. A stop by type ends the piece started last.
#include <memory>
#include <string>

#include "src/sound/BaseSoundManager.h"

namespace avg {

class BGMManager : public BaseSoundManager {
 public:
  static constexpr int kDefaultFadeInMs = 600;

  using BaseSoundManager::PlaySound;
  using BaseSoundManager::StopSound;

  void PlaySound(const std::string& path, int loopTimes) override;
  // args: [ease seconds] (a number, or text holding one), the fade-in time.
  void PlaySound(const std::string& path, const SoundArgs& args) override;
  std::shared_ptr<engine::CuePlayer> GetCurrentPlayer() override;
  void StopSound(float ease) override;
  void StopAllSound() override;

  // The bare cue name of the music started last; empty after a stop.
  const std::string& CurBGM() const { return m_CurBGM; }

 protected:
  const char* ChannelName() const override { return "bgm"; }

 private:
  void Play(const std::string& path, int fadeInMs);

  std::string m_CurBGM;
};

}  // namespace avg
