#include "src/frame/Game.h"

#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"
#include "src/state/Setting.h"
#include "src/story/runner/Helper.h"

namespace avg {

std::vector<IModuleInitable*> Game::CreateModules() { return QdGame::CreateModules(); }

engine::Routine Game::OnBeforeInit() {
  // The packed data folder is read through plain file access; nothing to open.
  co_return;
}

engine::Routine Game::OnGameStart() {
  Setting::Init();
  Helper::Init();
  Log::Info("======================================= inited =====================================");
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  KResourceModule::Collect();
}

}  // namespace avg
