/*
 * Runs a UI window whose logic lives in a Lua table. CheckInitScript imports the script, makes the
 * table, binds the outlets into it and calls OnInit; opening, closing and destroying then call the
 * table's functions by name. Scripts can also queue timed callbacks in two lists, one run by
 * FixedUpdate on game time and one by Update on unscaled time. Their entries are borrowed from one
 * shared pool and go back to it when they are cancelled or finished.
 */
#include "src/ui/windows/LuaUIController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/ui/windows/UILuaOutlet.h"
#include "src/ui/windows/UIWindowAsset.h"

namespace avg {

namespace {

// The order matches the inserts in Add. An entry added without an interval has three items, so
// kInterval may only be read after a look at Count().
enum Slot : std::size_t { kCallback = 0, kArgument = 1, kDue = 2, kInterval = 3 };

engine::LuaValue ValueAt(const Toolkit::NewList& entry, std::size_t i) {
  std::any v = entry.GetObject(i);
  // The pointer form of any_cast gives null on another type instead of throwing, so such a slot
  // reads as nil.
  if (auto* lua = std::any_cast<engine::LuaValue>(&v)) return *lua;
  return {};
}

double GameTime() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->Time() : 0;
}

double RealTime() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->UnscaledTime() : 0;
}

bool IsEmptyCallback(const engine::LuaValue& v) {
  // Text() is read only once the kind is known to be a string.
  return v.IsNil() || (v.GetKind() == engine::LuaValue::Kind::String && v.Text().empty());
}

}  // namespace

ListPool& LuaUIController::listPool() {
  // Built on first use and shared by all controllers.
  static ListPool pool;
  return pool;
}

// Template Bag gives UI/Bag/Bag; with a ScriptFolder of Common it gives UI/Common/Bag.
std::string LuaUIController::UILuaPath() const {
  std::string folder = UITemplateName;
  if (auto* asset = Owner().GetComponent<UIWindowAsset>(); asset && !asset->ScriptFolder.empty())
    folder = asset->ScriptFolder;
  return "UI/" + folder + "/" + UITemplateName;
}

bool LuaUIController::IsCachedLuaTable() const { return LuaModule::CacheMode(); }

void LuaUIController::OnInit() {
  Log::Plain::Info("Init Lua Script=" + UILuaPath());
  CheckInitScript(true);
}

void LuaUIController::ClearLuaTableCache() {
  _luaTable.Reset();
  // Cleared together with the table, so the next CheckInitScript runs OnInit on the table it
  // imports.
  _inited = false;
  const std::string path = UILuaPath();
  if (LuaModule* host = LuaModule::Instance()) host->ClearCache(path);
  Log::Warning("Reload Lua: {0}", path);
}

bool LuaUIController::CheckInitScript(bool) {
  // With the cache off the table is dropped first, so the steps below import, bind and initialise
  // afresh.
  if (!IsCachedLuaTable()) ClearLuaTableCache();
  LuaModule* host = LuaModule::Instance();
  Debuger::Assert(host != nullptr, "No Lua host for the window {0}", UITemplateName);
  engine::LuaState& lua = host->LuaEnv();
  // The script is imported, made and bound once per table: a close must
  // reach the same table (and so the same state) that the open set up.
  if (!_luaTable.Valid()) {
    LuaScriptResult result = host->DoImportScript(UILuaPath());
    const bool isTable = !result.IsList() && result.Value().GetKind() == engine::LuaValue::Kind::Table;
    Debuger::Assert(isTable, "{0} Script Must Return Lua Table with functions!", UITemplateName);
    engine::LuaTable table = result.Value().AsTable();
    // New receives this controller and its result replaces the imported table; a script without
    // New is used as it stands.
    if (auto made = table.Get<engine::LuaFunction>("New")) {
      auto results = made->CallAll(this);
      // The emptiness tests come first, as front() on an empty vector is undefined.
      const bool madeTable = results && !results->empty() && results->front().GetKind() == engine::LuaValue::Kind::Table;
      Debuger::Assert(madeTable, "{0}: New must return the window's table", UITemplateName);
      table = results->front().AsTable();
    }
    // BindOutlets writes into _luaTable, so it is assigned first. Binding comes before OnInit,
    // which can therefore use the outlets.
    _luaTable = table;
    BindOutlets(lua);
  }
  if (_inited) return true;
  std::optional<engine::LuaFunction> onInit = _luaTable.Get<engine::LuaFunction>("OnInit");
  Debuger::Assert(onInit.has_value(), "Must have OnInit function - {0}", UIName);
  // Set ahead of the call, so OnInit can already read Controller from its table.
  _luaTable.Set("Controller", this);
  // A script that fails in OnInit (logged by the Lua state) leaves no
  // window half made: the opening step ends here.
  if (!onInit->Call(_luaTable, this)) throw LuaScriptError(engine::Format("OnInit of {0} failed", UILuaPath()));
  // Reached only after OnInit succeeded. After a failure the table stays, so with the cache on the
  // next call skips the import and the binding and tries OnInit again.
  _inited = true;
  return true;
}

