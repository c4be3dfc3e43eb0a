// What the game adds to every Lua host: the script command interface and a
// small read-only view of the data folders, without path setters, absolute
// paths or network requests.
#include <gtest/gtest.h>

#include <string>

#include "src/frame/GameLuaBindings.h"
#include "tests/src/lua/LuaHostFixture.h"

namespace luahost {
namespace {

using engine::LuaValue;

// Adds the game's bindings to the fixture's Lua host and puts one file in each data folder and one
// beside them.
class GameLuaBindingsTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    // The base SetUp opens the host, so the bindings can only be added after it.
    avg::BindGameLua(Lua());
    testsupport::WriteFile(packed + "/Notes/tide.txt", "high tide at dusk");
    testsupport::WriteFile(persistent + "/Notes/diary.txt", "mine");
    // Lies in the parent of both data folders, so "../outside.txt" names a file that exists, and a
    // refusal cannot be put down to a missing file.
    testsupport::WriteFile(root + "/outside.txt", "not for scripts");
  }
};

TEST_F(GameLuaBindingsTest, ScriptsReadRelativePathsOfTheDataFolders) {
  EXPECT_EQ(Run("return KResourceModule.IsStreamingAssetsExists('Notes/tide.txt')"), LuaValue(true));
  EXPECT_EQ(Run("return KResourceModule.IsStreamingAssetsExists('Notes/none.txt')"), LuaValue(false));
  EXPECT_EQ(Run("return KResourceModule.IsResourceExist('Notes/diary.txt')"), LuaValue(true));
  EXPECT_EQ(Run("return KResourceModule.LoadSyncFromStreamingAssets('Notes/tide.txt')"), LuaValue("high tide at dusk"));
  // A missing file under a valid relative path gives nil, not an error; the errors tested below
  // are for the path itself.
  EXPECT_TRUE(Run("return KResourceModule.LoadSyncFromStreamingAssets('Notes/none.txt')").IsNil());
  EXPECT_EQ(Run("return KResourceModule.BuildPlatformName()"), LuaValue("Android"));
  // Run() fails the test if the code raises an error, so this checks that Collect can be called.
  EXPECT_TRUE(Run("KResourceModule.Collect() return nil").IsNil());
}

TEST_F(GameLuaBindingsTest, PathsOutsideTheDataFoldersAreLuaErrors) {
  // Each of the three calls meets each of the four paths: climbing out directly, climbing out
  // through a subfolder, absolute, and empty.
  const char* calls[] = {"IsStreamingAssetsExists", "IsResourceExist", "LoadSyncFromStreamingAssets"};
  const char* paths[] = {"../outside.txt", "Notes/../../outside.txt", "/etc/hostname", ""};
  for (const char* call : calls)
    for (const char* path : paths) {
      // pcall turns the error into values the chunk can test. If the call succeeds, "not ok" is
      // false and the search is never reached; the final true makes find match plain text, not a
      // pattern.
      const std::string code = std::string("local ok, err = pcall(KResourceModule.") + call + ", '" + path +
                               "')\nreturn (not ok) and err:find('no relative path', 1, true) ~= nil";
      EXPECT_EQ(Run(code), LuaValue(true)) << call << " " << path;
    }
}

TEST_F(GameLuaBindingsTest, NoSetterNoFullPathAndNoRequestIsBound) {
  const char* absent[] = {"KResourceModule.SetDocumentResourcesPath", "KResourceModule.SetCustomGetResourcesPath",
                          "KResourceModule.SetResourcePathPriorityType", "KResourceModule.SetQuality",
                          "KResourceModule.GetResourceFullPath", "KResourceModule.TryGetDocumentResourceUrl",
                          "KResourceModule.TryGetInAppStreamingUrl", "KResourceModule.DocumentResourcesPath",
                          "KResourceModule.ReadAllBytes", "KWWWLoader", "WWW", "UnityWebRequest", "io", "os.execute"};
  // Indexing a missing table would raise an error and fail inside Run(), so the dotted names also
  // need KResourceModule and os to exist; only the member may be nil.
  for (const char* name : absent) EXPECT_TRUE(Run(std::string("return ") + name).IsNil()) << name;
}

TEST_F(GameLuaBindingsTest, EveryHelperOperationIsBound) {
  const char* names[] = {"Init", "ExecAction", "DoCode", "CreateSelectFunctionAction", "ShowRoleAction",
                         "ItemAppAll", "CharaAppAll", "ChangeEmotionAction", "MoveRoleAction", "DelectRoleAction",
                         "DelectAllRoleAction", "AlphaRoleAction", "BGSet", "BGDel", "FGSet", "FGSetLayer", "FGDel",
                         "SlideIn", "SlideOut", "FadeIn", "FadeOut", "PlayRoleVoice", "EndFunction",
                         "EndLabelFunction", "OpenSelectRoleView", "MoviePlay", "ShowText", "BgTargetSet",
                         "ShakeTween", "Batch", "UnlockCG", "UnlockDictionItem", "PreLoadAssetBundleSet",
                         "SetParamInt", "GetParamInt", "SetParamString", "GetParamString"};
  // Looks only at the type and calls nothing. An unbound name gives the string "nil", which fails
  // under its own name.
  for (const char* name : names)
    EXPECT_EQ(Run(std::string("return type(Helper.") + name + ")"), LuaValue("function")) << name;
}

}  // namespace
}  // namespace luahost
