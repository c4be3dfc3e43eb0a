/*
 * Plays each effect once on a player of its own and remembers just the last one's name, so a stop
 * by type leaves earlier effects sounding.
 */
#include "src/sound/EffectSoundManager.h"

namespace avg {

void EffectSoundManager::PlaySound(const std::string& path, int) {
  std::shared_ptr<engine::CuePlayer> player = NewPlayer(path);
  if (!player) return;
  m_EffectSoundName = CueName(path);
  player->SetLoop(false);
  // Replaying a name replaces its entry here without stopping the earlier player, which sounds on
  // to its end.
  Store(m_EffectSoundName, player);
  player->Start();
}

std::shared_ptr<engine::CuePlayer> EffectSoundManager::GetCurrentPlayer() {
  return m_EffectSoundName.empty() ? nullptr : Find(m_EffectSoundName);
}

void EffectSoundManager::StopSound(float ease) {
  if (m_EffectSoundName.empty()) return;
  // Under the bare cue name it was stored by, like the music channel.
  std::shared_ptr<engine::CuePlayer> player = Take(m_EffectSoundName);
  m_EffectSoundName.clear();
  if (player) StopWithEase(*player, ease);
}

void EffectSoundManager::StopAllSound() { StopEveryPlayer(); }

}  // namespace avg