void LuaUIController::BindOutlets(engine::LuaState& lua) {
  auto* outlet = Owner().GetComponent<UILuaOutlet>();
  if (!outlet) return;
  for (const OutletInfo& info : outlet->OutletInfos) {
    engine::GameObject* obj = info.Object.Get();
    engine::LuaValue value;
    if (!obj) {
      Log::Error("[LuaUIController] {0}: the outlet {1} names no object; the window goes on without it", UILuaPath(),
                 info.Name);
      continue;
    }
    // These names stand for the object itself and need no component lookup.
    if (info.ComponentType == "GameObject" || info.ComponentType == "RectTransform" ||
        info.ComponentType == "OmbraEngine.RectTransform") {
      value = ObjectToLua(lua, obj);
    } else {
      engine::Component* component = obj->GetComponentByName(info.ComponentType);
      if (!component) {
        // One missing part need not cost the whole window.
        Log::Error("[LuaUIController] {0}: Get null by GetComponet() by Type:{1} (outlet {2}); the window goes on "
                   "without it",
                   UILuaPath(), info.ComponentType, info.Name);
        continue;
      }
      value = ControlToLua(lua, component);
    }
    // Outlets are stored by name, so of two with the same name the later one wins.
    _luaTable.Set(info.Name, value);
  }
}

void LuaUIController::OnOpen(const UIArgs& args) {
  m_lastOnOpenArgs = args;
  // Only a missing table leads to initialisation here, so opening does not repeat OnInit even with
  // the cache off.
  if (!_luaTable.Valid()) CheckInitScript(false);
  std::optional<engine::LuaFunction> onOpen = _luaTable.Get<engine::LuaFunction>("OnOpen");
  if (!onOpen) {
    Log::Error("Not Exists `OnOpen` in lua: {0}", UITemplateName);
    return;
  }
  // The table goes in front as the script's self, so two arguments arrive in Lua as three values.
  UIArgs all;
  all.reserve(args.size() + 1);
  all.emplace_back(_luaTable);
  all.insert(all.end(), args.begin(), args.end());
  onOpen->CallArgs(all);
}

void LuaUIController::OnClose() {
  CheckInitScript(false);
  // A script may leave OnClose out without an error being logged, unlike OnOpen.
  if (auto onClose = _luaTable.Get<engine::LuaFunction>("OnClose")) onClose->Call(_luaTable);
}

void LuaUIController::OnDestroy() {
  // The Lua state may be gone already (the scene's end): nothing to tell.
  if (_luaTable.Valid())
    if (auto onDestroy = _luaTable.Get<engine::LuaFunction>("OnDestory")) onDestroy->Call(_luaTable);
  _luaTable.Reset();
  // Cancelled after the script's last function has run, so callbacks it queued there are dropped
  // too.
  CancelAll(_listOfInvokeOnFixedUpdate);
  CancelAll(_listOfInvokeOnUpdate);
  OnDestroyStep();
}

std::optional<std::vector<engine::LuaValue>> LuaUIController::CallLuaFunction(std::string_view function,
                                                                              const UIArgs& args) {
  // Gives nullopt for a missing table as well as for a missing function. The table is not added to
  // args, so a function that expects self must be given it by the caller.
  if (!_luaTable.Valid()) return std::nullopt;
  std::optional<engine::LuaFunction> fn = _luaTable.Get<engine::LuaFunction>(function);
  if (!fn) return std::nullopt;
  return fn->CallArgs(args);
}

// ---- timed callbacks

void LuaUIController::Add(EntryList& list, engine::LuaValue callback, engine::LuaValue arg, double due,
                          std::optional<double> interval) {
  if (IsEmptyCallback(callback)) return;
  Toolkit::NewListPtr entry = listPool().BorrowObject();
  entry->Insert(std::any(std::move(callback)));
  entry->Insert(std::any(std::move(arg)));
  entry->Insert(std::any(due));
  if (interval) entry->Insert(std::any(*interval));
  list.push_back(std::move(entry));
}

void LuaUIController::InvokeOnFixedUpdate(engine::LuaValue luaFunc, double waitSec) {
  // The interval of 0 fails the test for a repeat in Process, so the entry runs once whatever the
  // callback returns.
  Add(_listOfInvokeOnFixedUpdate, std::move(luaFunc), {}, GameTime() + waitSec, 0.0);
}

void LuaUIController::InvokeOnFixeUpdate(engine::LuaValue callbakFunc, engine::LuaValue paras, double sec) {
  Add(_listOfInvokeOnFixedUpdate, std::move(callbakFunc), std::move(paras), GameTime() + sec, 0.0);
}

