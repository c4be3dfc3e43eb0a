/*
 * Passes engine callbacks on to the static module registry; per-frame updates are skipped while
 * the running flag is off, but quit, memory and dispose calls go through regardless.
 */
#include "src/core/GameFrameBase.h"

#include "engine/core/Runtime.h"
#include "src/core/GameFrameEntry.h"

namespace avg {

void GameFrameBase::InitData() { m_isRunning = true; }

void GameFrameBase::DoDestory() { GameFrameEntry::OnDispose(); }

void GameFrameBase::OverMemory() { GameFrameEntry::OverMemory(); }

void GameFrameBase::Awake() { InitData(); }

void GameFrameBase::Update() {
  if (!m_isRunning) return;
  GameFrameEntry::Update(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
}

void GameFrameBase::OnApplicationQuit() { GameFrameEntry::OnApplicationQuit(); }

void GameFrameBase::OnDestroy() {
  // Cleared before the modules are disposed, so Update does nothing from here on.
  m_isRunning = false;
  DoDestory();
}

}  // namespace avg
