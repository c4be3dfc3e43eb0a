#pragma once
// The frame module that holds the registered processes and the current one.
// Exactly one process is current; changing hands the data the old one returns
// on leaving to the new one's entry.
#include <vector>

#include "src/core/GameModule.h"
#include "src/core/IProcess.h"
#include "src/core/IProcessManager.h"

namespace avg {

class ProcessManager : public GameModule, public IProcessManager {
 public:
  int Priority() const override { return 10; }
  // The current process's OnUpdate with the same frame times.
  void Update(float delayTime, float realDelayTime) override;
  // Leaves the current process (its data is dropped) and empties the list.
  void OnDispose() override;

  // Appends a process; throws for a null process or a second one of a type.
  void AddProcess(IProcess* process) override;
  // Enters the process at the current position (the first) with no data.
  void Run() override;
  // The entry at the current position, or null.
  IProcess* CurrentProcess() const override;
  // The first registered process of the type, or null (also once its slot
  // has been emptied).
  IProcess* GetProcess(int processType) const override;
  bool HasProgess(int processType) const override;
  // Unregistered types and emptied slots are ignored.
  void ChangeProcess(int processType) override;
  // Leaves the current process and enters `process` with the data the old
  // one returned. A null process, one that is not in the list or the current
  // one does nothing.
  void ChangeProcess(IProcess* process) override;

  // Empties the slots that hold `process`, which is going away; the other
  // positions do not move.
  void Forget(const IProcess* process);

 private:
  std::vector<IProcess*> m_processList;  // the components are owned by their object
  int m_curProcessIndex = 0;
};

}  // namespace avg
