/*
 * Registers in a Lua state the classes and functions that window scripts call. BindWindowLua runs
 * the steps in order: engine classes, controllers, the window module with its events, then texts
 * and dates. Calls from a script pass through small lambdas that turn Lua values into C++
 * arguments and forward them to UIModule, I18NModule, DateEx or the object itself. Controls and
 * controllers found by name go back through ControlToLua or ControllerToLua, which pick the class
 * the script sees. Window callbacks and event relays run the other way, and look the current state
 * up again through Lua() each time they fire.
 */
#include "src/ui/windows/LuaWindowBindings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaState.h"
#include "src/assets/locale/DateEx.h"
#include "src/assets/locale/I18NModule.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/ui/windows/LuaBehaviour.h"
#include "src/ui/windows/LuaDebugTool.h"
#include "src/ui/windows/LuaUIController.h"
#include "src/ui/windows/UIModule.h"

namespace avg {

namespace {

using engine::LuaValue;

// Turns a C++ pointer into a LuaValue by storing it in a fresh table and reading the slot back.
// The static type T decides the class the script sees, so callers cast to the most derived bound
// type first. If the slot can't be read back the result is nil.
template <typename T>
LuaValue Pushed(engine::LuaState& lua, T* object) {
  engine::LuaTable slot = lua.NewTable();
  slot.Set(1, object);
  return slot.Get<LuaValue>(1).value_or(LuaValue());
}

// Open arguments as scripts pass them: trailing nils are no arguments.
UIArgs Args(std::initializer_list<LuaValue> given) {
  // Only the tail is trimmed, so a nil in the middle keeps its place: (5, nil, 7, nil) becomes
  // three arguments, 5, nil and 7, and four nils become an empty list.
  UIArgs args(given);
  while (!args.empty() && args.back().IsNil()) args.pop_back();
  return args;
}

// Looks the state up at the moment of use and gives null when there is no LuaModule. Lambdas that
// may run later call this rather than capture a LuaState, so they don't hold a pointer to a state
// that has since been replaced.
engine::LuaState* Lua() {
  LuaModule* host = LuaModule::Instance();
  return host ? &host->LuaEnv() : nullptr;
}

// Gives nil without a state or a controller. The cast to LuaUIController comes first because a
// plain UIController value would not offer the script GetLua or the timed callbacks.
LuaValue ControllerToLua(UIController* controller) {
  engine::LuaState* lua = Lua();
  if (!lua || !controller) return {};
  if (auto* luaController = dynamic_cast<LuaUIController*>(controller)) return Pushed(*lua, luaController);
  return Pushed(*lua, controller);
}

// Wraps a script function as a window callback, or gives a null callback for any other kind of
// value, which callers have to test before use. The function is called with two values: the
// controller and one table holding all the arguments.
UICallback FromLua(LuaValue fn) {
  if (fn.GetKind() != LuaValue::Kind::Function) return nullptr;
  engine::LuaFunction f = fn.AsFunction();
  return [f](UIController* controller, const UIArgs& args) {
    engine::LuaState* lua = Lua();
    if (!lua) return;
    engine::LuaTable list = lua->NewTable();
    std::int64_t i = 0;
    // The index moves on for nil arguments too, so positions hold: (7, nil, 9) puts 7 at key 1 and
    // 9 at key 3. A script should therefore not rely on the length operator for this table.
    for (const LuaValue& a : args) list.Set(++i, a);
    f.CallArgs({ControllerToLua(controller), LuaValue(list)});
  };
}

// Integers and floating numbers stay numeric, so number formatting still applies to them. Nil
// becomes empty text, which lets StrFormat pass its four slots whether or not the script filled
// them.
engine::FormatArg ToFormatArg(const LuaValue& v) {
  switch (v.GetKind()) {
    case LuaValue::Kind::Integer: return engine::FormatArg(v.AsInteger());
    case LuaValue::Kind::Number: return engine::FormatArg(v.AsNumber());
    case LuaValue::Kind::Nil: return engine::FormatArg(std::string());
    default: return engine::FormatArg(v.AsString());
  }
}

// A property of a plain table of functions backed by C++: `table.name`
// reads get(), `table.name = v` calls set(v); other keys behave as before.
template <typename G, typename S>
void TableProperty(engine::LuaState& lua, const std::string& table, const std::string& name, G get, S set) {
  // The two functions travel through temporary globals because a chunk of source can't carry C++
  // closures. The chunk copies them into locals and clears the globals at once, so the next
  // property can reuse the same names.
  lua.Function("__avg_property_get", std::move(get)).Function("__avg_property_set", std::move(set));
  // The table expression and the name are pasted into Lua source, so the table must already exist
  // and the name must contain no quote. Lua consults __index and __newindex only for keys absent
  // from the table itself, so the property must not also be stored there as a plain field. Earlier
  // handlers are kept and called for other keys, which lets several properties stack on one table.
  const std::string code = "local t, name, get, set = " + table + ", '" + name +
                           "', __avg_property_get, __avg_property_set\n"
                           "__avg_property_get, __avg_property_set = nil, nil\n"
                           "local mt = getmetatable(t) or {}\n"
                           "local index, newindex = mt.__index, mt.__newindex\n"
                           "mt.__index = function(self, k)\n"
                           "  if k == name then return get() end\n"
                           "  if type(index) == 'function' then return index(self, k) end\n"
                           "  if index then return index[k] end\n"
                           "end\n"
                           "mt.__newindex = function(self, k, v)\n"
                           "  if k == name then set(v) elseif newindex then newindex(self, k, v) else rawset(self, k, v) end\n"
                           "end\n"
                           "setmetatable(t, mt)\n";
  // A chunk that fails is logged and binding carries on, leaving the table without this property.
  if (!lua.Run(code, "=" + table + "." + name)) Log::Error("[Lua] Cannot bind the property {0}.{1}", table, name);
}

// The window module as scripts hold it, UIModule.Instance: every call goes
// to the module of the running game, so a script's handle never outlives it.
struct UIModuleScript {};

// Component is registered ahead of Text, Image and Button, which name it as their base.
void BindEngineClasses(engine::LuaState& lua) {
  lua.Class<engine::GameObject>("GameObject")
      .Property("name", [](const engine::GameObject& o) { return o.Name(); })
      .Property("activeSelf", [](const engine::GameObject& o) { return o.ActiveSelf(); })
      .Property("activeInHierarchy", [](const engine::GameObject& o) { return o.ActiveInHierarchy(); })
      .Method("SetActive", [](engine::GameObject& o, bool on) { o.SetActive(on); })
      // The component of that class on the object, as its own class; nil without one.
      .Method("GetComponent", [](engine::GameObject& o, std::string_view typeName) {
        // This is the state running at the time of the call, not the outer parameter of the same
        // name, which the lambda doesn't capture.
        engine::LuaState* lua = Lua();
        return lua ? LuaUIController::ControlToLua(*lua, o.GetComponentByName(typeName)) : LuaValue();
      });
  // The owner is handed over by address, so the script refers to the live object and not to a
  // copy.
  lua.Class<engine::Component>("Component")
      .Property("gameObject", [](const engine::Component& c) { return &c.Owner(); })
      .Property("enabled", [](const engine::Component& c) { return c.Enabled(); },
                [](engine::Component& c, bool on) { c.SetEnabled(on); });
  lua.Class<engine::Text>("Text")
      .Base<engine::Component>()
      .Property("text", [](const engine::Text& t) { return t.GetText(); },
                [](engine::Text& t, std::string text) { t.SetText(std::move(text)); });
  lua.Class<engine::Image>("Image").Base<engine::Component>();
  lua.Class<engine::Button>("Button")
      .Base<engine::Component>()
      .Property("interactable", [](const engine::Button& b) { return b.Interactable(); },
                [](engine::Button& b, bool on) { b.SetInteractable(on); });
}

// UIController comes before LuaUIController, which names it as its base; both build on the
// Component class bound by BindEngineClasses, so that step has to run earlier.
void BindControllers(engine::LuaState& lua) {
  lua.Class<UIController>("UIController")
      .Base<engine::Component>()
      .Property("UIName", [](const UIController& c) { return c.UIName; })
      .Property("UITemplateName", [](const UIController& c) { return c.UITemplateName; })
      .Method("GetControl",
              [](UIController& c, std::string_view typeName, std::string_view uri, engine::GameObject* findTrans) {
                engine::LuaState* lua = Lua();
                if (!lua) return LuaValue();
                // These two names are answered with the object itself, with no component lookup.
                // Any other name is looked up as a component on the object found at uri. A null
                // findTrans starts the search at the window's own object, and the true flag logs
                // an object that can't be found.
                if (typeName == "GameObject" || typeName == "RectTransform")
                  return LuaUIController::ObjectToLua(*lua, c.GetControlObject(uri, findTrans, true));
                return LuaUIController::ControlToLua(*lua, c.GetControlComponent(typeName, uri, findTrans, true));
              })
      .Method("CloseWindow", [](UIController& c) { c.CloseWindow(); });
  lua.Class<LuaUIController>("LuaUIController")
      .Base<UIController>()
      .Method("GetLua", [](LuaUIController& c) { return c.GetLua(); })
      .Method("ClearLuaTableCache", &LuaUIController::ClearLuaTableCache)
      .Method("InvokeOnFixedUpdate",
              [](LuaUIController& c, LuaValue fn, double sec) { c.InvokeOnFixedUpdate(std::move(fn), sec); })
      .Method("InvokeOnFixeUpdate", [](LuaUIController& c, LuaValue fn, LuaValue arg,
                                       double sec) { c.InvokeOnFixeUpdate(std::move(fn), std::move(arg), sec); })
      // InvokeOnUpdate(fn, sec) or InvokeOnUpdate(fn, arg, sec).
      .Method("InvokeOnUpdate",
              [](LuaUIController& c, LuaValue fn, LuaValue second, LuaValue third) {
                // The third value decides which form was meant. InvokeOnUpdate(fn, 2) leaves it
                // nil, so 2 is the wait in seconds; InvokeOnUpdate(fn, "x", 2) passes "x" to the
                // callback and waits 2 seconds. A nil third value makes the second one be read as
                // the time.
                if (third.IsNil())
                  c.InvokeOnUpdate(std::move(fn), second.AsNumber());
                else
                  c.InvokeOnUpdate(std::move(fn), std::move(second), third.AsNumber());
              })
      .Method("InvokeOnLoop", [](LuaUIController& c, LuaValue fn, LuaValue arg,
                                 double sec) { c.InvokeOnLoop(std::move(fn), std::move(arg), sec); })
      .Method("CancelInvokeOnFixedUpdate",
              [](LuaUIController& c, LuaValue fn) {
                // Nil, given or left out, selects the overload that takes no callback and so isn't
                // limited to one function; a script that means a single callback must hold a
                // non-nil value here.
                if (fn.IsNil())
                  c.CancelInvokeOnFixedUpdate();
                else
                  c.CancelInvokeOnFixedUpdate(fn);
              })
      .Method("CancelInvokeOnUpdate", [](LuaUIController& c, LuaValue fn) {
        // The same choice as for the fixed update list: nil takes the overload without a callback.
        if (fn.IsNil())
          c.CancelInvokeOnUpdate();
        else
          c.CancelInvokeOnUpdate(fn);
      });
  lua.Class<LuaBehaviour>("LuaBehaviour")
      .Base<engine::Component>()
      .Property("LuaPath", [](const LuaBehaviour& b) { return b.LuaPath; })
      .Method("GetLuaTable", [](LuaBehaviour& b) { return b.GetLuaTable(); });
  lua.Function("LuaBehaviour.Create", [](engine::GameObject& attach, std::string_view path) {
    return LuaBehaviour::Create(attach, path);
  });
  lua.Function("CxGUITools.GetHierarchy", [](engine::GameObject* obj) { return CxGUITools::GetHierarchy(obj); })
      .Function("CxGUITools.AddClick", [](engine::Button* button, LuaValue func, LuaValue luaself, bool removeListener) {
        // Wrong input is logged and the call returns normally, so the script carries on after it.
        if (!button) {
          Log::Plain::Info("!Input param1[button] is null.");
          return;
        }
        if (func.GetKind() != LuaValue::Kind::Function) {
          Log::Plain::Info("!Input param2[func] is null.");
          return;
        }
        // Old listeners are dropped only after both checks have passed, so a rejected call leaves
        // the button as it was.
        if (removeListener) button->OnClick().RemoveAllListeners();
        engine::LuaFunction f = func.AsFunction();
        // The listener keeps its own copies of the function and of luaself, and passes luaself as
        // the sole argument. A function declared with a colon thus receives it as self.
        button->OnClick().AddListener([f, luaself] { f.CallArgs({luaself}); });
      });
}

// Binds the object form of the window module, used as UIModule.Instance:OpenWindow(name). The M&
// parameter is the script's handle; it carries no data and is ignored, as each call fetches
// UIModule::Instance() afresh.
void BindWindowInstance(engine::LuaState& lua) {
  lua.Class<UILoadState>("UILoadState")
      .Field("TemplateName", &UILoadState::TemplateName)
      .Field("InstanceName", &UILoadState::InstanceName)
      .Field("IsLoading", &UILoadState::IsLoading)
      .Field("IsStaticUI", &UILoadState::IsStaticUI)
      .Field("IsInited", &UILoadState::IsInited)
      .Field("OpenWhenFinish", &UILoadState::OpenWhenFinish)
      .Property("UIWindow", [](const UILoadState& s) { return ControllerToLua(s.UIWindow.Get()); });
  // Registered without members, so that the UiBridge property below has a class to return; a
  // script can hold the value and pass it on.
  lua.Class<IUIBridge>("IUIBridge");
  using M = UIModuleScript;
  lua.Class<M>("UIModule")
      .Method("OpenWindow",
              [](M&, std::string_view name, LuaValue a, LuaValue b, LuaValue c, LuaValue d) {
                UIModule::Instance().OpenWindow(name, Args({a, b, c, d}));
              })
      .Method("LoadWindow", [](M&, std::string_view name, bool open) { UIModule::Instance().LoadWindow(name, open); })
      .Method("ToggleWindow",
              [](M&, std::string_view name, LuaValue a, LuaValue b, LuaValue c, LuaValue d) {
                UIModule::Instance().ToggleWindow(name, Args({a, b, c, d}));
              })
      .Method("OpenDynamicWindow",
              [](M&, std::string_view templ, std::string_view instance, LuaValue a, LuaValue b, LuaValue c) {
                UIModule::Instance().OpenDynamicWindow(templ, instance, Args({a, b, c}));
              })
      .Method("CloseWindow", [](M&, std::string_view name) { UIModule::Instance().CloseWindow(name); })
      .Method("CloseAllWindows", [](M&) { UIModule::Instance().CloseAllWindows(); })
      .Method("DestroyWindow", [](M&, std::string_view name) { UIModule::Instance().DestroyWindow(name); })
      .Method("DestroyAllWindows", [](M&) { UIModule::Instance().DestroyAllWindows(); })
      .Method("ReloadWindow",
              [](M&, std::string_view name, LuaValue fn) {
                // Stays empty unless fn is a function, so a reload without a completion callback
                // is a valid call. CallUI below differs: it can't do without its function and
                // throws.
                std::function<void()> done;
                if (fn.GetKind() == LuaValue::Kind::Function) {
                  engine::LuaFunction f = fn.AsFunction();
                  done = [f] { f.Call(); };
                }
                return UIModule::Instance().ReloadWindow(name, std::move(done));
              })
      .Method("IsOpen", [](M&, std::string_view name) { return UIModule::Instance().IsOpen(name); })
      .Method("IsLoad", [](M&, std::string_view name) { return UIModule::Instance().IsLoad(name); })
      .Method("GetUIBase", [](M&, std::string_view name) { return ControllerToLua(UIModule::Instance().GetUIBase(name)); })
      .Method("CallUI",
              [](M&, std::string_view name, LuaValue fn, LuaValue a, LuaValue b, LuaValue c) {
                UICallback call = FromLua(std::move(fn));
                // Checked before the module is touched, so a call with a wrong argument starts
                // nothing in it.
                if (!call) throw std::invalid_argument("CallUI needs a function");
                UIModule::Instance().CallUI(name, std::move(call), Args({a, b, c}));
              })
      .Method("CallDynamicUI",
              [](M&, std::string_view name, LuaValue fn, LuaValue a, LuaValue b, LuaValue c) {
                UICallback call = FromLua(std::move(fn));
                if (!call) throw std::invalid_argument("CallDynamicUI needs a function");
                UIModule::Instance().CallDynamicUI(name, std::move(call), Args({a, b, c}));
              })
      // Written from a script, a negative count is logged like any other.
      .Property("LoadingUICount", [](const M&) { return UIModule::Instance().LoadingUICount(); },
                [](M&, int count) { UIModule::Instance().SetLoadingUICount(count); })
      .Property("UiBridge", [](const M&) { return &UIModule::Instance().UiBridge(); })
      // A snapshot of the records by window name.
      .Property("UIWindows", [](const M&) {
        // The records are copied by value, so a script that changes a field of an entry doesn't
        // change the module's own record. Names whose record is null are left out.
        std::map<std::string, UILoadState> windows;
        for (const auto& [name, state] : UIModule::Instance().UIWindows())
          if (state) windows.emplace(name, *state);
        return windows;
      });
  // Stores the empty handle under the name scripts use; its class has been registered just above.
  lua.Set("UIModule.Instance", UIModuleScript{});
}

// The three controller events as scripts see them: UIModule.OnInitEvent,
// OnOpenEvent and OnCloseEvent, each with Add(fn) and Remove(fn). Their
// listeners live in the script state, so they go with it at the end of a
// run; the module's own static events hold one relay each, added once per
// program, that hands the controller to the listeners of the state running
// at that moment.
void BindControllerEvents(engine::LuaState& lua) {
  // Each call of event() makes a separate listener list. Remove compares by identity and takes out
  // the first match, so a function added twice needs two removals. Raising walks a copy of the
  // list: if the first of three listeners removed itself during a walk of the live list, the
  // second would move to index 1 and be skipped. The other side of this is that a listener removed
  // during a raise still runs in that raise.
  static const char* const kCode =
      "local function event()\n"
      "  local e = {listeners = {}}\n"
      "  function e:Add(f)\n"
      "    if type(f) ~= 'function' then error('a controller event takes a function', 2) end\n"
      "    table.insert(self.listeners, f)\n"
      "  end\n"
      "  function e:Remove(f)\n"
      "    for i, g in ipairs(self.listeners) do\n"
      "      if rawequal(g, f) then table.remove(self.listeners, i) return end\n"
      "    end\n"
      "  end\n"
      "  return e\n"
      "end\n"
      "UIModule.OnInitEvent, UIModule.OnOpenEvent, UIModule.OnCloseEvent = event(), event(), event()\n"
      "function UIModule.__RaiseControllerEvent(name, controller)\n"
      "  local copy = {table.unpack(UIModule[name].listeners)}\n"
      "  for _, f in ipairs(copy) do f(controller) end\n"
      "end\n";
  if (!lua.Run(kCode, "=UIModule events")) Log::Error("[Lua] Cannot bind the window module's controller events");
  // The initialiser of a static local runs once per program, while the chunk above runs for each
  // state bound. Adding the relays again for a second state would call every listener twice per
  // event.
  static const bool relays = [] {
    auto relay = [](const char* name) {
      return [name](UIController& controller) {
        engine::LuaState* state = Lua();
        if (!state) return;
        // A state in which the chunk didn't run has no such function, and the event is then
        // dropped silently.
        std::optional<LuaValue> raise = state->Get<LuaValue>("UIModule.__RaiseControllerEvent");
        if (!raise || raise->GetKind() != LuaValue::Kind::Function) return;
        // A listener's error is logged by the call and stops only this raise.
        raise->AsFunction().CallArgs({LuaValue(std::string(name)), ControllerToLua(&controller)});
      };
    };
    // The names given to relay() index the UIModule table inside the Lua function, so they must
    // match the fields that the chunk assigns.
    UIModule::OnInitEvent().push_back(relay("OnInitEvent"));
    UIModule::OnOpenEvent().push_back(relay("OnOpenEvent"));
    UIModule::OnCloseEvent().push_back(relay("OnCloseEvent"));
    return true;
  }();
  (void)relays;
}

// Binds the same operations as plain functions called with a dot, so their lambdas have no handle
// parameter. The two sets are written out separately: a change to one, such as the number of open
// arguments, has to be repeated in the other. LoadingUICount is a read-only function here but a
// writable property on the instance. The events come last because their chunk assigns into the
// UIModule table, which must exist by then.
void BindWindowModule(engine::LuaState& lua) {
  BindWindowInstance(lua);
  lua.Function("UIModule.OpenWindow",
               [](std::string_view name, LuaValue a, LuaValue b, LuaValue c, LuaValue d) {
                 UIModule::Instance().OpenWindow(name, Args({a, b, c, d}));
               })
      .Function("UIModule.LoadWindow",
                [](std::string_view name, bool open) { UIModule::Instance().LoadWindow(name, open); })
      .Function("UIModule.ToggleWindow",
                [](std::string_view name, LuaValue a, LuaValue b, LuaValue c, LuaValue d) {
                  UIModule::Instance().ToggleWindow(name, Args({a, b, c, d}));
                })
      .Function("UIModule.OpenDynamicWindow",
                [](std::string_view templ, std::string_view instance, LuaValue a, LuaValue b, LuaValue c) {
                  UIModule::Instance().OpenDynamicWindow(templ, instance, Args({a, b, c}));
                })
      .Function("UIModule.CloseWindow", [](std::string_view name) { UIModule::Instance().CloseWindow(name); })
      .Function("UIModule.CloseAllWindows", [] { UIModule::Instance().CloseAllWindows(); })
      .Function("UIModule.DestroyWindow", [](std::string_view name) { UIModule::Instance().DestroyWindow(name); })
      .Function("UIModule.DestroyAllWindows", [] { UIModule::Instance().DestroyAllWindows(); })
      .Function("UIModule.ReloadWindow",
                [](std::string_view name, LuaValue fn) {
                  // Left empty when fn isn't a function, as in the instance form.
                  std::function<void()> done;
                  if (fn.GetKind() == LuaValue::Kind::Function) {
                    engine::LuaFunction f = fn.AsFunction();
                    done = [f] { f.Call(); };
                  }
                  return UIModule::Instance().ReloadWindow(name, std::move(done));
                })
      .Function("UIModule.IsOpen", [](std::string_view name) { return UIModule::Instance().IsOpen(name); })
      .Function("UIModule.IsLoad", [](std::string_view name) { return UIModule::Instance().IsLoad(name); })
      .Function("UIModule.GetUIBase",
                [](std::string_view name) { return ControllerToLua(UIModule::Instance().GetUIBase(name)); })
      .Function("UIModule.LoadingUICount", [] { return UIModule::Instance().LoadingUICount(); })
      .Function("UIModule.CallUI",
                [](std::string_view name, LuaValue fn, LuaValue a, LuaValue b, LuaValue c) {
                  UICallback call = FromLua(std::move(fn));
                  // FromLua gives a null callback for a value that isn't a function, and that is
                  // refused here before the module is called.
                  if (!call) throw std::invalid_argument("CallUI needs a function");
                  UIModule::Instance().CallUI(name, std::move(call), Args({a, b, c}));
                })
      .Function("UIModule.CallDynamicUI", [](std::string_view name, LuaValue fn, LuaValue a, LuaValue b, LuaValue c) {
        UICallback call = FromLua(std::move(fn));
        if (!call) throw std::invalid_argument("CallDynamicUI needs a function");
        UIModule::Instance().CallDynamicUI(name, std::move(call), Args({a, b, c}));
      });
  BindControllerEvents(lua);
}

void BindTexts(engine::LuaState& lua) {
  lua.Function("I18NModule.Init", [] { I18NModule::Init(); })
      .Function("I18NModule.Reset", [] { I18NModule::Reset(); })
      .Function("I18NModule.SetLang", [](std::string lang) { I18NModule::SetLang(std::move(lang)); })
      .Function("I18NModule.Str",
                [](std::optional<std::string> key) -> std::optional<std::string> {
                  // A nil key gives nil back without a lookup, so a script may pass on an optional
                  // key unchecked.
                  if (!key) return std::nullopt;
                  return I18NModule::Str(*key);
                })
      .Function("I18NModule.StrFormat", [](std::string_view key, LuaValue a, LuaValue b, LuaValue c, LuaValue d) {
        // Four arguments are passed each time: StrFormat(key, 5) formats with 5 and three empty
        // texts.
        return engine::FormatArgs(I18NModule::Str(key), {ToFormatArg(a), ToFormatArg(b), ToFormatArg(c), ToFormatArg(d)});
      });
  // This has to follow the functions above, because the chunk sets a metatable on the I18NModule
  // table and fails if there is none. Assigning nil to CurLang is passed on as an empty string.
  TableProperty(
      lua, "I18NModule", "CurLang", [] { return I18NModule::CurLang(); },
      [](std::optional<std::string> lang) { I18NModule::SetCurLang(lang.value_or(std::string())); });
  lua.Class<LuaValueInfo>("LuaValueInfo")
      .Field("name", &LuaValueInfo::name)
      .Field("valueType", &LuaValueInfo::valueType)
      .Field("valueStr", &LuaValueInfo::valueStr)
      .Field("isValue", &LuaValueInfo::isValue);
  lua.Function("LuaDebugTool.getUserDataInfo", [](LuaValue obj) { return LuaDebugTool::getUserDataInfo(obj); });
  using Toolkit::DateEx;
  lua.Function("DateEx.Now", [] { return DateEx::Now(); })
      .Function("DateEx.NowMS", [] { return DateEx::NowMS(); })
      .Function("DateEx.Format",
                [](LuaValue first, LuaValue second) {
                  // With one argument the first value is the format; with two, the first is an
                  // integer time and the second the format.
                  if (second.IsNil()) return DateEx::Format(first.AsString());
                  return DateEx::Format(first.AsInteger(), second.AsString());
                })
      .Function("DateEx.NowString", [] { return DateEx::NowString(); })
      .Function("DateEx.FormatByMs", [](std::int64_t ms, std::string_view fmt) { return DateEx::FormatByMs(ms, fmt); })
      .Function("DateEx.EpochDate", [](std::int64_t x) { return DateEx::EpochDate(x); })
      .Function("DateEx.ToEpochMs", [](std::int64_t d) { return DateEx::ToEpochMs(d); })
      .Function("DateEx.NowEpochMs", [] { return DateEx::NowEpochMs(); })
      .Function("DateEx.NewDateLong", [](std::int64_t diff, bool cell) { return DateEx::NewDateLong(diff, cell); })
      .Function("DateEx.GetTimeArray",
                [](std::int64_t ms) {
                  // Copied into a vector of int, the form in which the result is handed to the
                  // script.
                  auto t = DateEx::GetTimeArray(ms);
                  return std::vector<int>(t.begin(), t.end());
                })
      .Function("DateEx.ToHHMMSS", [](std::int64_t ms) { return DateEx::ToHHMMSS(ms); })
      .Function("DateEx.ToStrEn", [](std::int64_t ms) { return DateEx::ToStrEn(ms); })
      .Function("DateEx.ToStrCn", [](std::int64_t ms) { return DateEx::ToStrCn(ms); })
      .Function("DateEx.ToTimeStr", [](std::int64_t ms) { return DateEx::ToTimeStr(ms); })
      .Function("DateEx.ToTimeStr2", [](std::int64_t ms) { return DateEx::ToTimeStr2(ms); })
      .Function("DateEx.ToTimeStr3", [](std::int64_t ms) { return DateEx::ToTimeStr3(ms); })
      .Function("DateEx.ToTimeCost", [](std::int64_t ms) { return DateEx::ToTimeCost(ms); })
      .Function("DateEx.NowStrYyyyMMdd", [] { return DateEx::NowStrYyyyMMdd(); })
      .Function("DateEx.NxtStrYyyyMMdd", [] { return DateEx::NxtStrYyyyMMdd(); })
      .Function("DateEx.IsSameDateStr", [](std::string_view s) { return DateEx::IsSameDateStr(s); })
      .Function("DateEx.NowStrYyyyMMddHHmm", [] { return DateEx::NowStrYyyyMMddHHmm(); })
      .Function("DateEx.NxtStrYyyyMMddHHmm", [] { return DateEx::NxtStrYyyyMMddHHmm(); })
      .Function("DateEx.IsBeforeNow4yyMMddHHmm", [](std::string_view s) { return DateEx::IsBeforeNow4yyMMddHHmm(s); });
}

}  // namespace

// Picks the bound class by trying casts in turn, and gives nil for null. LuaUIController must be
// tried before its base UIController, or Lua windows would lose their own methods. A component of
// any other type falls through to plain Component, so a newly bound component class needs a branch
// here as well.
engine::LuaValue LuaUIController::ControlToLua(engine::LuaState& lua, engine::Component* component) {
  if (!component) return {};
  if (auto* t = dynamic_cast<engine::Text*>(component)) return Pushed(lua, t);
  if (auto* b = dynamic_cast<engine::Button*>(component)) return Pushed(lua, b);
  if (auto* i = dynamic_cast<engine::Image*>(component)) return Pushed(lua, i);
  if (auto* c = dynamic_cast<LuaUIController*>(component)) return Pushed(lua, c);
  if (auto* c = dynamic_cast<UIController*>(component)) return Pushed(lua, c);
  if (auto* b = dynamic_cast<LuaBehaviour*>(component)) return Pushed(lua, b);
  return Pushed(lua, component);
}

// GameObject needs no choice of class, so its static type is enough; null becomes nil.
engine::LuaValue LuaUIController::ObjectToLua(engine::LuaState& lua, engine::GameObject* obj) {
  if (!obj) return {};
  return Pushed(lua, obj);
}

// The engine classes go first because the controllers and LuaBehaviour name Component as their
// base. Call this for each new Lua state, since the registrations belong to the state passed in.
void BindWindowLua(engine::LuaState& lua) {
  BindEngineClasses(lua);
  BindControllers(lua);
  BindWindowModule(lua);
  BindTexts(lua);
}

}  // namespace avg
