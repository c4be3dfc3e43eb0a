#include "src/sound/BaseSoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "src/core/Log.h"

namespace avg {

void BaseSoundManager::Init(std::shared_ptr<engine::AudioBank> bank) {
  PlayerDict.emplace();
  acbFile = std::move(bank);
}

void BaseSoundManager::PlaySound(const std::string&, int) {}
void BaseSoundManager::PlaySound(const std::string&, const SoundArgs&) {}
std::shared_ptr<engine::CuePlayer> BaseSoundManager::GetCurrentPlayer() { return nullptr; }
void BaseSoundManager::StopSound(float) {}
void BaseSoundManager::StopSound(float, const SoundArgs&) {}
void BaseSoundManager::StopAllSound() {}

std::string BaseSoundManager::CueName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int BaseSoundManager::ToMs(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  const double ms = std::min(static_cast<double>(seconds) * 1000.0, double(engine::CuePlayer::kMaxFadeMs));
  return static_cast<int>(std::lround(ms));
}

std::shared_ptr<engine::CuePlayer> BaseSoundManager::NewPlayer(const std::string& path) {
  if (!PlayerDict) {
    // The channel gets its bank from its start-up preload step; nothing
    // plays sound before the preload has finished, so this is a caller's
    // mistake rather than a race worth queuing for.
    Log::Plain::Warning(engine::Format("SoundManager: {0} channel has no bank yet, \"{1}\" not played",
                                       ChannelName(), path));
    return nullptr;
  }
  Prune();
  auto player = std::make_shared<engine::CuePlayer>();
  player->AttachFader();
  player->SetCue(acbFile, CueName(path));
  m_started.push_back(player);
  return player;
}

void BaseSoundManager::Store(const std::string& path, std::shared_ptr<engine::CuePlayer> player) {
  if (PlayerDict) (*PlayerDict)[path] = std::move(player);
}

std::shared_ptr<engine::CuePlayer> BaseSoundManager::Take(const std::string& path) {
  if (!PlayerDict) return nullptr;
  auto it = PlayerDict->find(path);
  if (it == PlayerDict->end()) return nullptr;
  std::shared_ptr<engine::CuePlayer> player = std::move(it->second);
  PlayerDict->erase(it);
  return player;
}

std::shared_ptr<engine::CuePlayer> BaseSoundManager::Find(const std::string& path) const {
  if (!PlayerDict) return nullptr;
  auto it = PlayerDict->find(path);
  return it == PlayerDict->end() ? nullptr : it->second;
}

void BaseSoundManager::StopWithEase(engine::CuePlayer& player, float ease) {
  if (ease > kMinEase) player.SetFadeOutTime(ToMs(ease));
  player.Stop();
}

void BaseSoundManager::StopEveryPlayer() {
  if (!PlayerDict) return;
  for (auto& [path, player] : *PlayerDict)
    if (player) player->Stop();
  PlayerDict->clear();
  // A player that lost its map entry to a newer start of the same file
  // would otherwise sound on with nothing able to stop it, even after the
  // story it belongs to has been left.
  for (auto& player : m_started)
    if (player) {
      const engine::CuePlayerStatus s = player->Status();
      if (s == engine::CuePlayerStatus::Playing || s == engine::CuePlayerStatus::Prep) player->Stop();
    }
  Prune();
}

void BaseSoundManager::Prune() {
  std::erase_if(m_started, [this](const std::shared_ptr<engine::CuePlayer>& player) {
    if (!player) return true;
    if (PlayerDict)
      for (const auto& [path, mapped] : *PlayerDict)
        if (mapped == player) return false;
    const engine::CuePlayerStatus s = player->Status();
    return s != engine::CuePlayerStatus::Playing && s != engine::CuePlayerStatus::Prep;
  });
}

}  // namespace avg
