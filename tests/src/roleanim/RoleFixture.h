#pragma once
// Puts a character on the running game's stage the way the show command
// lays one out, without its pictures' bundles: a record, its pooled object
// with a body and a face sheet made in memory, and its stage-state entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RoleEmoArgs.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"

namespace roleanimtest {

inline const std::string kEye =
    "startX:0 startY:0 fw:100 fh:50 x:10 y:120 frames:3 back:True edge:2 marginx:0 frame:-1 min:1 max:5";
inline const std::string kMouth =
    "startX:0 startY:50 fw:100 fh:50 x:10 y:60 frames:3 back:True edge:2 marginx:0 mouth:true ";

// The character `name` (voice name name + "V") at x, y on `layer` with
// opacity `alpha`; its state offset is (4, offsetY).
inline avg::RoleEmoArgsPtr PlaceRole(const std::string& name, float x, float y, int layer = 3, float alpha = 0,
                                     float offsetY = 0) {
  avg::RoleManager* roles = avg::GameEntry::RoleManager();
  avg::RolePoolSystem* pool = avg::GameEntry::GameSystem()->RolePoolSystem();
  auto rec = std::make_shared<avg::RoleEmoArgs>();
  rec->RoleName = name;
  rec->RoleVoiceName = name + "V";
  rec->BodyPath = name + "_body";
  rec->FacePath = name + "_face01";
  rec->BodyABName = "role/" + name;
  rec->FaceABName = "role/" + name;
  rec->PosX = x;
  rec->PosY = y;
  rec->OffsetX = 4;
  rec->OffsetY = offsetY;
  rec->Layer = layer;
  rec->Alpha = alpha;
  rec->Size = 1;
  rec->CharaColor = engine::Color::White();
  rec->IndexInLayer = -1;
  engine::GameObject* obj = pool->GetRoleObj(name);
  EXPECT_NE(obj, nullptr);
  avg::RoleAnim* anim = avg::RoleAnim::Of(obj);
  anim->SetRoleName(rec->RoleVoiceName);
  rec->IndexInLayer = anim->CreateUIImg(layer, false, -1);
  auto body = std::make_shared<engine::Texture>(320, 640);
  auto face = std::make_shared<engine::Texture>(300, 100);
  anim->InitBodyParentState(320, 640);
  anim->InitEyeState(face, kEye);
  anim->InitMouthState(face, kMouth);
  anim->InitBodyState(body, "");
  anim->ChangeRolePos(x + rec->OffsetX, y + rec->OffsetY, 0);
  anim->ChangeRoleScale(1, 1, 0);
  anim->ChangeRoleColor(engine::Color::White(), alpha);
  roles->AddRoleArgs(rec);
  return rec;
}

}  // namespace roleanimtest
