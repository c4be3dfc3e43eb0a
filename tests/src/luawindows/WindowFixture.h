/*
 * Gives each window test a fresh runtime and Lua host over content that is packed once and shared.
 * Template text and script text are joined into that content on the first call of Packed; SetUp
 * then points the engine's paths at it, loads the configuration and registers the component types
 * by name. Tests open windows through Module, step frames with RunUntil, and read with Events what
 * the scripts recorded in a global Lua table. Much of this state is process-wide, so TearDown
 * clears it, ending the windows before the host and the runtime they run on.
 */
#pragma once
// A packed folder with window templates, their scripts and a translation
// table; a runtime with the resource module and a Lua host with the window
// bindings; the Lua bridge chosen by the configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/canvas/Template.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/SettingModule.h"
#include "src/assets/locale/I18NModule.h"
#include "src/core/AppEngine.h"
#include "src/core/LuaModule.h"
#include "src/ui/windows/LuaBehaviour.h"
#include "src/ui/windows/LuaUIController.h"
#include "src/ui/windows/LuaWindowBindings.h"
#include "src/ui/windows/UILuaOutlet.h"
#include "src/ui/windows/UIModule.h"
#include "src/ui/windows/UIWindowAsset.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace luawin {

namespace fs = std::filesystem;

// Splices both arguments into the JSON unescaped, so they must already be valid there. The outlets
// argument is the inside of an array: objects separated by commas, without brackets, or empty.
// Outlets refer to the child by its id, "title", and not by its name.
inline std::string Template(const std::string& name, const std::string& outlets) {
  return R"({"name": ")" + name + R"(", "root": {"name": ")" + name +
         R"(", "rect": {"sizeDelta": [1280, 720]}, "components": [{"type": "UILuaOutlet", "fields": {"OutletInfos": [)" +
         outlets + R"(]}}], "children": [{"name": "Title", "id": "title", "rect": {"sizeDelta": [400, 60]}, "components": [{"type": "Text", "fields": {"text": "Sign in"}}]}]}})";
}

// The static is built on the first call and kept until the program ends, so packing happens once
// however many tests run. Tests share it and get it const; anything a test writes belongs under
// its own root.
inline const testsupport::PackedContent& Packed() {
  static const testsupport::PackedContent packed("luawin", [] {
    testsupport::ContentToPack what;
    auto write = [&](const std::string& path, const std::string& text) { what.written.push_back({path, text}); };
    const std::string title = R"({"Name": "Title", "ComponentType": "Text", "Object": {"ref": "title"}})";
    // For "login" this gives {"main": "login", "paths": ["ui/login"]}, beside the template written
    // below.
    for (const std::string name : {"login", "bad", "partial", "other"}) {
      write("bundles/ui/" + name + "/bundle.json", R"({"main": ")" + name + R"(", "paths": ["ui/)" + name + R"("]})");
    }
    write("bundles/ui/login/login.template.json", Template("Login", title));
    write("bundles/ui/bad/bad.template.json", Template("Bad", title));
    write("bundles/ui/other/other.template.json", Template("Other", title));
    // The second outlet asks for an Image on an object that carries just a Text, so that lookup
    // fails while the Title outlet still binds.
    write("bundles/ui/partial/partial.template.json",
          Template("Partial", title + R"(, {"Name": "Icon", "ComponentType": "Image", "Object": {"ref": "title"}})"));
    write("bundles/image/pic/bundle.json", R"({"paths": ["image/pic"]})");
    write("bundles/image/pic/pic.art.json",
          R"({"width": 8, "height": 4, "layers": [{"shape": "rect", "rect": [0, 0, 8, 4], "color": "#3366CCFF"}]})");
    // Serialised materials and a shader bundle (its main asset a material
    // that names the shader).
    write("bundles/shader/colormix/bundle.json", R"({"main": "colormix", "paths": ["shader/colormix"]})");
    write("bundles/shader/colormix/colormix.mat.json", R"({"shader": "ColorMix"})");
    // Unlike the ui and shader bundles, these name no main asset.
    const auto material = [&](const std::string& name, const std::string& body) {
      write("bundles/material/" + name + "/bundle.json", R"({"paths": ["material/)" + name + R"("]})");
      write("bundles/material/" + name + "/" + name + ".json", body);
    };
    // The raw string needs the j delimiter because the body itself contains a parenthesis followed
    // by a quote, as in "RGBA(1, 0.5, 0, 1)", which would end a plain one. The shader path here
    // names a packed bundle while the shader name matches nothing packed.
    material("gray", R"j({"MaterialName": "gray", "ShaderName": "Nope", "ShaderPath": "shader/colormix", "Props": [
      {"Type": 2, "PropName": "_Gray", "PropValue": "0.75"},
      {"Type": 1, "PropName": "_Tint", "PropValue": "RGBA(1, 0.5, 0, 1)"},
      {"Type": 3, "PropName": "_Dir", "PropValue": "(1, 2, 3, 4)"},
      {"Type": 0, "PropName": "_MainTex", "PropValue": "image/pic"},
      {"Type": 0, "PropName": "_Detail", "PropValue": "image/pic|2|3|0.25|0.5"}]})j");
    // The reverse of gray: the name matches the packed shader and the path leads nowhere. The
    // texture path is not packed either, and the tint has a letter where a number belongs.
    material("byname", R"j({"MaterialName": "byname", "ShaderName": "ColorMix", "ShaderPath": "shader/none", "Props": [
      {"Type": 0, "PropName": "_MainTex", "PropValue": "image/none"},
      {"Type": 1, "PropName": "_Tint", "PropValue": "RGBA(1, x, 0, 1)"},
      {"Type": 2, "PropName": "_Amount", "PropValue": "0.5"}]})j");
    material("fallback", R"({"MaterialName": "fallback", "ShaderName": "NoSuchPass"})");
    material("broken", R"({"MaterialName": "broken", "Props": [{"Type": 9, "PropName": "_X"}]})");
    // The events and ticks globals are shared by the windows of one host, so their records run
    // together in call order. The count lives in the instance that New returns, so OnClose reports
    // the opens of that same table. Tick returns true, true, then false, which makes three calls
    // for a loop that stops on false.
    const std::string window = R"(
events = events or {}
local W = {}
W.__index = W
function W.New(controller) table.insert(events, "New") return setmetatable({count = 0}, W) end
function W:OnInit(c)
  table.insert(events, "OnInit:" .. (self.Title and self.Title.text or "none") .. ":" .. tostring(self.Controller == c))
end
function W:OnOpen(...) self.count = self.count + 1 table.insert(events, "OnOpen:" .. table.concat({...}, ",")) end
function W:OnClose() table.insert(events, "OnClose:" .. self.count) end
function W.Tick(n) ticks = (ticks or 0) + 1 return ticks < 3 end
return W
)";
    write("loose/Lua/UI/Login/Login.lua.bytes", window);
    write("loose/Lua/UI/Other/Other.lua.bytes", window);
    write("loose/Lua/UI/Partial/Partial.lua.bytes", window);
    write("loose/Lua/UI/Bad/Bad.lua.bytes", "local W = {}\nfunction W:OnInit(\n  oops oops\nend\nreturn W\n");
    // The doubled backslashes put a backslash and a letter into the file, not a real line break or
    // tab, which would split the row. The spaces around the unit letters are part of their values.
    write("loose/Setting/I18N/zh_CN.bytes",
          "Id\tValue\nstring\tstring\nhello\tHello\\nworld\ntabbed\ta\\tb\nempty\t\nodd\tback\\qslash\nodd2\tx\\zy\n"
          "pattern\t{0} of {1}\nDay\t d \nHour\t h \nMinutes\t m \nSecond\t s\n");
    write("loose/Setting/I18N/en.bytes", "Id\tValue\nstring\tstring\nhello\tHi\n");
    return what;
  }());
  return packed;
}

