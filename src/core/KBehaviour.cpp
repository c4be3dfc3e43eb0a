/*
 * Raises the destroy and quit events of scene components. OnDestroyStep runs a component's own
 * handlers and then the shared ones, once per component. The quit flag and the two shared lists
 * are static and outlive a run, so a callback registered with the runtime empties them when the
 * run ends.
 */
#include "src/core/KBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

namespace {

const bool kResetAtEndOfRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { KBehaviour::ResetStatics(); });

}  // namespace

std::vector<KBehaviour::DestroyHandler>& KBehaviour::StaticDestroyEvent() {
  static std::vector<DestroyHandler> handlers;
  return handlers;
}

std::vector<std::function<void()>>& KBehaviour::ApplicationQuitEvent() {
  static std::vector<std::function<void()>> handlers;
  return handlers;
}

void KBehaviour::ResetStatics() {
  (void)kResetAtEndOfRun;
  s_isApplicationQuited = false;
  StaticDestroyEvent().clear();
  ApplicationQuitEvent().clear();
}

void KBehaviour::Delete(float time) {
  if (IsApplicationQuited()) return;
  engine::GameObject::Destroy(&Owner(), time);
}

void KBehaviour::DeleteSelf() { engine::GameObject::Destroy(this); }

void KBehaviour::OnDestroy() { OnDestroyStep(); }

void KBehaviour::OnDestroyStep() {
  if (m_isDestroyed) return;
  // Set before any handler runs, so a handler that leads back here returns at once.
  m_isDestroyed = true;
  // Copies: a handler may subscribe or unsubscribe while it runs.
  std::vector<DestroyHandler> own = DestroyEvent;
  for (auto& handler : own)
    if (handler) handler(*this);
  std::vector<DestroyHandler> shared = StaticDestroyEvent();
  for (auto& handler : shared)
    if (handler) handler(*this);
}

void KBehaviour::OnApplicationQuit() {
  if (!s_isApplicationQuited) Log::Info("OnApplicationQuit!");
  // Set before the handlers, so that a Delete called from one of them already does nothing.
  s_isApplicationQuited = true;
  std::vector<std::function<void()>> handlers = ApplicationQuitEvent();
  for (auto& handler : handlers)
    if (handler) handler();
}

}  // namespace avg
