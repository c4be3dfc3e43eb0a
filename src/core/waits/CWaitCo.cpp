/*
 * Calls back after a signal, a delay or a set of conditions, using coroutines started on the
 * framework engine object. Host fetches that object for each start and asserts that it exists.
 */
#include "src/core/waits/CWaitCo.h"

#include "src/core/AppEngine.h"
#include "src/core/Debuger.h"

namespace avg {
namespace {

AppEngine& Host() {
  AppEngine* engine = AppEngine::EngineInstance();
  Debuger::Assert(engine != nullptr, "CWaitCo needs the framework engine object");
  return *engine;
}

}  // namespace

engine::RoutineHandle CWaitCo::WaitCallback(WaitCallbackDelegate func) {
  return Host().StartRoutine(CoWaitCallback(std::move(func)));
}

std::function<void()> CWaitCo::After(int count, std::function<void()> callback) {
  // The counter is shared by copies of the returned function. With a count of 3, calls one and two
  // do nothing, and the third and every later one run the callback.
  auto calls = std::make_shared<long long>(0);
  return [count, calls, callback = std::move(callback)] {
    if (++*calls >= count) callback();
  };
}

void CWaitCo::Wait(Waits waits, std::function<void()> okCallback) {
  Host().StartRoutine(CoWaitTrue(std::move(waits), std::move(okCallback)));
}

void CWaitCo::Wait(std::shared_ptr<const IWaitable> wait, std::function<void()> okCallback) {
  Wait(Waits{std::move(wait)}, std::move(okCallback));
}

engine::RoutineHandle CWaitCo::TimeCallback(float time, std::function<void()> callback) {
  return Host().StartRoutine(CoTimeCallback(time, std::move(callback)));
}

engine::Routine CWaitCo::CoWaitCallback(WaitCallbackDelegate func) {
  // Shared, because func may keep the callback longer than this routine lives. If it is called
  // before func returns, no frame is waited.
  auto waiting = std::make_shared<bool>(true);
  func([waiting] { *waiting = false; });
  while (*waiting) co_await engine::NextFrame{};
}

engine::Routine CWaitCo::CoWaitTrue(Waits waits, std::function<void()> okCallback) {
  for (;;) {
    bool any = false;
    // All waits must be ready in the same check, and an empty list calls back without waiting a
    // frame.
    for (const auto& wait : waits)
      if (wait->ShouldWait()) {
        any = true;
        break;
      }
    if (!any) break;
    co_await engine::NextFrame{};
  }
  okCallback();
}

engine::Routine CWaitCo::CoTimeCallback(float time, std::function<void()> callback) {
  co_await engine::Seconds{time};
  callback();
}

}  // namespace avg
