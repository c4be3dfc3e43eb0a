#include "tests/src/luawindows/WindowFixture.h"

#include "engine/core/GameObject.h"
#include "src/assets/loaders/StaticAssetLoader.h"

namespace luawin {
namespace {

using avg::LuaUIController;
using avg::UIArgs;
using engine::LuaValue;

TEST_F(WindowTest, OpenWindowLoadsTheTemplateAndRunsTheScriptInOrder) {
  Module().OpenWindow("Login", UIArgs{LuaValue(1)});
  // A second request before the load opens once, with its own arguments.
  Module().OpenWindow("Login", UIArgs{LuaValue("second"), LuaValue(2)});
  EXPECT_TRUE(Module().IsLoad("Login"));
  EXPECT_FALSE(Module().IsOpen("Login"));
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  EXPECT_EQ(Events(), "New|OnInit:Sign in:true|OnOpen:second,2");
  auto* controller = dynamic_cast<LuaUIController*>(Module().GetUIBase("Login"));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->UILuaPath(), "UI/Login/Login");
  EXPECT_EQ(controller->Owner().Name(), "Login");
  EXPECT_EQ(Module().LoadingUICount(), 0);
  EXPECT_NE(avg::AbstractResourceLoader::Find<avg::StaticAssetLoader>("ui/login"), nullptr);
}

TEST_F(WindowTest, CloseReachesTheTableThatOpenSetUp) {
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  Module().CloseWindow("Login");
  EXPECT_FALSE(Module().IsOpen("Login"));
  // Opening again on an open window closes first; each close sees the
  // count of opens kept in the same table.
  Module().OpenWindow("Login");
  Module().OpenWindow("Login");
  EXPECT_EQ(Events(), "New|OnInit:Sign in:true|OnOpen:|OnClose:1|OnOpen:|OnClose:2|OnOpen:");
}

TEST_F(WindowTest, ScriptsOpenToggleAndCallWindows) {
  ASSERT_TRUE(Lua().Run(R"(
    calls = {}
    UIModule.CallUI("Other", function(c, args) table.insert(calls, c.UIName .. ":" .. tostring(UIModule.IsOpen("Other"))) end)
  )", "t"));
  // Not loaded yet: the call waits for the load, which leaves it closed.
  auto count = [&] { return Lua().Run("return #calls", "n")->front().AsInteger(); };
  EXPECT_EQ(count(), 0);
  ASSERT_TRUE(RunUntil([&] { return count() == 1; }));
  EXPECT_EQ(Lua().Run("return calls[1]", "c")->front().AsString(), "Other:false");
  // Loaded: a call runs at once.
  ASSERT_TRUE(Lua().Run(R"(UIModule.CallUI("Other", function(c) table.insert(calls, "again") end))", "t"));
  EXPECT_EQ(count(), 2);
  ASSERT_TRUE(Lua().Run(R"(UIModule.ToggleWindow("Other"))", "t"));
  EXPECT_TRUE(Module().IsOpen("Other"));
  ASSERT_TRUE(Lua().Run(R"(UIModule.ToggleWindow("Other"))", "t"));
  EXPECT_FALSE(Module().IsOpen("Other"));
  ASSERT_TRUE(Lua().Run(R"(UIModule.DestroyWindow("Other"))", "t"));
  EXPECT_FALSE(Module().IsLoad("Other"));
}

TEST_F(WindowTest, InvokeOnLoopRepeatsWhileItsCallbackReturnsTrue) {
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
  auto* controller = dynamic_cast<LuaUIController*>(Module().GetUIBase("Login"));
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(Lua().Run(R"(UIModule.GetUIBase("Login"):InvokeOnLoop("Tick", 0, 0.1))", "t"));
  EXPECT_EQ(controller->UpdateCount(), 1u);
  ASSERT_TRUE(RunUntil([&] { return controller->UpdateCount() == 0; }));
  EXPECT_EQ(Lua().Get<int>("ticks").value_or(0), 3);  // true, true, then false ends it
  rt->RunFrames(10);
  EXPECT_EQ(Lua().Get<int>("ticks").value_or(0), 3);
  // A cancelled entry never fires; cancelling an empty list is fine.
  ASSERT_TRUE(Lua().Run(R"(local c = UIModule.GetUIBase("Login")
    c:InvokeOnUpdate("Tick", 0.1) c:CancelInvokeOnUpdate() c:CancelInvokeOnUpdate())", "t"));
  rt->RunFrames(10);
  EXPECT_EQ(Lua().Get<int>("ticks").value_or(0), 3);
}

TEST_F(WindowTest, AWindowWithoutTemplateEndsItsRecordAndItsCalls) {
  int called = 0;
  Module().OpenWindow("Missing");
  Module().CallUI("Missing", [&](avg::UIController*, const UIArgs&) { ++called; });
  ASSERT_TRUE(RunUntil([&] { return !Module().IsLoad("Missing") && Module().LoadingUICount() == 0; }));
  EXPECT_EQ(called, 0);
  // A missing bundle may fail within the request itself, so the call can
  // start a load of its own; each failed load is told once.
  const int failures = log->Count("The window Missing did not load");
  EXPECT_GE(failures, 1);
  // A later load of the name starts afresh instead of failing an assertion.
  Module().OpenWindow("Missing");
  ASSERT_TRUE(RunUntil([&] { return !Module().IsLoad("Missing"); }));
  EXPECT_EQ(log->Count("Assert Failed"), 0);
  EXPECT_EQ(log->Count("The window Missing did not load"), failures + 1);
  EXPECT_EQ(Module().LoadingUICount(), 0);
}

TEST_F(WindowTest, BadScriptsAreLoggedOnceAndTheGameGoesOn) {
  // A syntax error: one line naming the script and its line; no window.
  Module().OpenWindow("Bad");
  ASSERT_TRUE(RunUntil([&] { return !Module().IsLoad("Bad"); }));
  EXPECT_EQ(log->Count("Bad.lua.bytes:3"), 1);
  EXPECT_EQ(Module().LoadingUICount(), 0);
  EXPECT_EQ(engine::GameObject::FindAnywhere("Bad", true), nullptr);
  // A missing outlet part: logged once; the window opens without it.
  Module().OpenWindow("Partial");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Partial"); }));
  EXPECT_EQ(log->Count("Get null by GetComponet() by Type:Image"), 1);
  EXPECT_NE(Events().find("OnInit:Sign in:true"), std::string::npos);
  // And another window still works.
  Module().OpenWindow("Login");
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Login"); }));
}

TEST_F(WindowTest, DynamicCopiesAreWindowsOfTheirOwn) {
  Module().OpenDynamicWindow("Other", "Other#2", UIArgs{LuaValue("x")});
  ASSERT_TRUE(RunUntil([&] { return Module().IsOpen("Other#2"); }));
  EXPECT_FALSE(Module().IsOpen("Other"));
  EXPECT_EQ(Module().GetUIBase("Other#2")->UITemplateName, "Other");
  // Closing a copy destroys it; the template window stays loaded.
  Module().CloseWindow("Other#2");
  EXPECT_FALSE(Module().IsLoad("Other#2"));
  EXPECT_TRUE(Module().IsLoad("Other"));
}

TEST_F(WindowTest, ScriptsReachNoFileOrPathSurface) {
  for (const char* name : {"io", "dofile", "loadfile", "os.execute", "os.remove", "package.loadlib",
                           "UIModule.UiBridge", "SettingModule", "I18NModule.SetPath"}) {
    auto r = Lua().Run(std::string("return ") + name + " == nil", "probe");
    ASSERT_TRUE(r.has_value()) << name;
    EXPECT_TRUE(r->front().AsBool()) << name;
  }
}

}  // namespace
}  // namespace luawin
