#include "src/frame/StoryWiring.h"

#include "src/core/LuaModule.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameLuaBindings.h"
#include "src/ui/windows/LuaWindowBindings.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/LuaStoryScriptHost.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/menu/GameUIMenuSystem.h"
#include "src/screens/loading/UIPreloadingSystem.h"
#include "src/sound/MouthAnim.h"
#include "src/sound/SoundManager.h"
#include "src/stage/characters/RawImageAnim.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/StageActions.h"
#include "src/stage/objects/MixAction.h"
#include "src/stage/objects/OlderDriverHooks.h"
#include "src/frame/QdGame.h"
#include "src/stage/StageScriptCalls.h"
#include "src/stage/effects/RenderBlend.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/Helper.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/story/runner/StoryActions.h"
#include "src/story/talk/UITalk.h"

namespace avg {

namespace {

UIPreloadingSystem* LoadingIndicator() {
  GameSystemManager* systems = GameEntry::GameSystem();
  return systems ? systems->UIPreloadingSystem() : nullptr;
}

}  // namespace

void WireStoryEngine(AVGModule& module) {
  // Both hold no state, so one of each serves every main scene.
  static LuaStoryScriptHost host;
  static StageScriptCalls stage;
  module.SetScriptHost(&host);
  RegisterStoryActions(module.Actions());
  RegisterStageActions(module.Actions());
  RegisterStorySaveReplays();
  RegisterStageSaveReplays();
  Helper::SetStage(&stage);
  // The stage reset shows the normal picture again.
  module.onResetStage = [] { RenderBlend::SetMode(RenderBlend::ModeNormal); };
  // Voices find the speaking characters' mouths among the character model's animators.
  MouthAnimRegistry() = [](std::string_view key) -> IMouthAnim* {
    RoleManager* roles = GameEntry::RoleManager();
    return roles ? roles->GetAnim(key) : nullptr;
  };
  // A voice line's command comes from the voice table by the sound manager,
  // which cannot name the story's commands.
  SoundManager::QueueVoiceCommandHook() = [](std::string_view args) { Helper::ExecAction("PlayVoiceAction", args); };
  LuaModule::AddBinding("game", BindGameLua);
  LuaModule::AddBinding("windows", BindWindowLua);
  // The older driver's marks, clicks and scene jumps reach the stage.
  InstallOlderDriverHooks();
  MixAction::EffectParent() = []() -> engine::GameObject* {
    QdGame* root = QdGame::Instance();
    return root ? root->EffectParent() : nullptr;
  };
  // The bundle-preload barrier shows the loading indicator while it holds
  // the story for released bundles.
  PreLoadAssetBundleAction::ShowIndicatorHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->ShowUI();
  };
  PreLoadAssetBundleAction::HideIndicatorHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->HideUI();
  };
  // The runner times each command's asset preparation on the indicator's
  // system; only a per-frame step of that system would show the indicator.
  module.PreloadStartedHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->StartShowUI();
  };
  module.PreloadEndedHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->EndShowUI();
  };
  // The story's windows open the in-game menu and the quick menu above them;
  // the systems are looked up at each call, so a rebuilt manager is found.
  UITalk::MenuOpener = [] {
    GameSystemManager* systems = GameEntry::GameSystem();
    if (GameUIMenuSystem* menu = systems ? systems->GameUIMenuSystem() : nullptr) menu->OpenUIMenu();
  };
  UITalk::QuickMenuOpener = [](bool left) {
    GameSystemManager* systems = GameEntry::GameSystem();
    if (GameQuickMenuSystem* quick = systems ? systems->GameQuickMenuSystem() : nullptr) quick->OpenUIQuickMenu(left);
  };
}

}  // namespace avg
