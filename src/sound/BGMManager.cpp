#include "src/sound/BGMManager.h"


#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"

namespace avg {
namespace {

// The ease of a music play: a number or a text holding one.
std::optional<float> EaseOf(const SoundArg& arg) {
  if (const float* f = std::get_if<float>(&arg)) return *f;
  if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
  return ParseNumber<float>(std::get<std::string>(arg));
}

}  // namespace

void BGMManager::PlaySound(const std::string& path, int) { Play(path, kDefaultFadeInMs); }

void BGMManager::PlaySound(const std::string& path, const SoundArgs& args) {
  std::optional<float> ease = args.empty() ? std::nullopt : EaseOf(args[0]);
  if (!ease) {
    Log::Plain::Error(engine::Format("BGMManager: \"{0}\" needs a fade-in time in seconds", path));
    return;
  }
  Play(path, ToMs(*ease));
}

void BGMManager::Play(const std::string& path, int fadeInMs) {
  std::shared_ptr<engine::CuePlayer> player = NewPlayer(path);
  if (!player) return;
  m_CurBGM = CueName(path);
  player->SetFadeInTime(fadeInMs);
  player->SetLoop(true);
  Store(m_CurBGM, player);
  player->Start();
}

std::shared_ptr<engine::CuePlayer> BGMManager::GetCurrentPlayer() {
  return m_CurBGM.empty() ? nullptr : Find(m_CurBGM);
}

void BGMManager::StopSound(float ease) {
  if (m_CurBGM.empty()) return;
  // Stored and looked up under the same bare cue name, so a file name with
  // a folder or an extension stops too.
  std::shared_ptr<engine::CuePlayer> player = Take(m_CurBGM);
  m_CurBGM.clear();
  if (player) StopWithEase(*player, ease);
}

void BGMManager::StopAllSound() { StopEveryPlayer(); }

}  // namespace avg
