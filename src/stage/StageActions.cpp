/*
 * Ties the stage's action classes to the names they are made by, and gives stage code a short way
 * to the saved stage records. One function registers the classes with the action factory, and
 * another states which class name belongs to each kind of saved command. The StageRecord functions
 * forward to the save command manager, looked up anew on each call. Without a manager, writes are
 * dropped and reads come back false or empty, so callers need no check of their own.
 */
#include "src/stage/StageActions.h"

#include "src/core/GameRegistry.h"
#include "src/stage/AdjustLayerAction.h"
#include "src/stage/objects/AnimCreateAction.h"
#include "src/stage/objects/AnimExecAction.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "src/stage/camera/CameraBatchTween.h"
#include "src/stage/cutins/CutInShowAction.h"
#include "src/stage/objects/DisplayWordAction.h"
#include "src/stage/effects/EffectAction.h"
#include "src/stage/effects/FlagEffectAction.h"
#include "src/stage/pictures/ForwardBGArgsAction.h"
#include "src/stage/pictures/ImageCreateAction.h"
#include "src/stage/camera/MainCameraRecordAction.h"
#include "src/stage/objects/MixAction.h"
#include "src/stage/characters/RoleDelAllAction.h"
#include "src/stage/effects/SetDisplayColorAction.h"
#include "src/stage/camera/SetShakeAction.h"
#include "src/stage/camera/SetUpShakeAction.h"
#include "src/stage/camera/ShakeTween.h"
#include "src/stage/characters/ShowRoleExtAction.h"
#include "src/stage/objects/TextCreateAction.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/state/SaveCommandKinds.h"
#include "src/story/runner/ActionFactory.h"

namespace avg {

// Each key is a plain string spelled like its class. Renaming a class does not change its key, and
// text that still uses the old key depends on it staying the same.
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

// The class names here are strings the compiler cannot check against the factory. Each one matches
// a key registered in RegisterStageActions, so a change to a key there has to be made here too.
// Several kinds may share a class, as FadeOut and SlideTween both name TweenAction.
void RegisterStageSaveReplays() {
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::FadeOut), .ClassName = "TweenAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::SlideTween)), .ClassName = "TweenAction"});
  // The only kind that names two classes: FlagClassName gives a second one beside the usual
  // EffectAction.
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::Effect), .ClassName = "EffectAction", .FlagClassName = "FlagEffectAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::Role), .ClassName = "ShowRoleExtAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::CutIn), .ClassName = "CutInShowAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::FG)), .ClassName = "ImageCreateAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::Item)), .ClassName = "ImageCreateAction"});
  // Backgrounds are entered under two kinds, the literal "BG" and SaveCommandKind::BG, and both
  // lead to BGCreateAction.
  RegisterSaveCommandReplay({.Kind = "BG", .ClassName = "BGCreateAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandKind::BG), .ClassName = "BGCreateAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::AdjustLayer)), .ClassName = "AdjustLayerAction"});
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::ScreenRender)), .ClassName = "SetDisplayColorAction"});
  // The only entry that sets RunsLast; the others leave it at its default.
  RegisterSaveCommandReplay({.Kind = std::string(SaveCommandName(ENUM_SAVE_COMMAND::MainCamera)), .ClassName = "MainCameraRecordAction", .RunsLast = true});
}

namespace {

// May give null, so every caller tests the pointer before using it.
GameSaveDataCommandManager* Records() { return GameRegistry::Get<GameSaveDataCommandManager>(); }

}  // namespace

void StageRecord::Add(ENUM_SAVE_COMMAND kind, std::string_view text) {
  // The explicit std::string makes a copy, so the caller's text need not outlive the call.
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
// Gives empty text in three cases: no manager, no current record, or no entry of this kind. A
// stored empty text looks the same, so use Has when the difference matters. The result is a copy,
// which later changes to the record do not touch.
std::string StageRecord::Get(ENUM_SAVE_COMMAND kind) {
  auto* r = Records();
  if (!r || !r->Record()) return {};
  const std::string* text = r->Record()->CommandDic.Find(kind);
  return text ? *text : std::string();
}
// Background records are kept per seed, with the seed's decimal text as key: seed 12 is stored
// under "12". GetBG and RemoveBG build the key the same way, so all three must change together or
// stored backgrounds would no longer be found.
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
