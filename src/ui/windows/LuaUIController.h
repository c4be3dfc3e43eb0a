#pragma once
// The controller of a window written in Lua. It imports the window's script
// "UI/{folder}/{template}" (folder: the UIWindowAsset's ScriptFolder, else
// the template name), which returns a table; "New" (when present) is called
// with the controller and gives the window's table; the template's outlets
// are set into it by name; "Controller" is set and "OnInit" (required)
// runs once; "OnOpen" gets the open arguments, "OnClose" and "OnDestory"
// what their names say. The table is kept for the window's life (with the
// import cache off, it is made again at every open and close).
//
// Timed callbacks: a Lua function, or the name of a function of the table,
// called with one argument once its time has come; a looping one again one
// interval later while it returns true.
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValue.h"
#include "src/core/toolkit/NewList.h"
#include "src/core/toolkit/ObjectPools.h"
#include "src/ui/windows/UIController.h"

namespace avg {

class LuaUIController : public UIController {
 public:
  LuaUIController() = default;
  // A copy (a dynamic window) starts without a table of its own.
  LuaUIController(const LuaUIController& other) : UIController(other) {}

  std::string UILuaPath() const;
  virtual bool IsCachedLuaTable() const;

  void OnInit() override;
  void OnOpen(const UIArgs& args) override;
  void OnClose() override;
  void OnDestroy() override;

  // Imports, binds and initialises as needed; false when the script could
  // not give a table (logged).
  bool CheckInitScript(bool showWarn);
  std::optional<std::vector<engine::LuaValue>> CallLuaFunction(std::string_view function, const UIArgs& args);
  void ClearLuaTableCache();
  const engine::LuaTable& GetLua() const { return _luaTable; }
  const UIArgs& LastOnOpenArgs() const { return m_lastOnOpenArgs; }

  // Timed callbacks; an empty callback is ignored.
  void InvokeOnFixedUpdate(engine::LuaValue luaFunc, double waitSec);
  void InvokeOnFixeUpdate(engine::LuaValue callbakFunc, engine::LuaValue paras, double sec);
  void InvokeOnUpdate(engine::LuaValue callbakFunc, double sec);
  void InvokeOnUpdate(engine::LuaValue callbakFunc, engine::LuaValue orgs, double sec);
  void InvokeOnLoop(engine::LuaValue callbakFunc, engine::LuaValue paras, double sec);
  void CancelInvokeOnFixedUpdate();
  void CancelInvokeOnFixedUpdate(const engine::LuaValue& callbakFunc);
  void CancelInvokeOnUpdate();
  void CancelInvokeOnUpdate(const engine::LuaValue& callbakFunc);
  std::size_t FixedUpdateCount() const { return _listOfInvokeOnFixedUpdate.size(); }
  std::size_t UpdateCount() const { return _listOfInvokeOnUpdate.size(); }

  void FixedUpdate() override;
  void Update() override;

  // A component as Lua sees it: as its own bound class when it has one,
  // else as a plain component (LuaWindowBindings).
  static engine::LuaValue ControlToLua(engine::LuaState& lua, engine::Component* component);
  static engine::LuaValue ObjectToLua(engine::LuaState& lua, engine::GameObject* obj);

  static ListPool& listPool();

 private:
  using EntryList = std::vector<Toolkit::NewListPtr>;
  void Add(EntryList& list, engine::LuaValue callback, engine::LuaValue arg, double due, std::optional<double> interval);
  void Process(EntryList& list, double now);
  void CancelAll(EntryList& list);
  void Cancel(EntryList& list, const engine::LuaValue& callback);
  void BindOutlets(engine::LuaState& lua);

  UIArgs m_lastOnOpenArgs;
  engine::LuaTable _luaTable;
  bool _inited = false;
  EntryList _listOfInvokeOnFixedUpdate;
  EntryList _listOfInvokeOnUpdate;
};


}  // namespace avg
