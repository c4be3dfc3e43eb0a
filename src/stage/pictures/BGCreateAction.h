#pragma once
// Shows a background from its background argument text (BGActionArgs):
// PreLoad queues the picture bundle and counts it for the seed, Prepare
// waits for the bundle and loads the picture, Do shows it (at the recorded
// alpha: 0 for a new background, which its fade-in then shows), records it
// under its seed, unlocks it in the gallery and reports its end.
//
// The text may come from a damaged save: a malformed one is logged and the
// command completes without showing or recording anything, so the replay
// and the story go on. A command whose bundle was never queued (no preload
// barrier before it) queues it itself instead of waiting for ever.
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class BGCreateAction : public ActionBase {
 public:
  explicit BGCreateAction(std::string_view text = {});
  ~BGCreateAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;

  const BGActionArgs& Args() const { return bgArgs; }
  bool IsValid() const { return m_valid; }

  BGActionArgs bgArgs;
  std::shared_ptr<engine::Texture> tex2d;

 private:
  bool m_valid = false;
  bool m_preloaded = false;
  bool m_loadStarted = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
