#include "src/story/runner/AVGRestrictSystem.h"

#include "engine/core/Runtime.h"

namespace avg {

namespace {

AVGRestrictSystem& Slot() {
  static AVGRestrictSystem instance;
  return instance;
}

// A run's restrictions do not reach the next run in the same process.
const bool s_endsWithTheRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Slot() = AVGRestrictSystem{}; });

}  // namespace

AVGRestrictSystem& AVGRestrictSystem::Instance() {
  (void)s_endsWithTheRun;
  return Slot();
}

}  // namespace avg
