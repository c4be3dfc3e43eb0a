/*
 * Builds the process flow and passes requests on to the process manager. Awake adds a component
 * for each process to this object and hands it to the manager module. The queries and changes
 * below then go to that manager through m_processManager, which Awake sets, so Awake has to run
 * first. The SDK's login answers arrive by a callback and take the same ChangeProcess path as
 * other callers.
 */
#include "src/frame/processes/ProcessComponent.h"

#include "engine/core/Ref.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/ProcessManager.h"
#include "src/frame/processes/ProcessGameWorld.h"
#include "src/frame/processes/ProcessHomeWorld.h"
#include "src/frame/processes/ProcessLogo.h"
#include "src/frame/processes/ProcessPlayOPMovie.h"
#include "src/frame/processes/ProcessPreload.h"
#include "src/frame/processes/ProcessSDKLogin.h"
#include "src/frame/processes/ProcessTransfer.h"
#include "src/frame/processes/ProcessTransferToPlayOpMovie.h"
#include "src/frame/sdk/SDKManager.h"

namespace avg {

namespace {

// The process lives as a component on the owner, and the manager is given a pointer to it.
template <typename T>
void Register(engine::GameObject& owner, IProcessManager& manager) {
  manager.AddProcess(owner.AddComponent<T>());
}

}  // namespace

void ProcessComponent::Awake() {
  ProcessManager* module = GameFrameEntry::GetModule<ProcessManager>();
  m_processManager = module;
  IProcessManager* manager = module;
  // Run enters the first process, so ProcessLogo has to stay at the head of this list.
  Register<ProcessLogo>(Owner(), *manager);
  Register<ProcessPreload>(Owner(), *manager);
  Register<ProcessPlayOPMovie>(Owner(), *manager);
  Register<ProcessSDKLogin>(Owner(), *manager);
  Register<ProcessTransferToPlayOpMovie>(Owner(), *manager);
  Register<ProcessHomeWorld>(Owner(), *manager);
  Register<::avg::ProcessGameWorld>(Owner(), *manager);
  Register<ProcessTransfer>(Owner(), *manager);

  // The SDK's answers move the flow on (the title after a login, TransferReturn
  // for another attempt); the SDK module may outlive this component.
  engine::Ref<ProcessComponent> self(this);
  GameFrameEntry::GetModule<SDKManager>()->changeProcess = [self](ENUM_PROCESSTYPE type) {
    // The Ref is resolved at each answer; once the component is gone it gives null and the answer
    // is dropped.
    if (ProcessComponent* component = self.Get()) component->ChangeProcess(static_cast<int>(type));
  };
}

int ProcessComponent::CurrentProcessType() const {
  IProcess* current = CurrentProcess();
  return current ? current->ProcessType() : static_cast<int>(ENUM_PROCESSTYPE::None);
}

IProcess* ProcessComponent::CurrentProcess() const {
  // Fetched again on each call and not kept, because the frame can dispose the manager while this
  // component still lives.
  IProcessManager* manager = m_processManager.Get();
  return manager ? manager->CurrentProcess() : nullptr;
}

IProcess* ProcessComponent::GetProcess(int processType) const {
  IProcessManager* manager = m_processManager.Get();
  return manager ? manager->GetProcess(processType) : nullptr;
}

void ProcessComponent::Run() {
  if (IProcessManager* manager = m_processManager.Get()) manager->Run();
}

void ProcessComponent::ChangeProcess(int processType) {
  if (IProcessManager* manager = m_processManager.Get()) manager->ChangeProcess(processType);
}

::avg::ProcessGameWorld* ProcessComponent::ProcessGameWorld() const {
  IProcess* current = CurrentProcess();
  // The type is compared before the cast, so the title or the logo gives null here; a process that
  // reports DramaWorld but is of another class still ends as null through the dynamic_cast.
  if (!current || current->ProcessType() != static_cast<int>(ENUM_PROCESSTYPE::DramaWorld)) return nullptr;
  return dynamic_cast<::avg::ProcessGameWorld*>(current);
}

}  // namespace avg