void LuaUIController::InvokeOnUpdate(engine::LuaValue callbakFunc, double sec) {
  Add(_listOfInvokeOnUpdate, std::move(callbakFunc), {}, RealTime() + sec, std::nullopt);
}

void LuaUIController::InvokeOnUpdate(engine::LuaValue callbakFunc, engine::LuaValue orgs, double sec) {
  Add(_listOfInvokeOnUpdate, std::move(callbakFunc), std::move(orgs), RealTime() + sec, std::nullopt);
}

// sec is both the first wait and the interval. The callback runs again only while its first result
// is true, and a sec of 0 gives a single run.
void LuaUIController::InvokeOnLoop(engine::LuaValue callbakFunc, engine::LuaValue paras, double sec) {
  // The first time is counted on the game clock, as the frame list runs on
  // the real one.
  Add(_listOfInvokeOnUpdate, std::move(callbakFunc), std::move(paras), GameTime() + sec, sec);
}

void LuaUIController::CancelAll(EntryList& list) {
  EntryList taken;
  // Empties the list before the entries go back, so a Process that is running finds its entry gone
  // and ends its pass.
  taken.swap(list);
  for (auto& entry : taken) listPool().ReturnObject(std::move(entry));
}

void LuaUIController::Cancel(EntryList& list, const engine::LuaValue& callback) {
  // Goes backwards so that an erase shifts only entries already checked; each match is removed,
  // not just the first.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (ValueAt(*list[i], kCallback) == callback) {
      Toolkit::NewListPtr entry = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      listPool().ReturnObject(std::move(entry));
    }
  }
}

void LuaUIController::CancelInvokeOnFixedUpdate() { CancelAll(_listOfInvokeOnFixedUpdate); }
void LuaUIController::CancelInvokeOnFixedUpdate(const engine::LuaValue& f) { Cancel(_listOfInvokeOnFixedUpdate, f); }
void LuaUIController::CancelInvokeOnUpdate() { CancelAll(_listOfInvokeOnUpdate); }
void LuaUIController::CancelInvokeOnUpdate(const engine::LuaValue& f) { Cancel(_listOfInvokeOnUpdate, f); }

void LuaUIController::Process(EntryList& list, double now) {
  std::size_t i = 0;
  // The size is read again on each round, so entries a callback appends are looked at in the same
  // pass.
  while (i < list.size()) {
    Toolkit::NewListPtr entry = list[i];
    const double due = entry->GetDouble(kDue);
    const double interval = entry->Count() > kInterval ? entry->GetDouble(kInterval) : 0;
    if (now < due) {
      ++i;
      continue;
    }
    // Copied out before the call, because the callback may cancel this entry and send it back to
    // the pool.
    engine::LuaValue callback = ValueAt(*entry, kCallback);
    engine::LuaValue arg = ValueAt(*entry, kArgument);
    std::optional<std::vector<engine::LuaValue>> results;
    bool called = false;
    if (callback.GetKind() == engine::LuaValue::Kind::String) {
      // A name is looked up when it falls due, so the function may be defined after the entry was
      // queued. If it is still missing, nothing is called and the entry is removed.
      if (_luaTable.Valid())
        if (auto fn = _luaTable.Get<engine::LuaFunction>(callback.Text())) {
          results = fn->CallArgs({arg});
          called = true;
        }
    } else if (callback.GetKind() == engine::LuaValue::Kind::Function) {
      results = callback.AsFunction().CallArgs({arg});
      called = true;
    }
    const bool again = called && interval > 0 && results && !results->empty() && results->front().AsBool();
    // The call may have cancelled or added entries: find this one again.
    auto pos = std::find(list.begin(), list.end(), entry);
    if (pos == list.end()) {
      // The entry was cancelled during its own call. The index is held to the new size: at 3 with
      // the list emptied, it becomes 0 and the loop ends.
      i = std::min(i, list.size());
      continue;
    }
    // Earlier entries may have gone: if two before index 3 were cancelled, this one now stands at
    // 1.
    i = static_cast<std::size_t>(pos - list.begin());
    if (again) {
      // Counted from now, not from the old due time: an interval of 2 run late at 10.3 is next due
      // at 12.3, and missed rounds are not made up.
      entry->Set(kDue, std::any(now + interval));
      ++i;
    } else {
      // The index stays, since the next entry moves into this place.
      list.erase(pos);
      listPool().ReturnObject(std::move(entry));
    }
  }
}

void LuaUIController::FixedUpdate() { Process(_listOfInvokeOnFixedUpdate, GameTime()); }
void LuaUIController::Update() { Process(_listOfInvokeOnUpdate, RealTime()); }

}  // namespace avg
