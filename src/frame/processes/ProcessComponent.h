#pragma once
// The process flow's scene component on "GameComponents": at creation it
// registers the eight processes, on its own object, in their fixed order;
// other parts ask it which process is current and change it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/IProcess.h"
#include "src/core/IProcessManager.h"

namespace avg {

class ProcessGameWorld;

class ProcessComponent : public engine::Component {
 public:
  // Registers Logo, PreLoad, PlayOPMovie, SDKLogin, TransferReturn,
  // HomeWorld, DramaWorld and Transfer, and lets the SDK's login answers
  // change the process.
  void Awake() override;

  // The current process's type, or None (0) with no manager or no current process.
  int CurrentProcessType() const;
  IProcess* CurrentProcess() const;
  IProcess* GetProcess(int processType) const;
  // Enters the first process with no data.
  void Run();
  void ChangeProcess(int processType);
  // The current process when it is the story process, else null.
  ::avg::ProcessGameWorld* ProcessGameWorld() const;

  // The T on this object; when there is none, adds one and registers it first.
  template <typename T>
  T* AddProcess() {
    if (T* existing = Owner().GetComponent<T>()) return existing;
    T* process = Owner().AddComponent<T>();
    if (IProcessManager* manager = m_processManager.Get()) manager->AddProcess(process);
    return process;
  }

 private:
  // The process manager module, through the interface; reads null once the
  // frame has disposed it.
  ModuleRef<IProcessManager> m_processManager;
};

}  // namespace avg
