/*
 * Drives a wait object's routine from within a fibre and starts engine routines on the shared
 * scheduler.
 */
#include "src/core/waits/CFiberBase.h"

#include "src/core/waits/CFiber.h"

namespace avg {

Fiber CFiberBase::DoRun() {
  const std::shared_ptr<CFiberBase> keep = shared_from_this();
  // Cleared on each run, so the object can be waited on again.
  IsFinish = false;
  Fiber inner = Wait();
  while (inner.MoveNext()) co_yield std::move(inner.Current());
  IsFinish = true;
}

engine::RoutineHandle CFiberBase::StartRoutine(engine::Routine routine) {
  return CFiber::Instance()->StartRoutine(std::move(routine));
}

}  // namespace avg
