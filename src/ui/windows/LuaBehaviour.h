#pragma once
// A scene component whose behaviour is a Lua table: the script at LuaPath
// returns it, and its "Awake" (table, component), "Start", "Update",
// "LateUpdate" and "OnDestroy" (table, component) run at those points.
// Templates may carry one ("LuaPath" field); scripts add one with Create.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaValue.h"

namespace engine {
class GameObject;
}

namespace avg {

class LuaBehaviour : public engine::Component, public engine::TemplateLoadable {
 public:
  LuaBehaviour() = default;
  LuaBehaviour(const LuaBehaviour& other) : engine::Component(other), LuaPath(other.LuaPath) {}

  // The one on `attach` with that path, else a new one (awoken at once when
  // `attach` is active).
  static LuaBehaviour* Create(engine::GameObject& attach, std::string_view luaPath);

  void LoadFields(const engine::TemplateFields& fields) override { LuaPath = fields.String("LuaPath"); }

  // Runs the script afresh (not the cached import); false when it gave no
  // table (logged).
  bool Reload();
  // The table's function with `args`; reloads first when the import cache
  // is off. Throws std::runtime_error "{path}: cannot get table!" without
  // a table.
  std::optional<std::vector<engine::LuaValue>> CallLuaFunction(std::string_view function,
                                                                const std::vector<engine::LuaValue>& args);
  std::optional<std::vector<engine::LuaValue>> CallSelfFunction(std::string_view function,
                                                                 std::vector<engine::LuaValue> args);
  const engine::LuaTable& GetLuaTable() const { return m_table; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  std::string LuaPath;

 private:
  void Init();
  bool m_initDone = false;
  engine::LuaTable m_table;
};

// What scripts reach as CxGUITools.
class CxGUITools {
 public:
  // "root\\child\\obj": the ancestors' names root first, each followed by a
  // backslash; "" for none.
  static std::string GetHierarchy(const engine::GameObject* obj);
};

}  // namespace avg
