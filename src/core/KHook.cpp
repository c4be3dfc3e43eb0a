/*
 * Keeps lists of calls by name in one static map and runs a name's list on request.
 */
#include "src/core/KHook.h"

namespace avg {

std::map<std::string, std::vector<KHook::Entry>, std::less<>>& KHook::HookActions() {
  static std::map<std::string, std::vector<Entry>, std::less<>> hooks;
  return hooks;
}

int KHook::AddHook(std::string_view hookName, HookFunc hookFunc) {
  static int nextId = 1;
  int id = nextId++;
  HookActions()[std::string(hookName)].push_back({id, std::move(hookFunc)});
  return id;
}

void KHook::RemoveHook(std::string_view hookName, int hookId) {
  auto& hooks = HookActions();
  auto it = hooks.find(hookName);
  if (it == hooks.end()) return;
  // The name stays in the map even when its list is now empty; DoHook treats that like an unknown
  // name.
  std::erase_if(it->second, [hookId](const Entry& e) { return e.id == hookId; });
}

void KHook::Clear() { HookActions().clear(); }

bool KHook::DoHook(std::string_view hookName, const std::vector<std::any>& args) {
  auto& hooks = HookActions();
  auto it = hooks.find(hookName);
  if (it == hooks.end() || it->second.empty()) return false;
  std::vector<Entry> calls = it->second;  // a call may add or remove hooks
  bool result = false;
  // Every call runs and overwrites the result, so true followed by false gives false. An empty
  // function counts as false.
  for (const Entry& e : calls) result = e.func ? e.func(args) : false;
  return result;
}

}  // namespace avg
