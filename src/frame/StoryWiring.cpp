#include "src/frame/StoryWiring.h"

#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/core/LuaModule.h"
#include "src/frame/GameLuaBindings.h"
#include "src/frame/LuaStoryScriptHost.h"
#include "src/screens/UIPreloadingSystem.h"
#include "src/stage/StageActions.h"
#include "src/stage/StageScriptCalls.h"
#include "src/story/AVGModule.h"
#include "src/story/Helper.h"
#include "src/story/PreLoadAssetBundleAction.h"
#include "src/story/StoryActions.h"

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
  Helper::SetStage(&stage);
  LuaModule::AddBinding("game", BindGameLua);
  // The bundle-preload barrier shows the loading indicator while it holds
  // the story for released bundles.
  PreLoadAssetBundleAction::ShowIndicatorHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->ShowUI();
  };
  PreLoadAssetBundleAction::HideIndicatorHook() = [] {
    if (UIPreloadingSystem* loading = LoadingIndicator()) loading->HideUI();
  };
}

}  // namespace avg
