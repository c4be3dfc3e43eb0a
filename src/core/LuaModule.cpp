#include "src/core/LuaModule.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "src/core/Debuger.h"

namespace avg {
namespace {

// A relative data path resolves in the persistent folder first, then in the
// packed read-only folder.
std::optional<std::string> ReadDataText(const std::string& relative) {
  for (const std::string& root : {engine::Paths::PersistentDataPath(), engine::Paths::PackedDataPath()}) {
    std::string full = engine::File::Join(root, relative);
    if (engine::File::Exists(full)) return engine::File::ReadText(full);
  }
  return std::nullopt;
}

std::unique_ptr<LuaModule>& Host() {
  static std::unique_ptr<LuaModule> host;
  return host;
}

}  // namespace

LuaModule* LuaModule::Instance() { return Host().get(); }

LuaModule* LuaModule::Open() {
  Close();
  Host().reset(new LuaModule());
  return Host().get();
}

void LuaModule::Close() {
  // Taken out first: whatever the closing state runs finds no host.
  std::unique_ptr<LuaModule> closing = std::move(Host());
  closing.reset();
}

std::string LuaModule::FormatLuaModuleName(std::string_view path) {
  std::string name(path);
  if (name.ends_with(".lua")) name = name.substr(0, name.rfind('.'));
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

std::string LuaModule::GetScriptPath(std::string_view scriptRelativePath) {
  std::string luaPath = AppEngine::GetConfig("Pylorn.Lua", "LuaPath", true).value_or("");
  std::string ext = AppEngine::GetConfig("Corvex", "AssetBundleExt", true).value_or("");
  return engine::Format("{0}/{1}.lua", luaPath, scriptRelativePath) + ext;
}

std::string LuaModule::GetLuaFilebase(std::string_view path) {
  return std::string(path.starts_with("Lua/") ? path.substr(4) : path);
}

std::vector<engine::LuaValue> LuaModule::CallScript(std::string_view path) {
  std::string full = GetScriptPath(FormatLuaModuleName(path));
  std::optional<std::string> code = ReadDataText(full);
  Debuger::Assert(code.has_value(), "Something wrong or Not exist Lua: {0}", full);
  return ExecuteScript(*code, full);
}

std::vector<engine::LuaValue> LuaModule::ExecuteScript(std::string_view scriptCode, std::string_view scriptPath) {
  auto values = _luaEnv.Run(scriptCode, GetLuaFilebase(scriptPath));
  if (!values) throw std::runtime_error("Lua error in " + std::string(scriptPath));
  return std::move(*values);
}

engine::Routine LuaModule::Init() {
  co_await engine::NextFrame{};
  CallScript("Init");
  m_isInited = true;
}

}  // namespace avg
