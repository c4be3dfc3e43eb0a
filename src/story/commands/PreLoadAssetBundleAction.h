#pragma once
// The bundle-preload barrier (Helper.PreLoadAssetBundleSet, and the first
// command of a list the process transfer rebuilds; straight into the task
// list, it reports to no batch). The task list's look-ahead preload stops
// at it. When it runs it holds the list while bundles and asset files that
// are no longer used still wait for release, then calls PreLoad on the
// commands behind it up to the next barrier and completes.
//
// Released loaders otherwise go only at the resource module's periodic
// collection, seconds away, so the barrier asks for the collection itself
// and the list goes on in the next frame. While it holds the list the
// loading indicator shows (through the hooks the wiring sets). Should
// loaders still wait after kMaxHeldFrames, it logs and goes on rather than
// hold the story.
#include <functional>

#include "src/story/runner/ActionBase.h"

namespace avg {

class PreLoadAssetBundleAction : public ActionBase {
 public:
  static constexpr int kMaxHeldFrames = 90;

  // Show / hide the loading indicator; set by the wiring, empty: nothing shown.
  static std::function<void()>& ShowIndicatorHook();
  static std::function<void()>& HideIndicatorHook();

  void Do() override;
  void Update(float time) override;
  void End() override;

  // The barrier held the list for released loaders.
  bool HeldTheList() const { return m_held; }

 private:
  static bool LoadersWaitForRelease();
  void Finish();

  bool m_held = false;
  bool m_indicatorShown = false;
  int m_frames = 0;
};

}  // namespace avg
