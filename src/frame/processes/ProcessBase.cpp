/*
 * Gives the processes their common life: disabled on Awake, enabled with their data by OnEnter,
 * disabled again by OnDispose, which hands the data back. The enabled flag thus tells whether a
 * process is active, and the form-load watch relies on it. A process has one watch at most, and
 * the id 0 means none.
 */
#include "src/frame/processes/ProcessBase.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/ProcessManager.h"
#include "src/frame/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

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
  // A moved-from std::any is valid but unspecified, so it is emptied explicitly.
  m_userData.reset();
  StopAllRoutines();
  StopWatchingFormLoad();
  if (IsAutoDestroy()) engine::GameObject::Destroy(this);
  return old;
}


namespace {

UIFSMManager* FormQueue() {
  UIComponent* ui = GameEntry::GEInstance() ? GameEntry::UI() : nullptr;
  return ui ? ui->FsmManager() : nullptr;
}

}  // namespace

void ProcessBase::WatchFormLoad(std::string key, std::function<void()> onFailed) {
  // A new watch replaces the earlier one, even when no form queue is found below and nothing is
  // watched afterwards.
  StopWatchingFormLoad();
  UIFSMManager* fsm = FormQueue();
  if (!fsm) return;
  engine::Ref<ProcessBase> self(this);
  m_formWatch = fsm->AddLoadFailedListener(
      [self, key = std::move(key), onFailed = std::move(onFailed)](const std::string& failed) {
        ProcessBase* process = self.Get();
        // A failure after the flow has moved on is the next process's concern.
        if (!process || !process->Enabled() || failed != key) return;
        // Called without a test for an empty function, so the caller of WatchFormLoad must pass a
        // real one.
        onFailed();
      });
}

void ProcessBase::StopWatchingFormLoad() {
  if (m_formWatch == 0) return;
  if (UIFSMManager* fsm = FormQueue()) fsm->RemoveLoadFailedListener(m_formWatch);
  // Cleared even when the queue is already gone, so OnDestroy after OnDispose finds nothing left
  // to remove.
  m_formWatch = 0;
}

void ProcessBase::ChangeTo(int processType) {
  if (ProcessManager* manager = GameFrameEntry::FindModule<ProcessManager>()) manager->ChangeProcess(processType);
}

GameGlobalData* ProcessBase::Globals() {
  GameDataSystem* data = GameFrameEntry::FindModule<GameDataSystem>();
  return data ? data->GameGlobalData() : nullptr;
}

void ProcessBase::OnDestroy() {
  StopWatchingFormLoad();
  if (ProcessManager* manager = GameFrameEntry::FindModule<ProcessManager>()) manager->Forget(this);
}

}  // namespace avg
