#pragma once
// Plays, stops or stops every effect ("mode:play", "mode:stop",
// "mode:stopall"), with "effid" the play number, "name" the effect's script
// name and "posx"/"posy" its position (both or neither; (0, 0, 0) without).
//
// A play loads before it runs: PreLoad queues the effect's bundles and counts
// them with the effect system, Prepare waits for the first and loads the
// template from it, and the load makes one copy of it (kept hidden until the
// stage roots place it). Do stops a play still under the same number, hands
// the copy, the loader and the bundles to the effect system and plays. A
// name without a row, a bundle that does not load or a template that is not
// in it: logged, the play is recorded and shows nothing, and the command
// goes on.
//
// In Normal and Auto the command reports as it runs and the effect plays on.
// In the skip modes it reports when the effect has finished or when the
// player returns to Normal (that return also cuts the next timed wait),
// whichever is first, and only once. Stops report as they run.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/stage/effects/EffectSystem.h"
#include "src/story/runner/ActionBase.h"

namespace engine { class GameObject; }

namespace avg {

class AbstractResourceLoader;
class EffectWait;

class EffectAction : public ActionBase {
 public:
  explicit EffectAction(std::string_view text = {});
  ~EffectAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;
  LoadingState GetLoadingState() const override { return ActionLoadingState; }

  void OnEffectActionComplete();
  void OnResumeSpeedModelClickEvent();

  ActionBase::ArgDict sd;
  std::string effname;
  std::int32_t effid = 0;
  std::string mode;
  std::optional<EffectObj> effobj;
  engine::Vec3 pos;

  engine::GameObject* LoadedCopy() const { return m_copy.Get(); }

 private:
  void ReleaseUnused();

  bool m_preloaded = false;
  bool m_loadStarted = false;
  std::vector<std::string> m_counted;  // bundles counted in the effect system, not yet handed over
  AbstractResourceLoader* m_loader = nullptr;
  engine::Ref<engine::GameObject> m_copy;
  std::shared_ptr<EffectWait> m_wait;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
