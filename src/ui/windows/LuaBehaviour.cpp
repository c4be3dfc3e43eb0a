/*
 * Drives a component from the table a Lua script returns. Init runs once, from Awake or Create,
 * and calls Reload, which stores the table in m_table; the engine's steps then look their
 * functions up in it by name on each call, so a missing one is simply skipped. CallLuaFunction and
 * CallSelfFunction let other code call into the table. OnDestroy tells the script and drops the
 * table.
 */
#include "src/ui/windows/LuaBehaviour.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"

namespace avg {

LuaBehaviour* LuaBehaviour::Create(engine::GameObject& attach, std::string_view luaPath) {
  for (LuaBehaviour* b : attach.GetComponents<LuaBehaviour>())
    if (b->LuaPath == luaPath) return b;
  // Added inactive-safe: the engine's Awake runs before LuaPath is set and
  // does nothing, so the creation step runs here.
  auto* made = attach.AddComponent<LuaBehaviour>();
  made->LuaPath = std::string(luaPath);
  if (attach.ActiveInHierarchy()) made->Init();
  return made;
}

bool LuaBehaviour::Reload() {
  // Dropped first, so a reload that fails leaves no table instead of the old one.
  m_table.Reset();
  LuaModule* host = LuaModule::Instance();
  if (!host) return false;
  LuaScriptResult result = host->CallScript(LuaPath);
  const bool isTable = !result.IsList() && result.Value().GetKind() == engine::LuaValue::Kind::Table;
  Debuger::Assert(isTable, "{0} Script Must Return Lua Table with functions!", LuaPath);
  m_table = result.Value().AsTable();
  return true;
}

void LuaBehaviour::Init() {
  // An empty path returns before m_initDone is set, so the early Awake does not use up the single
  // run that Create needs.
  if (m_initDone || LuaPath.empty()) return;
  m_initDone = true;
  Reload();
  if (auto awake = m_table.Get<engine::LuaFunction>("Awake")) awake->Call(m_table, this);
}

void LuaBehaviour::Awake() { Init(); }

std::optional<std::vector<engine::LuaValue>> LuaBehaviour::CallLuaFunction(std::string_view function,
                                                                            const std::vector<engine::LuaValue>& args) {
  // Only Init calls the script's Awake, so a table reloaded here goes without it.
  if (!LuaModule::CacheMode()) Reload();
  if (!m_table.Valid()) throw std::runtime_error(engine::Format("{0}: cannot get table!", LuaPath));
  std::optional<engine::LuaFunction> fn = m_table.Get<engine::LuaFunction>(function);
  // A missing function gives nullopt, while a missing table throws.
  if (!fn) return std::nullopt;
  return fn->CallArgs(args);
}

std::optional<std::vector<engine::LuaValue>> LuaBehaviour::CallSelfFunction(std::string_view function,
                                                                             std::vector<engine::LuaValue> args) {
  args.insert(args.begin(), engine::LuaValue(m_table));
  return CallLuaFunction(function, args);
}

void LuaBehaviour::Start() {
  if (m_table.Valid())
    if (auto fn = m_table.Get<engine::LuaFunction>("Start")) fn->Call(m_table);
}

void LuaBehaviour::Update() {
  if (m_table.Valid())
    if (auto fn = m_table.Get<engine::LuaFunction>("Update")) fn->Call(m_table);
}

void LuaBehaviour::LateUpdate() {
  if (m_table.Valid())
    if (auto fn = m_table.Get<engine::LuaFunction>("LateUpdate")) fn->Call(m_table);
}

void LuaBehaviour::OnDestroy() {
  if (m_table.Valid())
    if (auto fn = m_table.Get<engine::LuaFunction>("OnDestroy")) fn->Call(m_table, this);
  m_table.Reset();
}

std::string CxGUITools::GetHierarchy(const engine::GameObject* obj) {
  if (!obj) return "";
  std::string path = obj->Name();
  // For ok under panel under root, path grows from ok to panel\ok to root\panel\ok.
  for (const engine::GameObject* p = obj->Parent(); p; p = p->Parent()) path = p->Name() + "\\" + path;
  return path;
}

}  // namespace avg
