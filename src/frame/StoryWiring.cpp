#include "src/frame/StoryWiring.h"

#include "src/core/LuaModule.h"
#include "src/frame/GameLuaBindings.h"
#include "src/frame/LuaStoryScriptHost.h"
#include "src/stage/StageActions.h"
#include "src/stage/StageScriptCalls.h"
#include "src/story/AVGModule.h"
#include "src/story/Helper.h"
#include "src/story/StoryActions.h"

namespace avg {

void WireStoryEngine(AVGModule& module) {
  // Both hold no state, so one of each serves every main scene.
  static LuaStoryScriptHost host;
  static StageScriptCalls stage;
  module.SetScriptHost(&host);
  RegisterStoryActions(module.Actions());
  RegisterStageActions(module.Actions());
  Helper::SetStage(&stage);
  LuaModule::AddBinding("game", BindGameLua);
}

}  // namespace avg
