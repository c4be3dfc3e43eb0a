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
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/lua/LuaValue.h"
#include "engine/render/Texture.h"
#include "src/stage/characters/RoleEmoArgs.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class AssetFileLoader;
class RawImageAnim;
class RoleAnim;

class ShowRoleExtAction : public ActionBase {
 public:
  explicit ShowRoleExtAction(std::string_view text = {});
  ~ShowRoleExtAction() override;

  void PreLoad() override;
  void Prepare() override;
  void Do() override;
  // Complete once Do has run. A failed load before Do does not end the
  // command early: Do still runs and counts the batch member.
  ActionState GetState() const override;
  // The older driver's recovery: no fade-in, Do, then one frame.
  engine::Routine Recover() override;

  // ---- the older driver's script-table path
  using ActionBase::Create;
  // Reads the pictures, expression, eye frame and the animation arguments'
  // position, face text and eye and mouth strip texts from a script table
  // (see the fields below). Missing entries read as empty texts and zeros.
  void Create(const engine::LuaTable& table);
  // The pooled character named Name, when there is one: moved to
  // (offx, offy, offz) added to its place, body, eye and mouth strips set
  // again from the loaded pictures.
  void UpdateUIImgAndResetPosition();
  // The offsets; the alpha is not used.
  void UpdateArgs(float x, float y, float alpha);
  void UpdateFuncType(std::string_view functype) { FuncType = std::string(functype); }
  // Takes the offsets, scale and function type of another entrance.
  void UpdateAction(const ShowRoleExtAction& other);
  // The child of `node` named `child` (made at local position 0 and scale 1
  // when missing) and its frame animator (added when missing); null without
  // a node.
  static RawImageAnim* getChildAnim(engine::GameObject* node, std::string_view child);
  // The value's text and a line break; a line break alone for nil.
  static std::string addParam(const engine::LuaValue& value);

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

  // The older script-table path's fields.
  std::string Name;
  std::string Path;
  float offx = 0, offy = 0, offz = 0;
  float Scale = 0;
  float FadeinTime = 0;
  std::string bodyPath;
  std::string facePath;
  // "fw:{eyeStartX} x:{facePos.x} y:{facePos.y}".
  std::string faceArgs;
  // "startX:.. startY:.. fw:.. fh:.. x:.. y:.. frames:.. back:.." of each strip.
  std::string eyesArgs;
  std::string mouthArgs;
  std::string emotion;
  float rolePosx = 0, rolePosy = 0;
  std::int64_t eyeFrame = 0;
  int RoleLayer = 0;
  std::string FuncType;
  engine::LuaTable animArgs;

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
