/*
 * Holds the task list while released loaders wait to be collected. Do either finishes at once or
 * goes to Running and shows the indicator; Update then asks for a collection on each call until no
 * loader waits or the frame limit is reached. Both ways end in Finish, which starts the preload of
 * the list and hides the indicator.
 */
#include "src/story/commands/PreLoadAssetBundleAction.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

namespace {

struct IndicatorHooks {
  std::function<void()> show;
  std::function<void()> hide;
};

// The hooks are built on first use, so they exist however early a caller sets them.
IndicatorHooks& Hooks() {
  static IndicatorHooks hooks;
  return hooks;
}

// Empties both hooks when a run ends, so that callbacks set for one run are not called in the
// next.
const bool s_hooksEndWithTheRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Hooks() = {}; });

}  // namespace

std::function<void()>& PreLoadAssetBundleAction::ShowIndicatorHook() {
  (void)s_hooksEndWithTheRun;
  return Hooks().show;
}

std::function<void()>& PreLoadAssetBundleAction::HideIndicatorHook() {
  (void)s_hooksEndWithTheRun;
  return Hooks().hide;
}

bool PreLoadAssetBundleAction::LoadersWaitForRelease() { return AbstractResourceLoader::UnUsesLoadersCount() > 0; }

void PreLoadAssetBundleAction::Do() {
  // Nothing to wait for: the list goes on without showing the indicator.
  if (!LoadersWaitForRelease()) {
    Finish();
    return;
  }
  m_held = true;
  state = ActionState::Running;
  Log::Plain::Debug(engine::Format("PreLoadAssetBundleAction: {0} released loaders wait; the story is held",
                                   AbstractResourceLoader::UnUsesLoadersCount()));
  if (const auto& show = ShowIndicatorHook()) {
    m_indicatorShown = true;
    show();
  }
  // Even if this call frees every loader, the command stays Running until the next Update sees it.
  KResourceModule::Collect();
}

void PreLoadAssetBundleAction::Update(float) {
  if (LoadersWaitForRelease()) {
    // The count goes up before the test: updates 1 to 89 collect and wait, the 90th logs and falls
    // through to Finish.
    if (++m_frames < kMaxHeldFrames) {
      KResourceModule::Collect();
      return;
    }
    Log::Warning("PreLoadAssetBundleAction: {0} released loaders still wait after {1} frames; the story goes on",
                 AbstractResourceLoader::UnUsesLoadersCount(), m_frames);
  }
  Finish();
}

void PreLoadAssetBundleAction::Finish() {
  if (AVGModule* module = AVGModule::Current())
    if (AVGActionManager* list = module->CurAM()) list->StartPreload();
  state = ActionState::Complete;
  // Hides only what this command showed, and only once.
  if (m_indicatorShown) {
    m_indicatorShown = false;
    if (const auto& hide = HideIndicatorHook()) hide();
  }
}

void PreLoadAssetBundleAction::End() {}

}  // namespace avg
