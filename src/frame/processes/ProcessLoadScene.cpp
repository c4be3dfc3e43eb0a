/*
 * Loads the scenes of m_loadScenes in turn from a routine, then calls OnLoadScenesComplete. The
 * list must be filled before OnEnter.
 */
#include "src/frame/processes/ProcessLoadScene.h"

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"

namespace avg {

void ProcessLoadScene::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  m_loadingProcess = 0;
  // An empty list completes inside OnEnter, without waiting a frame.
  if (m_loadScenes.empty()) {
    OnLoadScenesComplete();
    return;
  }
  StartRoutine(LoadScenes());
}

engine::Routine ProcessLoadScene::LoadScenes() {
  co_await engine::NextFrame{};
  for (m_loadingProcess = 0; m_loadingProcess < static_cast<int>(m_loadScenes.size()); ++m_loadingProcess) {
    const std::string& name = m_loadScenes[static_cast<std::size_t>(m_loadingProcess)];
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt || name.empty() || name == rt->ActiveScene().Name()) continue;
    // The mode goes by position: three names load as Single, Additive, Additive. If the first is
    // skipped, the second is still Additive.
    const engine::LoadSceneMode mode =
        m_loadingProcess == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive;
    std::shared_ptr<engine::AsyncOperation> load = rt->LoadSceneAsync(name, mode);
    while (load && !load->IsDone()) co_await engine::NextFrame{};
  }
  OnLoadScenesComplete();
}

}  // namespace avg
