#pragma once
// The loop-sound channel: ambient loops on named loop channels. Playing on
// a channel cuts the loop that was on it at once; a stop names its channel.
// Players are kept by channel, not by file, so the same file on two
// channels is two loops, each stopped by its own channel. A loop started
// without a channel is in no map entry and is reached only by StopAllSound.
#include <map>
#include <memory>
#include <string>

#include "src/sound/BaseSoundManager.h"

namespace avg {

class LoopEffectSoundManager : public BaseSoundManager {
 public:
  using BaseSoundManager::GetCurrentPlayer;
  using BaseSoundManager::PlaySound;
  using BaseSoundManager::StopSound;

  void Init(std::shared_ptr<engine::AudioBank> bank) override;
  void PlaySound(const std::string& path, int loopTimes) override;
  // args: [loop times (int), channel (text)].
  void PlaySound(const std::string& path, const SoundArgs& args) override;
  // args: [channel (text)].
  void StopSound(float ease, const SoundArgs& args) override;
  void StopAllSound() override;

  void PlayLoopEffectSound(const std::string& path, int loopTimes, const std::string& channel);
  // None for an empty channel or one with nothing recorded on it.
  std::shared_ptr<engine::CuePlayer> GetCurrentPlayer(const std::string& channel);
  // Forgets the channel and its player without stopping the sound; the file
  // name that was on it, or empty.
  std::string StopSound(const std::string& channel);

  // Loop channel -> file name played on it (kept after a stop by channel).
  const std::map<std::string, std::string>& Channels() const { return m_LoopEffectChannelDic; }

 protected:
  const char* ChannelName() const override { return "loopeffect"; }

 private:
  std::map<std::string, std::string> m_LoopEffectChannelDic;
};

}  // namespace avg
