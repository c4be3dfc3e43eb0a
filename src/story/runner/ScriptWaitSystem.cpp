/*
 * Counts one wait down to zero, then clears its times, owner and handler before running the
 * handler once.
 */
#include "src/story/runner/ScriptWaitSystem.h"

#include <cmath>
#include <utility>

#include "src/core/Log.h"

namespace avg {

void ScriptWaitSystem::StartWait(float time, std::function<void()> handle) {
  StartWait(time, std::move(handle), {});
  // The other overload marks the wait as owned. Without this reset the empty weak pointer would
  // read as expired and the wait would be dropped unfired.
  m_hasOwner = false;
}

void ScriptWaitSystem::StartWait(float time, std::function<void()> handle, std::weak_ptr<const void> owner) {
  if (!std::isfinite(time) || time < 0) {
    Log::Warning("[ScriptWaitSystem] A wait of {0} seconds lasts 0 seconds", time);
    time = 0;
  }
  if (m_isSkip) {
    m_isSkip = false;
    totalTime = tempTime = 0;
  } else {
    totalTime = tempTime = time;
  }
  waitCompleteHandle = std::move(handle);
  m_owner = std::move(owner);
  m_hasOwner = true;
}

void ScriptWaitSystem::Update(float delayTime) {
  if (!(totalTime >= 0)) return;
  if (m_hasOwner && m_owner.expired() && waitCompleteHandle) {
    ClearWait();
    return;
  }
  tempTime -= delayTime;
  // A wait of 0.5 stepped by 0.2 leaves 0.3, then 0.1, and fires in the third step; the overshoot
  // is not carried into the next wait.
  if (tempTime > 0) return;
  // The handler may start the next wait; that one must survive the reset.
  std::function<void()> handle = std::move(waitCompleteHandle);
  waitCompleteHandle = nullptr;
  m_owner.reset();
  m_hasOwner = false;
  tempTime = totalTime = 0;
  if (handle) handle();
}

void ScriptWaitSystem::ClearWait() {
  waitCompleteHandle = nullptr;
  m_owner.reset();
  m_hasOwner = false;
  tempTime = totalTime = 0;
}

}  // namespace avg
