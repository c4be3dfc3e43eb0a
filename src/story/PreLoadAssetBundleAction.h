#pragma once
// The bundle-preload barrier: the task list's look-ahead preload stops here,
// and when it runs the commands behind it up to the next barrier get their
// PreLoad. Queued straight into the task list; it reports to no batch. The
// wait for released bundles comes with the resource layer's release list;
// until then the barrier preloads at once and completes.
#include "src/story/ActionBase.h"

namespace avg {

class PreLoadAssetBundleAction : public ActionBase {
 public:
  void Do() override;
};

}  // namespace avg
