#pragma once
// A wait object for fibres: its own waiting routine (Wait) runs as a fibre
// of its own, and a fibre that yields it resumes once that routine has
// ended. Made as a shared object (std::make_shared): DoRun keeps it alive
// while it runs.
#include <memory>

#include "engine/core/Routine.h"
#include "src/core/waits/Fiber.h"

namespace avg {

class CFiberBase : public std::enable_shared_from_this<CFiberBase> {
 public:
  virtual ~CFiberBase() = default;
  virtual Fiber Wait() = 0;

  // Runs Wait() to its end, passing on what it yields; IsFinish is true
  // once it has ended.
  Fiber DoRun();
  // Starts an engine routine on the scheduler object.
  engine::RoutineHandle StartRoutine(engine::Routine routine);

  bool IsFinish = false;
};

}  // namespace avg
