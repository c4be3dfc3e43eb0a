#include "src/story/ScriptWaitSystem.h"

#include <utility>

namespace avg {

void ScriptWaitSystem::StartWait(float time, std::function<void()> handle) {
  if (m_isSkip) {
    m_isSkip = false;
    totalTime = tempTime = 0;
  } else {
    totalTime = tempTime = time;
  }
  waitCompleteHandle = std::move(handle);
}

void ScriptWaitSystem::Update(float delayTime) {
  if (!(totalTime >= 0)) return;
  tempTime -= delayTime;
  if (tempTime > 0) return;
  // The handler may start the next wait; that one must survive the reset.
  std::function<void()> handle = std::move(waitCompleteHandle);
  waitCompleteHandle = nullptr;
  tempTime = totalTime = 0;
  if (handle) handle();
}

}  // namespace avg
