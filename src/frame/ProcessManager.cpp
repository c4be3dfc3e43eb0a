/*
 * Keeps the processes in the order they were added and passes the start, frame and dispose calls
 * to the one at the current index.
 */
#include "src/frame/ProcessManager.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace avg {

void ProcessManager::AddProcess(IProcess* process) {
  if (!process) throw std::invalid_argument("ProcessManager AddProcess error. process==null");
  for (IProcess* p : m_processList)
    if (p && p->ProcessType() == process->ProcessType())
      throw std::invalid_argument(
          engine::Format("ProcessManager AddProcess error. processType={0} exist.", process->ProcessType()));
  m_processList.push_back(process);
}

IProcess* ProcessManager::CurrentProcess() const {
  // Only the upper bound is tested, so the index must not be negative. With an empty list 0 < 0
  // fails and the callers get null and do nothing.
  return m_curProcessIndex < static_cast<int>(m_processList.size()) ? m_processList[m_curProcessIndex] : nullptr;
}

void ProcessManager::Run() {
  if (IProcess* process = CurrentProcess()) process->OnEnter(std::any());
}

void ProcessManager::Update(float delayTime, float realDelayTime) {
  if (IProcess* process = CurrentProcess()) process->OnUpdate(delayTime, realDelayTime);
}

void ProcessManager::OnDispose() {
  // Must come before the clear, which drops the pointers without deleting the objects.
  if (IProcess* process = CurrentProcess()) process->OnDispose();
  m_curProcessIndex = 0;
  m_processList.clear();
}

}  // namespace avg
