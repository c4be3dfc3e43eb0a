/*
 * Moves a character's object to its goal and keeps its record in step. Execute fetches the record,
 * computes the goal, writes it and then jumps or starts a tween; the record is held until the end
 * so that the closing write reaches the same one. RoleTweenStage supplies records from RoleManager
 * and objects from RolePoolSystem.
 */
#include "src/stage/characters/RolePosTween.h"

#include "engine/core/Format.h"
#include "engine/tween/Tween.h"
#include "src/core/GameRegistry.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/ScriptGrid.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

// ---- shared by the character tweens

RoleManager* RoleTweenStage::Roles() { return GameRegistry::Get<RoleManager>(); }

RolePoolSystem* RoleTweenStage::Pool() {
  return GameRegistry::Get<RolePoolSystem>();
}

RoleEmoArgsPtr RoleTweenStage::Record(std::string_view name) {
  RoleManager* roles = Roles();
  return roles && !name.empty() ? roles->GetRoleArgs(name) : nullptr;
}

engine::GameObject* RoleTweenStage::Object(std::string_view name) {
  RolePoolSystem* pool = Pool();
  return pool && Record(name) ? pool->GetRoleObj(name) : nullptr;
}

void RoleTweenStage::Keep(std::string_view name, const RoleEmoArgsPtr& record) {
  // Compared by pointer: if a later show stored a new record under the same name, this older one
  // must not overwrite it.
  if (!record || Record(name) != record) return;
  if (GameSaveDataCommandManager* state = GameRegistry::Get<GameSaveDataCommandManager>())
    state->UpdateRoleCommandInfo(name, record->ToString());
  if (RoleManager* roles = Roles()) roles->UpdateRoleArgs(name, record);
}

// ---- the move

namespace {

std::optional<int> CamInt(std::string_view text, std::string_view neutral) {
  if (text.empty() || text == neutral) return std::nullopt;
  return AVGUtils::ParseInt(text);
}

}  // namespace

float RolePosTween::SizeFactor(std::string_view size) {
  const std::optional<int> n = CamInt(size, "DEF_SIZE");
  return n ? static_cast<float>(*n) / 100.0f : 1.0f;
}

float RolePosTween::ShiftX(std::string_view posx) {
  const std::optional<int> n = CamInt(posx, "POS_X");
  return n ? -ScriptGrid::StageX(static_cast<float>(*n)) : 0.0f;
}

float RolePosTween::ShiftY(std::string_view posy, float size, float y, float offsetY) {
  const std::optional<int> n = CamInt(posy, "POS_Y");
  if (!n) return 0;
  const float d = ScriptGrid::StageY(static_cast<float>(*n));
  const float y0 = y + offsetY;
  // At size 1, y 0 and no offset the limit is 1018 - 360 = 658, so a posy of 544 (720 on stage) is
  // cut to 658. At size 1.5 the limit is 1167 and 720 stays.
  const float limit = size * static_cast<float>(RoleManager::RoleExtraHeight + 360) - 360.0f - offsetY;
  return d + y0 > limit ? limit - y0 : d;
}

engine::GameObject* RolePosTween::GetTarget() { return RoleTweenStage::Object(_args ? _args->RoleName : ""); }

void RolePosTween::Execute() {
  _record = RoleTweenStage::Record(_args ? _args->RoleName : "");
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  if (!_record || !target) {
    // A null record also makes a later Write do nothing.
    _record = nullptr;
    CannotStart(engine::Format("no character \"{0}\" on stage to move", _args ? _args->RoleName : ""));
    return;
  }
  const RoleEmoArgs& rec = *_record;
  const float size = SizeFactor(_args->CamArgsSize);
  _x = _args->x + ShiftX(_args->CamArgsPosX);
  _y = _args->y + ShiftY(_args->CamArgsPosY, size, _args->y, rec.OffsetY);
  // The offsets go into the object's goal only. The record keeps _x and _y without them, because
  // they are added again when the character is placed from it.
  const engine::Vec3 goal{_x + rec.OffsetX + rec.CamPosX, _y + rec.OffsetY + rec.CamPosY, target->LocalPosition().z};
  Write();
  if (Skipping()) {
    target->SetLocalPosition(goal);
    OnTweenComplete();
    return;
  }
  engine::Tween move = engine::Tween::MoveLocal(target, goal, _args->Time);
  move.SetEase(EaseOf());
  Track(move, [this] { OnTweenComplete(); });
}

void RolePosTween::Write() const {
  if (!_record) return;
  _record->PosX = _x;
  _record->PosY = _y;
  RoleTweenStage::Keep(_args->RoleName, _record);
}

// Stores the goal, not the object's present position.
void RolePosTween::TweenDispose() { Write(); }

}  // namespace avg
