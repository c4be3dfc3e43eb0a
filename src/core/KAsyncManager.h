#pragma once
// The one place another thread may hand work to the main thread. Calls
// queued through KAsync::AddMainThreadCall run on the main thread at the
// manager's next frame, each once and in queue order; a call queued while a
// drain runs waits for the next frame. The manager lives on a hidden object
// "[AsyncManager]" that survives scene loads, made on first use.
//
// KAsyncBehaviour holds calls back until the component declares itself
// ready (CanAsyncCall), then runs them in the order they came.
#include <functional>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "src/core/KBehaviour.h"

namespace avg {

class KAsyncManager : public KBehaviour {
 public:
  static constexpr std::string_view kObjectName = "[AsyncManager]";

  // Null while no runtime runs or once the application is quitting; else
  // the manager, made on first use.
  static KAsyncManager* Instance();

  // Thread-safe.
  void AddMainThreadCall(std::function<void()> call);
  // Calls waiting for the next drain (thread-safe).
  std::size_t PendingCount() const;

  void Update() override;
  // Nothing in the game starts worker threads; a registered one is asked to
  // stop (std::jthread) and forgotten.
  void StopAllThreads();
  void AddThread(std::jthread* thread);

  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The end of a run: the hidden object is gone with the runtime.
  static void Reset();

 private:
  mutable std::mutex m_lock;
  std::vector<std::function<void()>> _mainThreadCallbacks;
  std::set<std::jthread*> _threads;
};

class KAsync {
 public:
  // Queues `call` for the main thread; false (and the call dropped) when
  // there is no manager (no runtime, or the application is quitting).
  static bool AddMainThreadCall(std::function<void()> call);
};

class KAsyncBehaviour : public KBehaviour {
 public:
  // Runs `call` at once when ready, else holds it.
  void AsyncCall(std::function<void()> call);
  virtual bool CanAsyncCall() const { return _canAsyncCall; }
  // Setting true runs the held calls in the order they came.
  virtual void SetCanAsyncCall(bool ready);
  std::size_t HeldCount() const { return _callbacks.size(); }

  // A routine on the framework engine that runs `callback` once no present
  // component of `asyncs` is still not ready.
  static engine::RoutineHandle AsyncCalls(std::vector<engine::Ref<KAsyncBehaviour>> asyncs,
                                          std::function<void()> callback);

  // Seconds a component may stay not ready before a debug build reports it.
  static constexpr float kReadyCheckSeconds = 20;

 private:
  engine::Routine ReadyCheck();
  std::vector<std::function<void()>> _callbacks;
  bool _firstTouchCanAsyncCalled = false;
  bool _canAsyncCall = false;
};

}  // namespace avg
