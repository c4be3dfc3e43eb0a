// A run that cannot go on says so in one line and ends with a non-zero exit
// code; the configuration the game cannot run without is checked once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "tests/support/TestSupport.h"

namespace avg {
namespace {

// The code checks how a run that cannot go on is stopped and reported. The first test lets a
// runtime run until a frame hook reports a failure, then reads the quit flag, exit code, kept line
// and log. The others point the resources path at a folder, load the configuration from it and
// take the answer of CheckRequiredConfigs, where no value means that nothing is lacking. That
// check takes no path or text, so PreloadConfigs has to run before it. Resources path and
// configuration cache outlive a test, so the fixture ends both after each one.
TEST(RuntimeFailTest, TheFirstLineIsLoggedOnceTheRunQuitsAndExitsNonZero) {
  engine::Runtime rt;
  EXPECT_EQ(rt.ExitCode(), 0);
  EXPECT_FALSE(rt.Failed());
  testsupport::LogCapture log;
  int frames = 0;
  rt.AddFrameHook(engine::FramePhase::BeforeUpdate, [&] {
    // The count stays at 3 only if no further frame starts once Fail has been called.
    if (++frames == 3) rt.Fail("the title form cannot load");
  });
  rt.Run(nullptr, 100, false);
  EXPECT_EQ(frames, 3) << "the frame that failed was the last";
  EXPECT_TRUE(rt.QuitRequested());
  EXPECT_EQ(rt.ExitCode(), 1);
  EXPECT_EQ(rt.FailureLine(), "the title form cannot load");
  EXPECT_EQ(log.Count("the title form cannot load"), 1);

  rt.Fail("a second fault");
  EXPECT_EQ(rt.FailureLine(), "the title form cannot load") << "the first failure stopped the run";
  EXPECT_EQ(rt.ExitCode(), 1);
  EXPECT_EQ(log.Count("a second fault"), 1) << "a later failure is still logged";
}

// Each case writes its AppConfigs (or none) into a fresh resources folder.
class RequiredConfigsTest : public ::testing::Test {
 protected:
  std::string root;
  void SetUp() override {
    root = testsupport::MakeTempDir("configs");
    // A fatal failure here skips the test body, so no case writes AppConfigs.ini relative to the
    // working directory.
    ASSERT_FALSE(root.empty());
    engine::Paths::SetResourcesPath(root);
  }
  void TearDown() override {
    engine::Paths::Reset();
    // The configuration read here must not be the next test's: the cache
    // ends with a run.
    { engine::Runtime ended; }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The pointer tells no file from an empty one: null writes nothing, while a pointer to an empty
  // string creates a file of zero length.
  std::optional<std::string> Check(const std::string* text) {
    if (text) testsupport::WriteFile(std::filesystem::path(root) / "AppConfigs.ini", *text);
    // One test calls this four times with different files, so each call has to load afresh; a
    // configuration kept from the case before would answer for this one.
    AppEngine::PreloadConfigs(true);
    return AppEngine::CheckRequiredConfigs();
  }
};

constexpr const char* kComplete =
    "[Pylorn.Lua]\nLuaPath = Lua\n"
    "[GameDefineConfig]\nScreenWidth = 1280\nScreenHeight = 720\nStartScript = prologue\nStartFunction = start\n"
    "[SelkConfig]\nSoundAcf = a.acf\nSoundBgm = bgm\nSoundEffect = se\nSoundLoopse = loopse\n"
    "SoundVoiceCommon = voice_common\n";

TEST_F(RequiredConfigsTest, ACompleteConfigurationPasses) {
  const std::string text = kComplete;
  EXPECT_EQ(Check(&text), std::nullopt);
}

TEST_F(RequiredConfigsTest, TheShippedConfigurationPasses) {
  // This replaces the path set in SetUp but not root, so TearDown still removes only the temporary
  // folder.
  engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
  EXPECT_EQ(Check(nullptr), std::nullopt);
}

// Picture bytes copied over the configuration, zeros and an unclosed section.
constexpr char kGarbage[] = "\x89PNG\r\n\x1a\n\0\0\xff[[[=";

TEST_F(RequiredConfigsTest, AMissingEmptyGarbageOrPartialFileIsOneLineNamingTheFileAndTheKeys) {
  struct Case {
    const char* name;
    bool write;
    std::string text;
    std::string says;                  // part of the line
    std::vector<std::string> missing;  // named in the line
    std::vector<std::string> notNamed;
  };
  const std::vector<std::string> all = {"GameDefineConfig.ScreenWidth", "GameDefineConfig.ScreenHeight",
                                        "GameDefineConfig.StartScript", "Pylorn.Lua.LuaPath",
                                        "SelkConfig.SoundAcf",          "SelkConfig.SoundVoiceCommon"};
  std::string partial = kComplete;
  // 18 and 13 are the lengths of the texts searched for. Both keys stay in the file, one with 0
  // and one with nothing after the sign, so a key counts as lacking by its value too.
  partial.replace(partial.find("ScreenHeight = 720"), 18, "ScreenHeight = 0");
  partial.replace(partial.find("LuaPath = Lua"), 13, "LuaPath =");
  // The garbage text is built with an explicit length because its zeros would end a C string
  // early; sizeof less one drops the terminator.
  const Case cases[] = {
      {"missing", false, "", "is missing", all, {}},
      {"empty", true, "", "lacks", all, {}},
      {"garbage", true, std::string(kGarbage, sizeof kGarbage - 1), "lacks", all, {}},
      {"partial", true, partial, "lacks", {"GameDefineConfig.ScreenHeight", "Pylorn.Lua.LuaPath"},
       {"ScreenWidth", "SelkConfig"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so a file left by one would otherwise be read by the next.
    // Removing a file that is not there is no error.
    std::filesystem::remove(std::filesystem::path(root) / "AppConfigs.ini");
    std::optional<std::string> line = Check(c.write ? &c.text : nullptr);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->find('\n'), std::string::npos) << "one line";
    EXPECT_NE(line->find(root + "/AppConfigs.ini"), std::string::npos) << *line;
    EXPECT_NE(line->find(c.says), std::string::npos) << *line;
    for (const std::string& key : c.missing) EXPECT_NE(line->find(key), std::string::npos) << key << ": " << *line;
    for (const std::string& key : c.notNamed) EXPECT_EQ(line->find(key), std::string::npos) << key << ": " << *line;
  }
}

}  // namespace
}  // namespace avg
