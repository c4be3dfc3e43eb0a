/*
 * Fetches the process manager on waking and, when asked, runs it if the reference still resolves.
 */
#include "src/frame/ProcessComponent.h"

#include "src/frame/GameFrameEntry.h"
#include "src/frame/ProcessManager.h"

namespace avg {

void ProcessComponent::Awake() { m_processManager = GameFrameEntry::GetModule<ProcessManager>(); }

void ProcessComponent::Run() {
  if (ProcessManager* manager = m_processManager.Get()) manager->Run();
}

}  // namespace avg
