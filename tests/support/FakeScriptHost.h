#pragma once
// A story script host without Lua: story functions are plain functions by
// dotted name ("f" or "table.f"), and the scripts asked to run are noted.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaValue.h"
#include "src/story/runner/IStoryScriptHost.h"

namespace testsupport {

class FakeScriptHost : public avg::IStoryScriptHost {
 public:
  std::map<std::string, std::function<void()>> functions;  // "f" or "table.f"
  std::vector<std::string> tables;
  std::vector<std::string> scriptsRun;

  std::vector<std::string> missingScripts;  // module names that do not run

  bool RunScript(const std::string& moduleName) override {
    scriptsRun.push_back(moduleName);
    for (const std::string& missing : missingScripts)
      if (missing == moduleName) return false;
    return true;
  }
  bool HasTable(std::string_view name) override {
    for (const std::string& t : tables)
      if (t == name) return true;
    return false;
  }
  bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue>) override {
    const std::string key = table.empty() ? std::string(func) : std::string(table) + "." + std::string(func);
    auto it = functions.find(key);
    if (it == functions.end()) return false;
    it->second();
    return true;
  }
};

}  // namespace testsupport
