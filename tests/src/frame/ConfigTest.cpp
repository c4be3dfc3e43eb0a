/*
 * Checks how configuration text is layered and looked up. The first tests hand custom text
 * straight to EngineConfigs, which lays it over built-in defaults; the later ones go through
 * AppEngine's static configuration, read from AppConfigs.ini in the resources folder. That static
 * state outlives a test, so the fixture's SetUp points the paths at the shipped resources and
 * forces a reload. A test that switches to another folder has to force a reload itself before it
 * looks anything up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/platform/File.h"
#include "src/core/AppEngine.h"
#include "src/core/EngineConfigs.h"
#include "tests/src/frame/FrameFixture.h"

namespace avg {
namespace {

// Each row builds its own EngineConfigs, so no row sees another's custom text. The lookups pass
// false, which turns a missing section or key into nullopt instead of an exception.
TEST(EngineConfigsTest, CustomTextIsLaidOverTheDefaults) {
  struct Case {
    const char* name;
    const char* custom;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  // Merging goes key by key: setting AssetBundleExt to .ab leaves IsLoadAssetBundle in the same
  // section at its default 1. In the CryptKey row the spaces round the equals sign and the space
  // and tab after the value are trimmed, which leaves key1.
  const std::vector<Case> cases = {
      {"no custom text", "", "Corvex", "AssetBundleExt", ".bytes"},
      {"blank custom text", "  \n\t \n", "Corvex", "ProductRelPath", "Product"},
      {"custom value wins", "[Corvex]\nAssetBundleExt=.ab\n", "Corvex", "AssetBundleExt", ".ab"},
      {"other default keys stay", "[Corvex]\nAssetBundleExt=.ab\n", "Corvex", "IsLoadAssetBundle", "1"},
      {"other default sections stay", "[Corvex]\nAssetBundleExt=.ab\n", "Corvex.UI", "UIModuleBridge",
       "Corvex.UI.VyrnBridge"},
      {"new key in a default section", "[Corvex]\nCryptKey = key1 \t\n", "Corvex", "CryptKey", "key1"},
      {"new section", "[GameDefineConfig]\nScreenWidth = 1280\n", "GameDefineConfig", "ScreenWidth", "1280"},
      {"comment lines are skipped", "[Corvex]\n;AssetBundleExt=.x\n", "Corvex", "AssetBundleExt", ".bytes"},
      {"section names match exactly", "[corvex.ui]\nUIModuleBridge=x\n", "Corvex.UI", "UIModuleBridge",
       "Corvex.UI.VyrnBridge"},
      {"dotted section of its own", "[corvex.ui]\nUIModuleBridge=x\n", "corvex.ui", "UIModuleBridge", "x"},
      {"trailing tabs of the defaults are not values", "", "Corvex.Setting", "SettingCodeIgnorePattern",
       "(I18N/.*)|(StringsTable.*)"},
      {"missing key", "[Corvex]\nA=1\n", "Corvex", "CryptKey", std::nullopt},
      {"missing section", "", "Pylorn.Lua", "LuaPath", std::nullopt},
  };
  for (const Case& c : cases) {
    EngineConfigs configs(c.custom);
    EXPECT_EQ(configs.GetConfig(c.section, c.key, false), c.expected) << c.name;
  }
}

TEST(EngineConfigsTest, ThrowingLookupsNameWhatIsMissing) {
  EngineConfigs configs("");
  try {
    // Section and key are both unknown here, and the message names the section alone, so the
    // section is checked first.
    configs.GetConfig("Nowhere", "Key", true);
    // FAIL leaves the test at once, so a lookup that returns normally cannot pass unnoticed.
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not found section from ini config: Nowhere");
  }
  try {
    configs.GetConfig("Corvex", "Key", true);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Not found section:`Corvex`, key:`Key` config");
  }
}

class AppConfigTest : public frametest::DataFolderTest {};

TEST_F(AppConfigTest, ShippedConfigurationOverTheDefaults) {
  // The defaults have no Pylorn.Lua section, as the table above shows, so this value has to come
  // from the shipped file.
  EXPECT_EQ(AppEngine::GetConfig("Pylorn.Lua", "LuaPath", true), "Lua");
  EXPECT_EQ(AppEngine::GetConfig("GameDefineConfig", "ScreenHeight", true), "720");
  EXPECT_EQ(AppEngine::GetConfig("Corvex", "ProductRelPath", true), "Product");
  EXPECT_EQ(AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt), ".bytes");
  EXPECT_EQ(AppEngine::GetConfig(CorvexDefaultConfigs::StreamingBundlesFolderName), "Bundles");
  EXPECT_EQ(AppEngine::GetConfig("SDKInfo_Selk_Android_TW", "ServerName", true), "Desktop");
}

TEST_F(AppConfigTest, NoSecretIsShippedOrRead) {
  EXPECT_EQ(AppEngine::GetConfig("SDKInfo_Selk_Android_TW", "SecretKey", false), std::nullopt);
  std::optional<std::string> text = engine::File::ReadText(std::string(AVG_RESOURCES_DIR) + "/AppConfigs.ini");
  ASSERT_TRUE(text.has_value());
  // The raw text is searched as well, because the lookup covers one section only; the key could
  // stand under another section or in a comment line and still be shipped.
  EXPECT_EQ(text->find("SecretKey"), std::string::npos);
}

TEST_F(AppConfigTest, MissingKeyGivesNoneAndLogsOnlyWhenAsked) {
  frametest::LogCapture log;
  EXPECT_EQ(AppEngine::GetConfig("SelkConfig", "NoSuchKey", false), std::nullopt);
  EXPECT_TRUE(log.lines.empty());
  // Passing true to AppEngine asks for a log line and still returns nullopt, whereas EngineConfigs
  // throws when given true.
  EXPECT_EQ(AppEngine::GetConfig("SelkConfig", "NoSuchKey", true), std::nullopt);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].kind, engine::LogKind::Error);
  EXPECT_NE(log.lines[0].text.find("[ERROR]Cannot get config, section: SelkConfig, key: NoSuchKey"),
            std::string::npos);
}

TEST_F(AppConfigTest, MissingResourceLeavesTheDefaults) {
  engine::Paths::SetResourcesPath(root);  // no AppConfigs here
  // Without the forced reload the configuration from SetUp would stay in use, and LuaPath would
  // still be found.
  AppEngine::PreloadConfigs(true);
  EXPECT_EQ(AppEngine::GetConfig("Corvex", "AssetBundleExt", false), ".bytes");
  EXPECT_EQ(AppEngine::GetConfig("Pylorn.Lua", "LuaPath", false), std::nullopt);
}

TEST_F(AppConfigTest, ConfigurationIsReadOnceUnlessForced) {
  std::string dir = root + "/res";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(engine::File::WriteText(dir + "/AppConfigs.ini", "[A]\nk=1\n"));
  engine::Paths::SetResourcesPath(dir);
  AppEngine::PreloadConfigs(true);
  EXPECT_EQ(AppEngine::GetConfig("A", "k", false), "1");
  ASSERT_TRUE(engine::File::WriteText(dir + "/AppConfigs.ini", "[A]\nk=2\n"));
  // The file already says 2, but the configuration in memory answers until the forced reload
  // below.
  EXPECT_EQ(AppEngine::GetConfig("A", "k", false), "1");
  AppEngine::PreloadConfigs(true);
  EXPECT_EQ(AppEngine::GetConfig("A", "k", false), "2");
}

TEST_F(AppConfigTest, TheConfiguredDesignSizeHoldsForEveryRunThatReadsIt) {
  std::string dir = root + "/res";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(engine::File::WriteText(dir + "/AppConfigs.ini", "[GameDefineConfig]\nScreenWidth=1024\nScreenHeight=768\n"));
  engine::Paths::SetResourcesPath(dir);
  AppEngine::PreloadConfigs(true);
  // The second run is the one that matters: the file has been read by then, so the unforced
  // preload must still hand the size to the new run's screen. If the size were set only while
  // reading the file, run 1 would see 1280 x 720.
  for (int run = 0; run < 2; ++run) {
    auto runtime = std::make_unique<engine::Runtime>();
    AppEngine::PreloadConfigs();  // as the program does at start-up, unforced
    EXPECT_EQ(engine::Screen::DesignSize(), (engine::Vec2{1024, 768})) << "run " << run;
    // Ending the run puts the screen back to its default size, although the loaded configuration
    // still says 1024 x 768.
    runtime.reset();
    EXPECT_EQ(engine::Screen::DesignSize(), (engine::Vec2{1280, 720})) << "the screen's state ends with the run";
  }
  frametest::LogCapture log;
  ASSERT_TRUE(engine::File::WriteText(dir + "/AppConfigs.ini", "[GameDefineConfig]\nScreenWidth=wide\n"));
  AppEngine::PreloadConfigs(true);
  EXPECT_EQ(engine::Screen::DesignSize(), (engine::Vec2{1280, 720})) << "a bad size keeps the default";
  // The width is not a number and the height is left out, yet the pair gives a single log line.
  EXPECT_EQ(log.Count("ScreenWidth / ScreenHeight"), 1);
}

}  // namespace
}  // namespace avg
