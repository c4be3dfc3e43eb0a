/*
 * Takes over from the title and lets the story run, then saves before the process is torn down. It
 * shares IsPlayBGMInHome with ProcessHomeWorld, which sets it when the title music starts.
 */
#include "src/frame/processes/ProcessGameWorld.h"

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

int ProcessGameWorld::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::DramaWorld); }

void ProcessGameWorld::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  if (GameGlobalData* globals = Globals(); globals && globals->IsPlayBGMInHome) {
    if (SoundManager* sound = GameEntry::SoundManager()) sound->StopSound(ENUM_SOUNDTYPE::bgm, 0);
    // Cleared so that a later entry does not stop music the title did not start.
    globals->IsPlayBGMInHome = false;
  }
  if (AVGModule* story = GameEntry::AVGModule()) story->StartAction();
}

std::any ProcessGameWorld::OnDispose() {
  // Saved before the base class disables the process and clears its data.
  if (GameDataSystem* data = GameEntry::GameDataManager()) data->SaveMainDataIfChanged();
  return ProcessBase::OnDispose();
}

}  // namespace avg
