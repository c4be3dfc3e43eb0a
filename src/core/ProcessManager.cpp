/*
 * Moves control between registered processes through a list of raw pointers and one index into it.
 * A slot is set to null rather than erased, so the index keeps its meaning and lookups skip the
 * gaps. Processes are added first, then Run enters the one at the index; Update and ChangeProcess
 * work on that same entry.
 */
#include "src/core/ProcessManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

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
  return m_curProcessIndex < static_cast<int>(m_processList.size()) ? m_processList[m_curProcessIndex] : nullptr;
}

IProcess* ProcessManager::GetProcess(int processType) const {
  for (IProcess* p : m_processList)
    if (p && p->ProcessType() == processType) return p;
  return nullptr;
}

bool ProcessManager::HasProgess(int processType) const { return GetProcess(processType) != nullptr; }

void ProcessManager::ChangeProcess(int processType) {
  if (IProcess* process = GetProcess(processType)) ChangeProcess(process);
}

void ProcessManager::ChangeProcess(IProcess* process) {
  if (!process) return;
  int index = -1;
  for (size_t i = 0; i < m_processList.size(); ++i)
    if (m_processList[i] == process) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) return;
  IProcess* current = CurrentProcess();
  // The first process counts as current even before Run, so changing to it here does not enter it.
  if (current == process) return;
  std::any handOver;
  if (current) {
    // Read before OnDispose, because afterwards the old process is only compared by address, not
    // called. The slot is checked again since OnDispose may itself have changed the list.
    const bool autoDestroy = current->IsAutoDestroy();
    const int currentIndex = m_curProcessIndex;
    handOver = current->OnDispose();
    if (autoDestroy && currentIndex < static_cast<int>(m_processList.size()) &&
        m_processList[currentIndex] == current)
      m_processList[currentIndex] = nullptr;
  }
  // Set before OnEnter, so the new process is already the current one while its entry code runs.
  m_curProcessIndex = index;
  Log::Plain::Debug(engine::Format("Process {0} entered at frame {1}", process->ProcessType(), engine::Time::FrameCount()));
  process->OnEnter(std::move(handOver));
}

void ProcessManager::Run() {
  if (IProcess* process = CurrentProcess()) process->OnEnter(std::any());
}

void ProcessManager::Update(float delayTime, float realDelayTime) {
  if (IProcess* process = CurrentProcess()) process->OnUpdate(delayTime, realDelayTime);
}

void ProcessManager::OnDispose() {
  if (IProcess* process = CurrentProcess()) process->OnDispose();
  m_curProcessIndex = 0;
  m_processList.clear();
}

// Forgetting the current process makes CurrentProcess null: Update then does nothing, and the next
// change enters its target with empty data.
void ProcessManager::Forget(const IProcess* process) {
  for (IProcess*& p : m_processList)
    if (p == process) p = nullptr;
}

}  // namespace avg
