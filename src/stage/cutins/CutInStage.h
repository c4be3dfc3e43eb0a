#pragma once
// What the cut-in tweens share: the object store and the model of the
// running game, the picture of a cut-in object, and the rewrite of a
// group's record and its stage-state entry.
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg::cutin {

inline CutInPoolSystem* Pool() {
  return GameRegistry::Get<CutInPoolSystem>();
}

inline CutInManager* Model() { return GameRegistry::Get<CutInManager>(); }

// The raw image of the object's child "Role"; null when it has none.
inline engine::RawImage* Picture(engine::GameObject* obj) {
  engine::GameObject* role = obj ? obj->FindChild("Role") : nullptr;
  return role ? role->GetComponent<engine::RawImage>() : nullptr;
}

// When the group has a record: `change` edits it, then its text replaces
// the group's stage-state entry. Nothing for a group without a record.
template <typename F>
void Rewrite(std::string_view group, F&& change) {
  CutInManager* model = Model();
  CutInArgs* args = model ? model->GetCutInArgs(group) : nullptr;
  if (!args) return;
  change(*args);
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->UpdateRoleCommandInfo(group, args->ToString());
}

}  // namespace avg::cutin
