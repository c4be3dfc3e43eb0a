#include "src/sound/LoopEffectSoundManager.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"

namespace avg {

void LoopEffectSoundManager::Init(std::shared_ptr<engine::AudioBank> bank) {
  m_LoopEffectChannelDic.clear();
  BaseSoundManager::Init(std::move(bank));
}

void LoopEffectSoundManager::PlaySound(const std::string& path, int) {
  std::shared_ptr<engine::CuePlayer> player = NewPlayer(path);
  if (!player) return;
  player->SetLoop(true);
  // No channel names it: kept only among the started players, where
  // StopAllSound finds it.
  player->Start();
}

void LoopEffectSoundManager::PlaySound(const std::string& path, const SoundArgs& args) {
  const int* loopTimes = args.size() >= 2 ? std::get_if<int>(&args[0]) : nullptr;
  const std::string* channel = args.size() >= 2 ? std::get_if<std::string>(&args[1]) : nullptr;
  if (!loopTimes || !channel) {
    Log::Plain::Error(engine::Format("LoopEffectSoundManager: \"{0}\" needs a loop count and a channel", path));
    return;
  }
  PlayLoopEffectSound(path, *loopTimes, *channel);
}

void LoopEffectSoundManager::PlayLoopEffectSound(const std::string& path, int, const std::string& channel) {
  if (!IsReady()) {
    NewPlayer(path);  // warns
    return;
  }
  if (std::shared_ptr<engine::CuePlayer> previous = Take(channel)) {
    // The channel holds one loop: the old one ends at once, whatever ease
    // the new play carries.
    previous->SetFadeOutTime(0);
    previous->Stop();
  }
  std::shared_ptr<engine::CuePlayer> player = NewPlayer(path);
  if (!player) return;
  player->SetLoop(true);
  player->Start();
  m_LoopEffectChannelDic[channel] = path;
  Store(channel, player);
}

std::shared_ptr<engine::CuePlayer> LoopEffectSoundManager::GetCurrentPlayer(const std::string& channel) {
  if (channel.empty()) return nullptr;
  return Find(channel);
}

void LoopEffectSoundManager::StopSound(float ease, const SoundArgs& args) {
  const std::string* channel = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
  if (!channel) {
    Log::Plain::Error("LoopEffectSoundManager: a loop stop needs a channel name");
    return;
  }
  // The channel keeps naming its file; the next play on it finds no player
  // there and stops nothing.
  if (std::shared_ptr<engine::CuePlayer> player = Take(*channel)) StopWithEase(*player, ease);
}

std::string LoopEffectSoundManager::StopSound(const std::string& channel) {
  auto on = m_LoopEffectChannelDic.find(channel);
  if (on == m_LoopEffectChannelDic.end()) return "";
  std::string path = on->second;
  // Handed over, not silenced: StopAllSound still reaches it.
  Take(channel);
  m_LoopEffectChannelDic.erase(on);
  return path;
}

void LoopEffectSoundManager::StopAllSound() {
  if (!IsReady()) return;
  StopEveryPlayer();
  m_LoopEffectChannelDic.clear();
}

}  // namespace avg
