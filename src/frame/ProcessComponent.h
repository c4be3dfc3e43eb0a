#pragma once
// The process flow's scene component on "GameComponents"; other parts ask it
// which process is current and change it.
#include "engine/core/Component.h"
#include "src/frame/GameFrameEntry.h"

namespace avg {

class ProcessManager;

class ProcessComponent : public engine::Component {
 public:
  void Awake() override;
  // Enters the first process with no data.
  void Run();

 private:
  ModuleRef<ProcessManager> m_processManager;
};

}  // namespace avg