class WindowTest : public ::testing::Test {
 protected:
  // The paths are set before the configuration and the manifest are loaded, so both come from this
  // test's folders and the packed content.
  void SetUp() override {
    ASSERT_TRUE(Packed().ok);
    root = testsupport::MakeTempDir("luawin-run");
    fs::create_directories(root + "/persistent");
    // The extension and the Lua folder match the loose script paths in Packed, and the two
    // language codes match its translation files.
    testsupport::WriteFile(root + "/resources/AppConfigs.ini",
                           "[Corvex]\nAssetBundleExt = .bytes\n[Corvex.UI]\nUIModuleBridge = avg::VyrnLuaBridge\n"
                           "[Pylorn.Lua]\nLuaPath = Lua\n[Pylorn.I18N]\nI18N = zh_CN\nI18NLanguages = en\n"
                           "[GameDefineConfig]\nScreenWidth = 1280\nScreenHeight = 720\n");
    engine::Paths::SetPackedDataPath(Packed().packed);
    engine::Paths::SetPersistentDataPath(root + "/persistent");
    engine::Paths::SetResourcesPath(root + "/resources");
    avg::AppEngine::PreloadConfigs(true);
    rt = std::make_unique<engine::Runtime>();
    engine::RegisterCanvasComponents();
    // The string is the name that templates use in their "type" field, so it must match the one in
    // Template.
    engine::ComponentRegistry::Register<avg::UILuaOutlet>("UILuaOutlet");
    engine::ComponentRegistry::Register<avg::UIWindowAsset>("UIWindowAsset");
    engine::ComponentRegistry::Register<avg::LuaUIController>("LuaUIController");
    engine::ComponentRegistry::Register<avg::LuaBehaviour>("LuaBehaviour");
    avg::KResourceModule::Instance();
    avg::AssetBundleLoader::PreLoadManifest(true);
    // Added before the host opens, so that its scripts find UIModule.
    avg::LuaModule::AddBinding("windows", avg::BindWindowLua);
    host = avg::LuaModule::Open();
    // Capture starts last, so a test counts its own log lines and not those of the setup.
    log = std::make_unique<testsupport::LogCapture>();
  }

  void TearDown() override {
    avg::UIModule::Reset();
    // One frame runs while the runtime and the Lua host both still exist, so that work the reset
    // leaves for the next frame can finish.
    rt->RunFrames(1);
    avg::LuaModule::Close();
    avg::KResourceModule::Collect();
    log.reset();
    rt.reset();
    avg::I18NModule::Clear();
    avg::SettingModule::Reset();
    engine::Paths::Reset();
    // With an error code, a folder that cannot be removed does not throw and does not fail the
    // test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Running out of frames is reported just through the result, hence nodiscard: a dropped false
  // would let a test go on with a window that never opened.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 120) {
    return testsupport::StepUntil(*rt, done, maxFrames);
  }
  avg::UIModule& Module() { return avg::UIModule::Instance(); }
  engine::LuaState& Lua() { return host->LuaEnv(); }
  // Joins the records with '|'. No records and a failed chunk both give an empty string.
  std::string Events() {
    auto r = Lua().Run("return table.concat(events or {}, '|')", "events");
    return r && !r->empty() ? r->front().AsString() : "";
  }

  std::string root;
  std::unique_ptr<engine::Runtime> rt;
  // Not owned here: it comes from LuaModule::Open and must not be used after LuaModule::Close.
  avg::LuaModule* host = nullptr;
  std::unique_ptr<testsupport::LogCapture> log;
};

}  // namespace luawin
