#pragma once
// Waiting across frames without a routine of one's own: each operation
// starts a routine on the framework engine object (AppEngine::EngineInstance),
// which must exist; the routines end with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "src/core/waits/IWaitable.h"

namespace avg {

// The "done" signal handed to a listener.
using CWaitCoBreak = std::function<void()>;
// Starts some work and calls its CWaitCoBreak when the work is over.
using WaitCallbackDelegate = std::function<void(CWaitCoBreak breakCo)>;

class CWaitCo {
 public:
  using Waits = std::vector<std::shared_ptr<const IWaitable>>;

  // Waits until the listener signals; ends in the same frame when it
  // signals before returning.
  static engine::RoutineHandle WaitCallback(WaitCallbackDelegate func);
  // A callback that counts its own calls and calls `callback` on every call
  // from the `count`-th on (every call when `count` is 1 or less).
  static std::function<void()> After(int count, std::function<void()> callback);
  // Calls `okCallback` once no element should be waited for; at once when
  // none should.
  static void Wait(Waits waits, std::function<void()> okCallback);
  static void Wait(std::shared_ptr<const IWaitable> wait, std::function<void()> okCallback);
  // Calls `callback` after `time` seconds of game time.
  static engine::RoutineHandle TimeCallback(float time, std::function<void()> callback);

  static engine::Routine CoWaitCallback(WaitCallbackDelegate func);
  static engine::Routine CoWaitTrue(Waits waits, std::function<void()> okCallback);
  static engine::Routine CoTimeCallback(float time, std::function<void()> callback);
};

}  // namespace avg
