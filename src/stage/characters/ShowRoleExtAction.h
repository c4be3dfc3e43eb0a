#pragma once
// Puts one character on the stage from its state record text (RoleEmoArgs):
// made by the character model for a show or an expression change, and by a
// loaded save for each recorded character, so it rebuilds a character from
// its record alone.
//
// PreLoad queues both bundles and counts them for the character; Prepare
// waits for the bundles and loads the body picture and the face sheet; Do
// places the character (pool object, layer and sibling index, position with
// the camera arguments' shifts, size, strips, tint and opacity) and hands
// the record to the character model, which stores it and writes it into the
// stage-state record.
//
// Whatever goes wrong, the command completes and reports its end, so the
// batch (and a save's replay) goes on: a malformed or damaged text is logged
// and skipped; a bundle that nothing queued is loaded here; a bundle or
// picture that does not load is logged, its counts are given back and the
// character is not placed.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "src/stage/characters/RoleEmoArgs.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class AssetFileLoader;
class RoleAnim;

class ShowRoleExtAction : public ActionBase {
 public:
  explicit ShowRoleExtAction(std::string_view text = {});
  ~ShowRoleExtAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;

  bool IsValid() const { return m_valid; }
  // Where the character was placed (its local position); zero before Do.
  engine::Vec3 PlacedAt() const { return m_placedAt; }

  RoleEmoArgsPtr _RoleEmoArgs;
  std::shared_ptr<engine::Texture> body;
  std::shared_ptr<engine::Texture> face;
  bool error = false;
  bool done = false;
  std::vector<std::string> camArgsArr;
  int loadcount = 0;
  bool FrontDialog = true;

 private:
  // Both bundles loaded: start the two picture loads.
  void StartLoads();
  void OnLoaded(bool isBody, bool ok, std::shared_ptr<engine::Texture> tex);
  void Place();
  // The camera arguments applied to position p; returns the scale.
  float ApplyCamArgs(engine::Vec3& p, float& t, float& v);
  // A failed load gives back the bundle counts PreLoad took.
  void GiveBackCounts();

  bool m_valid = false;
  bool m_preloaded = false;
  bool m_counted = false;
  bool m_loadStarted = false;
  bool m_bundleFailed = false;
  engine::Vec3 m_placedAt{};
  // The two picture loads until the character model takes them over.
  std::shared_ptr<std::pair<AssetFileLoader*, AssetFileLoader*>> m_loaders;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
