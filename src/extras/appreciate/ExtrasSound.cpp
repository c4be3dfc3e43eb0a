/*
 * Gives the galleries one place to stop or start sound on the bgm channel and to ask whether the
 * current process is the title. Both sound calls write their debug line first, so the log shows
 * the request even when no SoundManager is registered.
 */
#include "src/extras/appreciate/ExtrasSound.h"

#include "src/assets/tables/ENUM_SOUNDTYPE.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/sound/SoundManager.h"

namespace avg {

bool AtTitle() {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  // No process manager or no current process counts as not being at the title.
  return current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
}

void StopMusic() {
  Log::Plain::Debug("[Extras] The music channel stops");
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->StopSound(ENUM_SOUNDTYPE::bgm, 0);
}

void PlayMusic(std::uint32_t id) {
  Log::Plain::Debug(engine::Format("[Extras] Sound {0} plays on the music channel", id));
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->PlaySound(ENUM_SOUNDTYPE::bgm, id);
}

}  // namespace avg
