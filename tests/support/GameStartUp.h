#pragma once
// The game's start-up as the tests take it over: the main scene loaded
// without the start-up road, then the start-up preload run to its close,
// which runs the second start-up phase (InitData) as the preload process
// does.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Takes the logo process out of the loaded main scene, so the start-up road
// (logo, preload, movie, login, title) has no first process to enter and the
// test moves between the processes itself. Whether the scene has its
// process component.
[[nodiscard]] inline bool LeaveOutTheStartUpRoad() {
  avg::ProcessComponent* road = avg::GameEntry::Process();
  if (!road) return false;
  if (auto* logo = dynamic_cast<avg::ProcessBase*>(road->GetProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::Logo))))
    engine::GameObject::DestroyImmediate(logo);
  return true;
}

// The start-up preload (the tables, the common texts, the first bundles)
// stepped until it closes; at the close `beforeInitData`, when given, runs
// (a test's own table rows over the ones just read), then InitData. Whether
// it closed within `maxFrames`.
[[nodiscard]] inline bool RunStartUpPreload(engine::Runtime& rt, std::function<void()> beforeInitData = {},
                                            int maxFrames = 3000) {
  avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
  avg::GamePreloadSystem* queue = systems ? systems->GamePreloadSystem() : nullptr;
  if (!queue) return false;
  bool closed = false;
  queue->SetCloseViewEvent([&closed, &beforeInitData] {
    if (beforeInitData) beforeInitData();
    avg::GameEntry::GEInstance()->InitData();
    closed = true;
  });
  queue->StartPreload();
  const bool held = StepUntil(rt, [&closed] { return closed; }, maxFrames);
  // A queue that did not close must not call back into this frame later.
  if (!held) queue->SetCloseViewEvent(nullptr);
  return held;
}

}  // namespace testsupport
