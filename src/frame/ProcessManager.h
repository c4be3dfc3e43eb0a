#pragma once
// The frame module that holds the registered processes and the current one.
#include <vector>

#include "src/frame/GameModule.h"
#include "src/frame/IProcess.h"

namespace avg {

class ProcessManager : public GameModule {
 public:
  int Priority() const override { return 10; }
  void Update(float delayTime, float realDelayTime) override;
  void OnDispose() override;

  // Appends a process; throws for a null process or a second one of a type.
  void AddProcess(IProcess* process);
  // Enters the process at the current position (the first) with no data.
  void Run();
  IProcess* CurrentProcess() const;

 private:
  std::vector<IProcess*> m_processList;  // the components are owned by their object
  int m_curProcessIndex = 0;
};

}  // namespace avg
