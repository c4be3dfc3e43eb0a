#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/SdkStandIn.h"

using engine::File;
using engine::Paths;
using engine::Platform;
using engine::PlatformOptions;

namespace platformtest {
namespace {

// Sets or unsets an environment variable for one scope.
class EnvScope {
 public:
  // The name is kept as a pointer, so it must outlive the scope; the literals passed here do. A
  // null value unsets the variable.
  EnvScope(const char* name, const char* value) : name_(name) {
    // Copied into a string before the change, since setenv may invalidate what getenv returned.
    if (const char* old = getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvScope() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty means the variable was not set, which differs from set to an empty text; the destructor
  // needs to tell them apart.
  std::optional<std::string> old_;
};

class PathsTest : public TempDirTest {
 protected:
  // Overrides left in the shared paths would otherwise decide what the next test sees.
  void SetUp() override {
    TempDirTest::SetUp();
    Paths::Reset();
  }
  // Shutdown comes first because it can still save preferences into the temporary folder, which
  // the base class removes last.
  void TearDown() override {
    Platform::Shutdown();
    Paths::Reset();
    TempDirTest::TearDown();
  }
};

TEST_F(PathsTest, DefaultFoldersFollowTheExecutableAndXdg) {
  EnvScope data("XDG_DATA_HOME", PathOf("xdgdata").c_str());
  EnvScope cache("XDG_CACHE_HOME", PathOf("xdgcache").c_str());
  const std::string& exe = Paths::ExecutableFolder();
  // Finding the test program's own file there proves that the folder is really the executable's.
  EXPECT_TRUE(File::Exists(File::Join(exe, "platform_tests")));
  // The packed data and resources are looked for beside the program, whatever the XDG variables
  // say.
  EXPECT_EQ(Paths::PackedDataPath(), File::Join(exe, "data"));
  EXPECT_EQ(Paths::ResourcesPath(), File::Join(exe, "resources"));
  // The writable folders are made the first time they are asked for.
  EXPECT_EQ(Paths::PersistentDataPath(), PathOf("xdgdata/avgplayer"));
  EXPECT_TRUE(File::DirectoryExists(PathOf("xdgdata/avgplayer")));
  EXPECT_EQ(Paths::TemporaryCachePath(), PathOf("xdgcache/avgplayer"));
  EXPECT_TRUE(File::DirectoryExists(PathOf("xdgcache/avgplayer")));
}

TEST_F(PathsTest, WithoutXdgTheHomeFoldersServe) {
  EnvScope data("XDG_DATA_HOME", nullptr);
  // A relative value is passed over as if unset, so both folders fall back to places under HOME.
  EnvScope cache("XDG_CACHE_HOME", "relative/is/ignored");
  EnvScope home("HOME", dir.c_str());
  // The program name is the last part of both folders, in place of "avgplayer".
  Paths::SetProgramName("game");
  EXPECT_EQ(Paths::PersistentDataPath(), PathOf(".local/share/game"));
  EXPECT_EQ(Paths::TemporaryCachePath(), PathOf(".cache/game"));
}

TEST_F(PathsTest, OverridesWinAndAnEmptyOverrideRestoresTheDefault) {
  EnvScope data("XDG_DATA_HOME", PathOf("xdg").c_str());
  // The override is given with a trailing separator and comes back without it, so paths can be
  // compared as text.
  Paths::SetPersistentDataPath(PathOf("mine/"));
  EXPECT_EQ(Paths::PersistentDataPath(), PathOf("mine"));
  EXPECT_TRUE(File::DirectoryExists(PathOf("mine")));
  Paths::SetPersistentDataPath("");
  EXPECT_EQ(Paths::PersistentDataPath(), PathOf("xdg/avgplayer"));
  Paths::SetPackedDataPath("/packed");
  // Read-only data may be pointed at a folder that does not exist; the path comes back as given.
  EXPECT_EQ(Paths::PackedDataPath(), "/packed");
}

TEST_F(PathsTest, ResourcesAreFoundByNameWithoutExtension) {
  Paths::SetResourcesPath(dir);
  struct Case {
    const char* file;
    const char* name;
  };
  const Case cases[] = {
      {"Plain", "Plain"},
      {"AppConfigs.ini", "AppConfigs"},
      {"SensitiveWord.txt", "SensitiveWord"},
      {"Table.bytes", "Table"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(File::WriteText(PathOf(c.file), std::string("text of ") + c.file));
  }
  // Looked up after all files are written, so each name has to be told apart from the others
  // present.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Paths::FindResource(c.name).value_or("?"), PathOf(c.file));
    EXPECT_EQ(Paths::LoadResourceText(c.name).value_or("?"), std::string("text of ") + c.file);
  }
  // The order of the tries: the bare name, then .txt, .ini, .bytes.
  ASSERT_TRUE(File::WriteText(PathOf("Both.ini"), "ini"));
  // Written after the .ini file and still preferred, so the extension decides.
  ASSERT_TRUE(File::WriteText(PathOf("Both.txt"), "txt"));
  EXPECT_EQ(Paths::LoadResourceText("Both").value_or("?"), "txt");

  int warnings = Warnings(), errors = Errors();
  EXPECT_FALSE(Paths::LoadResourceText("Missing"));
  EXPECT_GT(Warnings(), warnings);
  // This file really exists one level above the new resources folder. The refusal of "../outside"
  // is therefore due to the name and not to a missing file.
  ASSERT_TRUE(File::WriteText(PathOf("outside"), "secret"));
  File::CreateDirectories(PathOf("sub"));
  Paths::SetResourcesPath(PathOf("sub"));
  EXPECT_FALSE(Paths::FindResource("../outside"));
  EXPECT_FALSE(Paths::FindResource("/etc/passwd"));
  EXPECT_FALSE(Paths::FindResource(""));
  EXPECT_GT(Errors(), errors);
}

TEST_F(PathsTest, CommandLineOptionsAreTakenOutAndTheRestKept) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rest;
    std::string dataDir, packedDir, resourcesDir;
    std::optional<std::uint64_t> seed;
    // Absent means the option was not given or not understood, as with "maybe".
    std::optional<engine::SdkAnswer> answer;
    bool logsError;
  };
  // Values may follow as the next argument or after "=". A known option with a missing or bad
  // value is still taken out but logs an error and sets nothing: "--seed 12x" is not read as 12.
  // Names must match in full, so "--data-dirs" stays in the rest together with its value.
  const Case cases[] = {
      {{"--headless", "--data-dir", "/d", "--frames", "60"}, {"--headless", "--frames", "60"}, "/d", "", "", {}, {}, false},
      {{"--packed-dir=/p", "--resources-dir", "/r"}, {}, "", "/p", "/r", {}, {}, false},
      {{"--seed", "42", "--sdk-answer=retry"}, {}, "", "", "", 42, engine::SdkAnswer::Retry, false},
      {{"--sdk-answer", "failure", "x"}, {"x"}, "", "", "", {}, engine::SdkAnswer::Failure, false},
      {{"--data-dir"}, {}, "", "", "", {}, {}, true},
      {{"--data-dir="}, {}, "", "", "", {}, {}, true},
      {{"--seed", "12x"}, {}, "", "", "", {}, {}, true},
      {{"--sdk-answer", "maybe"}, {}, "", "", "", {}, {}, true},
      {{"--data-dirs", "/x"}, {"--data-dirs", "/x"}, "", "", "", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    PlatformOptions o;
    int errors = Errors();
    EXPECT_EQ(Platform::ParseCommandLine(c.args, o), c.rest);
    EXPECT_EQ(o.dataDir, c.dataDir);
    EXPECT_EQ(o.packedDir, c.packedDir);
    EXPECT_EQ(o.resourcesDir, c.resourcesDir);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.sdkAnswer, c.answer);
    EXPECT_EQ(Errors() > errors, c.logsError);
  }
  const char* argv[] = {"avgplayer", "--data-dir", "/from/argv", "--headless"};
  PlatformOptions o;
  // The program name in argv[0] is neither an option nor part of the rest.
  EXPECT_EQ(Platform::ParseCommandLine(4, argv, o), std::vector<std::string>{"--headless"});
  EXPECT_EQ(o.dataDir, "/from/argv");
}

TEST_F(PathsTest, InitOpensTheLogAndPreferencesInThePersistentFolder) {
  // The runtime has to exist because the automatic save happens in its frames.
  engine::Runtime rt;
  PlatformOptions o;
  o.dataDir = PathOf("persist");
  o.packedDir = PathOf("packed");
  o.seed = 7;
  o.sdkAnswer = engine::SdkAnswer::Failure;
  ASSERT_TRUE(Platform::Init(o));
  EXPECT_EQ(Paths::PersistentDataPath(), PathOf("persist"));
  EXPECT_EQ(Paths::PackedDataPath(), PathOf("packed"));
  EXPECT_EQ(engine::Random::Default().Seed(), 7u);
  EXPECT_EQ(engine::SdkStandIn::Instance().Answer(), engine::SdkAnswer::Failure);

  engine::Log::Info("a line for the log file");
  // Lines may still be buffered, so they are pushed out before the file is read.
  engine::Log::Flush();
  auto log = File::ReadText(PathOf("persist/avgplayer.log"));
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("a line for the log file"), std::string::npos);

  // A change is saved at the end of the frame, without an explicit Save.
  engine::PlayerPrefs::SetInt("level", 3);
  // Setting a value touches memory alone; the file appears with the frame.
  EXPECT_FALSE(File::Exists(PathOf("persist/playerprefs.json")));
  rt.RunFrames(1);
  EXPECT_TRUE(File::Exists(PathOf("persist/playerprefs.json")));
  EXPECT_FALSE(engine::PlayerPrefs::Store().Dirty());

  // No frame runs after this change, leaving Shutdown as the one chance to save it.
  engine::PlayerPrefs::SetString("name", "Ada");
  Platform::Shutdown();  // saves what the frame did not
  // Opened afresh, so both values must come from the file.
  engine::PlayerPrefs::Open(PathOf("persist/playerprefs.json"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("level"), 3);
  EXPECT_EQ(engine::PlayerPrefs::GetString("name"), "Ada");
  engine::PlayerPrefs::Close();
  // The answer and the seed are shared with later tests, so both go back to their defaults.
  engine::SdkStandIn::Instance().Reset();
  engine::Random::SetDefaultSeed(engine::Random::kDefaultSeed);
}

}  // namespace
}  // namespace platformtest
