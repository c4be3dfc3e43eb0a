/*
 * Starts the process flow if a child has one; release halts updates and routines before disposing
 * the modules.
 */
#include "src/frame/GameFrame.h"

#include "engine/core/GameObject.h"
#include "src/frame/processes/ProcessComponent.h"

namespace avg {

void GameFrame::Start() {
  if (ProcessComponent* process = Owner().GetComponentInChildren<ProcessComponent>()) process->Run();
}

void GameFrame::Release() {
  SetIsRunning(false);
  StopAllRoutines();
  DoDestory();
}

}  // namespace avg
