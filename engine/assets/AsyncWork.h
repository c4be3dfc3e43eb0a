#pragma once
// The queue behind asynchronous bundle and asset loads: work queued during
// one frame runs in a later frame's BeforeUpdate phase, higher priority
// first, start order among equals. Without a running frame loop it runs at
// once, inside the call. The queue is the run's: work still waiting when its
// runtime ends is dropped unrun, its operation never done (registered in
// AsyncWork.cpp), since nothing of that run is left to take the result.
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

class AsyncWork {
 public:
  // `work` must complete `op` (Complete(true/false)); if it throws, the
  // operation completes not-ok.
  static void Queue(std::shared_ptr<AsyncOperation> op, std::function<void()> work);
  // Operations still waiting.
  static std::size_t Pending();
};

}  // namespace engine
