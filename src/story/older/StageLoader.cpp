/*
 * Lets loader code wait for a save's replay: Init notes how many commands are to be replayed, then
 * starts a routine that looks at the root queue once per frame until the replay is over.
 */
#include "src/story/older/StageLoader.h"

#include "src/story/older/AVGStage.h"

namespace avg {

namespace {

ActionManager* RootQueue() { return AVGStage::instance ? AVGStage::instance->Root() : nullptr; }

}  // namespace

StageLoader* StageLoader::LoadStage(std::string_view idx, LoaderDelgate onFinished) {
  return AutoNew<StageLoader>(idx, std::move(onFinished));
}

void StageLoader::Init(std::string_view url) {
  AbstractResourceLoader::Init(url);
  if (ActionManager* root = RootQueue()) totleNum = static_cast<float>(root->RecoverNumber);
  StartRoutine(WaitRecovery(Self<StageLoader>()));
}

// Holding a shared pointer keeps the loader alive across frames. With no stage, or no replay
// running, the loop ends before its first wait.
engine::Routine StageLoader::WaitRecovery(std::shared_ptr<StageLoader> self) {
  while (true) {
    ActionManager* root = RootQueue();
    if (!root || !root->IsRecvoering) break;
    co_await engine::NextFrame{};
  }
  self->OnFinish(nullptr);
}

float StageLoader::Progress() const {
  ActionManager* root = RootQueue();
  if (!root || !root->IsRecvoering) return 1.0f;
  // A save with no commands to replay has nothing left to wait for.
  if (totleNum <= 0) return 1.0f;
  return static_cast<float>(root->RecoverNumber) / totleNum;
}

}  // namespace avg
