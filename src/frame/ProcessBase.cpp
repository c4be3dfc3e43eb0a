/*
 * A process is a component that sleeps from Awake until entered with its data, and on disposal
 * goes back to sleep and returns that data.
 */
#include "src/frame/ProcessBase.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/ProcessManager.h"
#include "src/state/GameDataSystem.h"

namespace avg {

void ProcessBase::Awake() { Init(); }

void ProcessBase::Init() { SetEnabled(false); }

void ProcessBase::OnEnter(std::any userData) {
  m_userData = std::move(userData);
  SetEnabled(true);
}

std::any ProcessBase::OnDispose() {
  std::any old = std::move(m_userData);
  SetEnabled(false);
  // Moving from a std::any need not empty it.
  m_userData.reset();
  StopAllRoutines();
  if (IsAutoDestroy()) engine::GameObject::Destroy(this);
  return old;
}


void ProcessBase::ChangeTo(int processType) {
  if (ProcessManager* manager = GameFrameEntry::FindModule<ProcessManager>()) manager->ChangeProcess(processType);
}

// Null while there is no GameDataSystem module.
GameGlobalData* ProcessBase::Globals() {
  GameDataSystem* data = GameFrameEntry::FindModule<GameDataSystem>();
  return data ? data->GameGlobalData() : nullptr;
}

void ProcessBase::OnDestroy() {
  // The manager may already be gone when this runs.
  if (ProcessManager* manager = GameFrameEntry::FindModule<ProcessManager>()) manager->Forget(this);
}

}  // namespace avg
