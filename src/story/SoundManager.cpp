/*
 * Turns the configured bank names into bank steps on the start-up preload queue. A name such as
 * main becomes main.acb, and the step built from it strips the ending again for its cue-sheet
 * name.
 */
#include "src/story/SoundManager.h"

#include <memory>
#include <optional>
#include <string>

#include "src/assets/GamePreloadSystem.h"
#include "src/assets/GameSystemDefine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/story/SoundPreLoadInfo.h"

namespace avg {
namespace {

// "{0}.acb"; an unset name stays empty.
std::string BankFile(const std::optional<std::string>& name) { return name && !name->empty() ? *name + ".acb" : std::string(); }

}  // namespace

void SoundManager::PlaySound(ENUM_SOUNDTYPE, std::uint32_t) {}

void SoundManager::PreLoad() {
  // The game system and its queue are used unchecked, so both must exist before this runs.
  GamePreloadSystem* queue = GameEntry::GameSystem()->GamePreloadSystem();
  // An unset or empty name still queues its step, with an empty file name.
  queue->AddPreLoadInfo(
      std::make_unique<SoundPreLoadInfo>(ENUM_SOUNDTYPE::bgm, BankFile(GameSystemDefine::SOUNDBGM_NAME())));
  queue->AddPreLoadInfo(
      std::make_unique<SoundPreLoadInfo>(ENUM_SOUNDTYPE::effect, BankFile(GameSystemDefine::SOUNDEFFECT_NAME())));
  queue->AddPreLoadInfo(std::make_unique<SoundPreLoadInfo>(ENUM_SOUNDTYPE::loopeffect,
                                                           BankFile(GameSystemDefine::SOUNDLOOPEFFECT_NAME())));
  queue->AddPreLoadInfo(std::make_unique<SoundPreLoadInfo>(ENUM_SOUNDTYPE::commonvoice,
                                                           BankFile(GameSystemDefine::SOUNDVOICECOMMON_NAME())));
}

}  // namespace avg
