/*
 * Brings work to the main thread and holds back calls until a component is ready. KAsyncManager
 * queues calls under a lock and runs them in its Update; KAsync finds the manager and queues
 * there. KAsyncBehaviour keeps its own list, which is released when the component is marked ready,
 * and AsyncCalls waits on several such components with a routine hosted by AppEngine.
 */
#include "src/core/KAsyncManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {

namespace {

engine::Ref<KAsyncManager>& Current() {
  static engine::Ref<KAsyncManager> current;
  return current;
}

const bool kResetAtEndOfRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { KAsyncManager::Reset(); });

}  // namespace

KAsyncManager* KAsyncManager::Instance() {
  (void)kResetAtEndOfRun;
  // Stops a late caller from creating a new manager object outside a run or after the application
  // has quit.
  if (!engine::Runtime::Current() || IsApplicationQuited()) return nullptr;
  if (KAsyncManager* live = Current().Get()) return live;
  engine::GameObject* obj = engine::GameObject::FindRoot(kObjectName);
  if (!obj) {
    obj = engine::GameObject::Create(kObjectName);
    obj->DontDestroyOnLoad();
  }
  // The object found by name may lack the component, so it is added only when missing and a second
  // manager is not put on it.
  KAsyncManager* manager = obj->GetComponent<KAsyncManager>();
  if (!manager) manager = obj->AddComponent<KAsyncManager>();
  Current() = engine::Ref<KAsyncManager>(manager);
  return manager;
}

void KAsyncManager::Reset() { Current() = engine::Ref<KAsyncManager>(); }

void KAsyncManager::AddMainThreadCall(std::function<void()> call) {
  if (!call) return;
  std::lock_guard lock(m_lock);
  _mainThreadCallbacks.push_back(std::move(call));
}

std::size_t KAsyncManager::PendingCount() const {
  std::lock_guard lock(m_lock);
  return _mainThreadCallbacks.size();
}

void KAsyncManager::Update() {
  // Moved out under the lock and run outside it: a call may queue another,
  // which then waits for the next frame instead of deadlocking.
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(m_lock);
    calls.swap(_mainThreadCallbacks);
  }
  // One failing call is logged and the others still run.
  for (auto& call : calls) engine::Guarded("KAsyncManager main-thread call", call);
}

void KAsyncManager::AddThread(std::jthread* thread) {
  if (thread) _threads.insert(thread);
}

void KAsyncManager::StopAllThreads() {
  // Only asks each thread to stop and does not wait for it. The set holds plain pointers, so every
  // registered jthread must outlive this call.
  for (std::jthread* thread : _threads) thread->request_stop();
  _threads.clear();
}

void KAsyncManager::OnApplicationQuit() {
  KBehaviour::OnApplicationQuit();
  StopAllThreads();
}

void KAsyncManager::OnDestroy() {
  OnDestroyStep();
  StopAllThreads();
  // Another manager may be the cached one by now; only this one's own reference is dropped.
  if (Current().Get() == this) Current() = engine::Ref<KAsyncManager>();
}

// True means the call was handed to a manager, not that it has run; false means there was no
// manager and the call is dropped.
bool KAsync::AddMainThreadCall(std::function<void()> call) {
  KAsyncManager* manager = KAsyncManager::Instance();
  if (!manager) return false;
  manager->AddMainThreadCall(std::move(call));
  return true;
}

// A call made when ready runs at once and its exceptions reach the caller, whereas a held call
// runs later under the guard in SetCanAsyncCall.
void KAsyncBehaviour::AsyncCall(std::function<void()> call) {
  if (!call) return;
  if (CanAsyncCall()) {
    call();
    return;
  }
  _callbacks.push_back(std::move(call));
}

void KAsyncBehaviour::SetCanAsyncCall(bool ready) {
  // Set before the held calls run, because AsyncCall tests readiness to decide between running and
  // holding.
  _canAsyncCall = ready;
  if (ready) {
    // Taken first: a held call may hold another (it then runs at once, as
    // the component is ready now).
    std::vector<std::function<void()>> held;
    held.swap(_callbacks);
    for (auto& call : held) engine::Guarded("KAsyncBehaviour held call", call);
  }
#ifndef NDEBUG
  if (!_firstTouchCanAsyncCalled) {
    _firstTouchCanAsyncCalled = true;
    if (AppEngine* host = AppEngine::EngineInstance()) host->StartRoutine(ReadyCheck());
  }
#else
  _firstTouchCanAsyncCalled = true;
#endif
}

engine::Routine KAsyncBehaviour::ReadyCheck() {
  // The component can be destroyed during the wait, so after resuming it is reached only through
  // this reference, not through this.
  engine::Ref<KAsyncBehaviour> self(this);
  if (CanAsyncCall()) co_return;
  co_await engine::Seconds{kReadyCheckSeconds};
  KAsyncBehaviour* me = self.Get();
  if (me && !me->CanAsyncCall())
    Log::Plain::Error(engine::Format("[KAsyncBehaviour]超过10秒，组件还是不能CanAsyncCall!是否程序有错？ {0}",
                                     me->Owner().Name()));
}

engine::RoutineHandle KAsyncBehaviour::AsyncCalls(std::vector<engine::Ref<KAsyncBehaviour>> asyncs,
                                                  std::function<void()> callback) {
  AppEngine* host = AppEngine::EngineInstance();
  if (!host) return {};
  // The list and callback are parameters rather than captures: a coroutine keeps its parameters in
  // its own frame, while captures would go with the lambda object when AsyncCalls returns.
  auto routine = [](std::vector<engine::Ref<KAsyncBehaviour>> list, std::function<void()> done) -> engine::Routine {
    for (;;) {
      bool waiting = false;
      // A destroyed component counts as done. With one ready, one destroyed and one unready, only
      // the last holds up the callback; an empty list calls it without waiting a frame.
      for (auto& ref : list)
        if (KAsyncBehaviour* b = ref.Get(); b && !b->CanAsyncCall()) waiting = true;
      if (!waiting) break;
      co_await engine::NextFrame{};
    }
    if (done) done();
  };
  return host->StartRoutine(routine(std::move(asyncs), std::move(callback)));
}

}  // namespace avg
