#include "src/story/runner/RegisterUIEvent.h"

#include "engine/core/Runtime.h"

namespace avg {

namespace {

RegisterUIEvent& Slot() {
  static RegisterUIEvent instance;
  return instance;
}

// Handlers set during a run hold that run's objects.
const bool s_endsWithTheRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  Slot().RefreshTalkViewEvent = nullptr;
  Slot().ClearTalkViewEvent = nullptr;
});

}  // namespace

RegisterUIEvent& RegisterUIEvent::Instance() {
  (void)s_endsWithTheRun;
  return Slot();
}

}  // namespace avg
