/*
 * Keeps the modules in one priority-sorted list and creates, updates and disposes them through it.
 * A lookup that finds no module of the exact class falls through to creation. Update publishes its
 * position in the shared walk state, which RemoveModule reads to decide whether it may free a
 * module at once. Changes to the list's membership raise the version that cached lookups compare
 * against.
 */
#include "src/core/GameFrameEntry.h"

#include <stdexcept>
#include <typeinfo>

namespace avg {
namespace {

// The walk's current node, so a module removed from inside its own Update
// is taken off the list only after that call has returned.
struct WalkState {
  bool walking = false;
  std::list<std::unique_ptr<GameModule>>::iterator current;
  bool currentRemoved = false;
};

WalkState& Walk() {
  static WalkState state;
  return state;
}

}  // namespace

std::list<std::unique_ptr<GameModule>>& GameFrameEntry::s_modules() {
  static std::list<std::unique_ptr<GameModule>> modules;
  return modules;
}

std::uint64_t& GameFrameEntry::s_version() {
  // Starts at 1 because holders use 0 for "not looked up yet".
  static std::uint64_t version = 1;
  return version;
}

GameModule* GameFrameEntry::GetModule(const Type* moduleType) {
  if (!moduleType) return nullptr;
  for (auto& module : s_modules()) {
    // The module is named before typeid: a call inside typeid would be evaluated.
    if (!module) continue;
    const GameModule& held = *module;
    // Exact class match: a module derived from the requested class does not count.
    if (typeid(held) == moduleType->Index()) return module.get();
  }
  return CreateModule(moduleType);
}

GameModule* GameFrameEntry::CreateModule(const Type* moduleType) {
  if (!moduleType) throw std::invalid_argument("CreateModule error, moduleType is empty");
  std::unique_ptr<GameModule> module = moduleType->CreateModule();
  if (!module) throw std::invalid_argument("CreateModule error:" + moduleType->FullName());
  GameModule* raw = module.get();
  auto& modules = s_modules();
  const int priority = raw->Priority();
  // Stops at the first lower priority: adding 5 to 10, 5, 0 gives 10, 5, 5, 0, the new one third.
  // Priority is not re-sorted later.
  auto at = modules.begin();
  while (at != modules.end() && !(*at && (*at)->Priority() < priority)) ++at;
  modules.insert(at, std::move(module));
  ++s_version();
  return raw;
}

void GameFrameEntry::RemoveModule(const Type* moduleType) {
  if (!moduleType) return;
  auto& modules = s_modules();
  for (auto it = modules.begin(); it != modules.end(); ++it) {
    if (!*it) continue;
    const GameModule& held = **it;
    if (typeid(held) != moduleType->Index()) continue;
    (*it)->OnDispose();
    WalkState& walk = Walk();
    if (walk.walking && it == walk.current) {
      walk.currentRemoved = true;  // freed once its Update has returned
    } else {
      modules.erase(it);
      ++s_version();
    }
    return;
  }
}

void GameFrameEntry::Update(float delayTime, float realDelayTime) {
  auto& modules = s_modules();
  WalkState& walk = Walk();
  // An exception from a module ends this frame's walk; the state must not
  // outlive it.
  struct Reset {
    WalkState& w;
    std::list<std::unique_ptr<GameModule>>& list;
    // Does the deferred erase when Update threw; on a normal return the loop has already cleared
    // the flag.
    ~Reset() {
      if (w.walking && w.currentRemoved) {
        list.erase(w.current);
        ++s_version();
      }
      w.walking = false;
      w.currentRemoved = false;
    }
  } reset{walk, modules};
  walk.walking = true;
  for (auto it = modules.begin(); it != modules.end();) {
    walk.current = it;
    walk.currentRemoved = false;
    (*it)->Update(delayTime, realDelayTime);
    // Taken after the call, so a neighbour removed or inserted during it is accounted for.
    auto next = std::next(it);
    if (walk.currentRemoved) {
      modules.erase(it);
      ++s_version();
      walk.currentRemoved = false;
    }
    it = next;
  }
}

// `module` may already be freed, so it is only compared by address until a list entry matches. The
// type test rejects a different class reusing that address.
bool GameFrameEntry::Has(const GameModule* module, const std::type_info& type) {
  for (auto& m : s_modules())
    if (m.get() == module) return typeid(*module) == type;
  return false;
}

void GameFrameEntry::OnDispose() {
  auto& modules = s_modules();
  // Every module is disposed before the first is destroyed.
  for (auto& module : modules) module->OnDispose();
  modules.clear();
  ++s_version();
}

void GameFrameEntry::OverMemory() {
  for (auto& module : s_modules()) module->OverMemory();
}

void GameFrameEntry::OnApplicationQuit() {
  for (auto& module : s_modules()) module->OnApplicationQuit();
}

}  // namespace avg
