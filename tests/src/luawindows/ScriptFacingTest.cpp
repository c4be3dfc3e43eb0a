// What scripts hold and read besides the window functions: the window
// module as an object (UIModule.Instance), the language name kept in
// I18NModule.CurLang, and the object inspector of LuaDebugTool.
#include "tests/src/luawindows/WindowFixture.h"

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"

namespace luawin {
namespace {

class ScriptFacingTest : public WindowTest {
 protected:
  // The first value a chunk returns, as text ("" when it failed).
  std::string Eval(const std::string& code) {
    // A failed chunk and one that returns nothing both give "<failed>", so a check against an
    // empty text cannot pass because of an error.
    auto r = Lua().Run(code, "probe");
    return r && !r->empty() ? r->front().AsString() : std::string("<failed>");
  }
};

// "name:type:value:plain" for every record, joined by "|".
constexpr const char* kDescribe = R"(
function describe(v)
  local out = {}
  for _, info in ipairs(LuaDebugTool.getUserDataInfo(v)) do
    table.insert(out, info.name .. ":" .. info.valueType .. ":" .. info.valueStr .. ":" .. tostring(info.isValue))
  end
  return table.concat(out, "|")
end
)";

// m is a Lua global, so the object taken in the first chunk is the one all later chunks use.
TEST_F(ScriptFacingTest, TheModuleObjectOpensAndCallsWindowsLikeTheModuleFunctions) {
  ASSERT_TRUE(Lua().Run(R"(
    m = UIModule.Instance
    m:OpenWindow("Login", "from", "instance")
  )", "t"));
  // IsLoad is true as soon as the load has begun, while IsOpen waits for it to finish. Until then
  // the window is counted in LoadingUICount.
  EXPECT_EQ(Eval("return tostring(m:IsLoad('Login')) .. ',' .. tostring(m:IsOpen('Login')) .. ',' .. m.LoadingUICount"),
            "true,false,1");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  // The arguments after the window's name travel through the load and reach OnOpen.
  EXPECT_EQ(Events(), "New|OnInit:Sign in:true|OnOpen:from,instance");
  // The records by name, as the module holds them now.
  EXPECT_EQ(Eval("local w = m.UIWindows.Login return w.TemplateName .. ',' .. tostring(w.IsLoading) .. ',' .. "
                 "w.UIWindow.UIName .. ',' .. tostring(m.UIWindows.Other == nil)"),
            "Login,false,Login,true");
  EXPECT_EQ(Eval("return m:GetUIBase('Login').UITemplateName"), "Login");
  // The object and the functions reach the same module.
  ASSERT_TRUE(Lua().Run("m:CloseWindow('Login')", "t"));
  EXPECT_FALSE(Module().IsOpen("Login"));
  // A closed window can be opened again without a frame in between, which is why the next check
  // needs no wait.
  ASSERT_TRUE(Lua().Run("UIModule.ToggleWindow('Login')", "t"));
  EXPECT_EQ(Eval("return tostring(m:IsOpen('Login'))"), "true");
  // The function gets the controller first and the extra arguments as one table, counted from 1.
  // It runs within the call here, as the window is loaded, so the global can be read straight
  // away.
  ASSERT_TRUE(Lua().Run("m:CallUI('Login', function(c, args) called = c.UIName .. ':' .. args[1] end, 'x')", "t"));
  EXPECT_EQ(Eval("return called"), "Login:x");
  EXPECT_EQ(Eval("return tostring(m.UiBridge ~= nil)"), "true");
  ASSERT_TRUE(Lua().Run("m:DestroyAllWindows()", "t"));
  // Destroying goes further than closing: the window no longer counts as loaded.
  EXPECT_FALSE(Module().IsLoad("Login"));
}

TEST_F(ScriptFacingTest, AHeldModuleObjectOutlivesTheModuleItNamed) {
  ASSERT_TRUE(Lua().Run("m = UIModule.Instance", "t"));
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  avg::UIModule::Reset();  // a new module on next use
  // m was taken before the reset, so an object that kept a pointer to the old module would read
  // freed memory here. The answers are those of a module with nothing loaded.
  EXPECT_EQ(Eval("return tostring(m:IsLoad('Login')) .. ',' .. m.LoadingUICount"), "false,0");
  // Writing a negative count is told, like any other writer's.
  ASSERT_TRUE(Lua().Run("m.LoadingUICount = -1", "t"));
  EXPECT_EQ(log->Count("Error ---- LoadingUICount < 0"), 1);
}

TEST_F(ScriptFacingTest, ControllerEventsTellScriptListenersOfInitOpenAndClose) {
  // The listeners are named globals because Remove has to be given the same function that was
  // added.
  ASSERT_TRUE(Lua().Run(R"(
    heard = {}
    function onInit(c) table.insert(heard, "init:" .. c.UIName) end
    function onOpen(c) table.insert(heard, "open:" .. c.UIName) end
    function onClose(c) table.insert(heard, "close:" .. c.UIName) end
    UIModule.OnInitEvent:Add(onInit)
    UIModule.OnOpenEvent:Add(onOpen)
    UIModule.OnCloseEvent:Add(onClose)
  )", "t"));
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  Module().CloseWindow("Login");
  EXPECT_EQ(Eval("return table.concat(heard, ',')"), "init:Login,open:Login,close:Login");
  // A removed listener hears nothing more; the others still do.
  ASSERT_TRUE(Lua().Run("heard = {} UIModule.OnOpenEvent:Remove(onOpen)", "t"));
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  Module().CloseWindow("Login");
  // Only the close is heard: onOpen has been removed, and no init comes because the window was
  // initialised at its first opening.
  EXPECT_EQ(Eval("return table.concat(heard, ',')"), "close:Login");
  // Only functions can listen, and a listener's error stops only that raise.
  EXPECT_FALSE(Lua().Run("UIModule.OnOpenEvent:Add(42)", "t"));
  ASSERT_TRUE(Lua().Run("heard = {} UIModule.OnOpenEvent:Add(function() error('boom') end)", "t"));
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  // The listener's error does not reach the window, which counts as open all the same.
  EXPECT_TRUE(Module().IsOpen("Login"));
}

TEST_F(ScriptFacingTest, CurLangIsAPlaceForScriptsThatTheTranslationsIgnore) {
  EXPECT_EQ(Eval("return I18NModule.CurLang"), "");
  ASSERT_TRUE(Lua().Run("I18NModule.CurLang = 'en'", "t"));
  // Script and C++ share one value, so a write on either side is seen by the other, but no
  // translation is switched by it.
  EXPECT_EQ(avg::I18NModule::CurLang(), "en");
  EXPECT_EQ(Eval("return I18NModule.CurLang"), "en");
  EXPECT_EQ(Eval("return I18NModule.Str('hello')"), "Hello\nworld") << "the language is still the configured one";
  // Assigning nil clears the value, and it then reads as an empty text and not as nil, so scripts
  // can join it to other text without a check.
  ASSERT_TRUE(Lua().Run("I18NModule.CurLang = nil", "t"));
  EXPECT_EQ(Eval("return I18NModule.CurLang"), "");
  // Other fields of the table stay plain.
  ASSERT_TRUE(Lua().Run("I18NModule.note = 3", "t"));
  // rawget bypasses any metamethods, so finding the value shows that it was stored in the table
  // itself.
  EXPECT_EQ(Eval("return rawget(I18NModule, 'note')"), "3");
  avg::I18NModule::SetCurLang("zh_CN");
  EXPECT_EQ(Eval("return I18NModule.CurLang"), "zh_CN");
}

// Named members come sorted, whatever order they were written in: z, a, f are listed as a, f, z.
// Numbers, texts and booleans are marked as plain values. Tables and functions are not, and show
// their type in place of a value. Anything but a table or a bound object gives no records.
TEST_F(ScriptFacingTest, TheInspectorListsElementsMembersAndProperties) {
  ASSERT_TRUE(Lua().Run(kDescribe, "describe"));
  struct Case {
    const char* what;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"array elements by index", "{7, 'two', true, 2.5}",
       "[1]:number:7:true|[2]:string:two:true|[3]:boolean:true:true|[4]:number:2.5:true"},
      {"named members by name, after the elements", "{10, z = false, a = {}, f = print}",
       "[1]:number:10:true|a:table:table:false|f:function:function:false|z:boolean:false:true"},
      {"an empty table", "{}", ""},
      {"none", "nil", ""},
      {"a plain value", "42", ""},
      {"a text", "'text'", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eval(std::string("return describe(") + c.value + ")"), c.expected) << c.what;
  }
}

TEST_F(ScriptFacingTest, TheInspectorReadsABoundObjectsPropertiesAndNothingOfADestroyedOne) {
  ASSERT_TRUE(Lua().Run(kDescribe, "describe"));
  engine::GameObject* obj = engine::GameObject::Create("Probe");
  auto* text = obj->AddComponent<engine::Text>();
  text->SetText("hi");
  ASSERT_TRUE(Lua().Set("probe", obj));
  ASSERT_TRUE(Lua().Set("label", text));
  EXPECT_EQ(Eval("return describe(probe)"),
            "activeInHierarchy:boolean:true:true|activeSelf:boolean:true:true|name:string:Probe:true");
  // The class's own properties first, then its bases'.
  EXPECT_EQ(Eval("return describe(label)"),
            "text:string:hi:true|enabled:boolean:true:true|gameObject:GameObject:GameObject:false");
  engine::GameObject::Destroy(obj);
  // One frame is run so that the destruction has taken effect before the checks.
  rt->RunFrames(1);
  EXPECT_EQ(Eval("return describe(probe)"), "");
  // The text component went with its game object. Both globals still hold their handles, and
  // inspecting them has to give an empty list without touching the dead objects.
  EXPECT_EQ(Eval("return describe(label)"), "");
}

}  // namespace
}  // namespace luawin
