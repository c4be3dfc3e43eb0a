#include "src/frame/ProcessComponent.h"

#include "src/frame/GameFrameEntry.h"
#include "src/frame/ProcessManager.h"

namespace avg {

void ProcessComponent::Awake() { m_processManager = GameFrameEntry::GetModule<ProcessManager>(); }

void ProcessComponent::Run() {
  if (m_processManager) m_processManager->Run();
}

}  // namespace avg
