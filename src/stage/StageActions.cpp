#include "src/stage/StageActions.h"

#include "src/core/GameEntry.h"
#include "src/stage/AdjustLayerAction.h"
#include "src/stage/AnimCreateAction.h"
#include "src/stage/AnimExecAction.h"
#include "src/stage/BGCreateAction.h"
#include "src/stage/CameraBatchTween.h"
#include "src/stage/CutInShowAction.h"
#include "src/stage/DisplayWordAction.h"
#include "src/stage/EffectAction.h"
#include "src/stage/FlagEffectAction.h"
#include "src/stage/ForwardBGArgsAction.h"
#include "src/stage/ImageCreateAction.h"
#include "src/stage/MainCameraRecordAction.h"
#include "src/stage/MixAction.h"
#include "src/stage/RoleDelAllAction.h"
#include "src/stage/SetDisplayColorAction.h"
#include "src/stage/SetShakeXAction.h"
#include "src/stage/SetShakeYAction.h"
#include "src/stage/SetUpShakeAction.h"
#include "src/stage/ShakeTween.h"
#include "src/stage/ShowRoleExtAction.h"
#include "src/stage/TextCreateAction.h"
#include "src/stage/TweenAction.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/ActionFactory.h"

namespace avg {

void RegisterStageActions(ActionFactory& factory) {
  factory.Register<TweenAction>("TweenAction");
  factory.Register<AdjustLayerAction>("AdjustLayerAction");
  factory.Register<ShowRoleExtAction>("ShowRoleExtAction");
  factory.Register<AnimCreateAction>("AnimCreateAction");
  factory.Register<AnimExecAction>("AnimExecAction");
  factory.Register<TextCreateAction>("TextCreateAction");
  factory.Register<BGCreateAction>("BGCreateAction");
  factory.Register<ImageCreateAction>("ImageCreateAction");
  factory.Register<CutInShowAction>("CutInShowAction");
  factory.Register<EffectAction>("EffectAction");
  factory.Register<MixAction>("MixAction");
  factory.Register<RoleDelAllAction>("RoleDelAllAction");
  factory.Register<CameraBatchTween>("CameraBatchTween");
  factory.Register<MainCameraRecordAction>("MainCameraRecordAction");
  factory.Register<DisplayWordAction>("DisplayWordAction");
  factory.Register<FlagEffectAction>("FlagEffectAction");
  factory.Register<SetDisplayColorAction>("SetDisplayColorAction");
  factory.Register<SetUpShakeAction>("SetUpShakeAction");
  factory.Register<SetShakeXAction>("SetShakeXAction");
  factory.Register<SetShakeYAction>("SetShakeYAction");
  // Not in the scripts' list, but made by name by the script interface.
  factory.Register<ShakeTween>("ShakeTween");
  factory.Register<ForwardBGArgsAction>("ForwardBGArgsAction");
}

namespace {

GameSaveDataCommandManager* Records() { return GameEntry::GameCommandDataMgr(); }

}  // namespace

void StageRecord::Add(ENUM_SAVE_COMMAND kind, std::string_view text) {
  if (auto* r = Records()) r->AddCommandInfo(kind, std::string(text));
}
void StageRecord::Remove(ENUM_SAVE_COMMAND kind) {
  if (auto* r = Records()) r->RemoveCommandInfo(kind);
}
void StageRecord::Update(ENUM_SAVE_COMMAND kind, std::string_view value) {
  if (auto* r = Records()) r->UpdateCommandInfo(kind, std::string(value));
}
bool StageRecord::Has(ENUM_SAVE_COMMAND kind) {
  auto* r = Records();
  return r && r->HasCommonadInfo(kind);
}
std::string StageRecord::Get(ENUM_SAVE_COMMAND kind) {
  auto* r = Records();
  if (!r || !r->Record()) return {};
  const std::string* text = r->Record()->CommandDic.Find(kind);
  return text ? *text : std::string();
}
void StageRecord::AddBG(int seed, std::string_view text) {
  if (auto* r = Records()) r->AddBGCommandInfo(std::to_string(seed), std::string(text));
}
std::string StageRecord::GetBG(int seed) {
  auto* r = Records();
  return r ? r->GetBGCommandInfo(std::to_string(seed)) : std::string();
}
void StageRecord::RemoveBG(int seed) {
  if (auto* r = Records()) r->RemoveBGCommandInfo(std::to_string(seed));
}

}  // namespace avg
