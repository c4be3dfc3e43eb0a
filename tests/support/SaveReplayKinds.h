#pragma once
// The save replay table as the game's wiring fills it at start-up, for tests
// that plan a replay without a main scene. The table is emptied at the end
// of every run, so call it after any runtime of the test has ended.
#include "src/stage/StageActions.h"
#include "src/story/runner/StoryActions.h"

namespace testsupport {

inline void RegisterSaveReplayKinds() {
  avg::RegisterStorySaveReplays();
  avg::RegisterStageSaveReplays();
}

}  // namespace testsupport
