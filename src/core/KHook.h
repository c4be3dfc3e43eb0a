#pragma once
// Named hooks: calls combined under a name, run together. The hooks are the
// main scene's: Clear removes them all when it ends (ids keep counting up,
// so an id of an earlier scene never removes a later hook).
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace avg {

class KHook {
 public:
  using HookFunc = std::function<bool(const std::vector<std::any>& args)>;

  // Adds the call under the name; the id removes it again.
  static int AddHook(std::string_view hookName, HookFunc hookFunc);
  static void RemoveHook(std::string_view hookName, int hookId);
  // Runs the name's calls in order; the last one's result, false when none.
  static bool DoHook(std::string_view hookName, const std::vector<std::any>& args);
  static void Clear();

 private:
  struct Entry {
    int id;
    HookFunc func;
  };
  static std::map<std::string, std::vector<Entry>, std::less<>>& HookActions();
};

}  // namespace avg
