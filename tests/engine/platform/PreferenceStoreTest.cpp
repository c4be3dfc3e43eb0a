#include <limits>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/platform/File.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"

using engine::File;
using engine::PreferenceStore;

namespace platformtest {
namespace {

class PreferenceStoreTest : public TempDirTest {
 protected:
  std::string PrefsPath() const { return PathOf("prefs.json"); }
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartOfTheStore) {
  {
    PreferenceStore prefs(PrefsPath());
    prefs.SetInt("roleID", 100000);
    prefs.SetInt("negative", -7);
    prefs.SetFloat("autoModeSpeed", 0.1f);
    prefs.SetFloat("whole", 3.0f);
    prefs.SetString("roleName", "200000");
    prefs.SetString("utf8", "名前 \"quoted\"\n");
    prefs.SetString("empty", "");
    EXPECT_TRUE(prefs.Save());
    prefs.SetInt("afterSave", 1);  // saved by the destructor
  }
  PreferenceStore again(PrefsPath());
  EXPECT_FALSE(again.LoadedCorrupt());
  EXPECT_EQ(again.Count(), 8u);
  EXPECT_EQ(again.GetInt("roleID"), 100000);
  EXPECT_EQ(again.GetInt("negative"), -7);
  EXPECT_EQ(again.GetFloat("autoModeSpeed"), 0.1f);
  EXPECT_EQ(again.GetFloat("whole"), 3.0f);  // stays a float, not an integer
  EXPECT_EQ(again.GetInt("whole", -1), -1);
  EXPECT_EQ(again.GetString("roleName"), "200000");
  EXPECT_EQ(again.GetString("utf8"), "名前 \"quoted\"\n");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetInt("afterSave"), 1);
  EXPECT_FALSE(again.Dirty());
}

TEST_F(PreferenceStoreTest, GettersGiveTheFallbackForAbsentKeysAndOtherTypes) {
  PreferenceStore prefs(PrefsPath());
  prefs.SetInt("i", 5);
  prefs.SetFloat("f", 1.5f);
  prefs.SetString("s", "text");
  struct Case {
    const char* key;
    int i;
    float f;
    const char* s;
  };
  const Case cases[] = {
      {"i", 5, -1.0f, "none"},
      {"f", -1, 1.5f, "none"},
      {"s", -1, -1.0f, "text"},
      {"absent", -1, -1.0f, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.i);
    EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.f);
    EXPECT_EQ(prefs.GetString(c.key, "none"), c.s);
  }
  EXPECT_EQ(prefs.GetString("absent"), "");
  prefs.SetString("i", "now a text");  // a key takes the type of its last value
  EXPECT_EQ(prefs.GetInt("i", -1), -1);
  EXPECT_EQ(prefs.GetString("i"), "now a text");
}

TEST_F(PreferenceStoreTest, DeleteOneAndDeleteAllAreSaved) {
  {
    PreferenceStore prefs(PrefsPath());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    prefs.Save();
    prefs.DeleteKey("b");
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("b"));
  }
  {
    PreferenceStore prefs(PrefsPath());
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.DeleteAll();
    EXPECT_EQ(prefs.Count(), 0u);
  }
  PreferenceStore prefs(PrefsPath());
  EXPECT_EQ(prefs.Count(), 0u);
}

TEST_F(PreferenceStoreTest, OnlyRealChangesMarkTheStoreDirty) {
  PreferenceStore prefs(PrefsPath());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("a", 1);
  prefs.DeleteKey("missing");
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_TRUE(prefs.Save());  // nothing to write
  prefs.SetInt("a", 2);
  EXPECT_TRUE(prefs.Dirty());
  prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(prefs.HasKey("nan"));
}

TEST_F(PreferenceStoreTest, AnInterruptedSaveLeavesTheOldFile) {
  {
    PreferenceStore prefs(PrefsPath());
    prefs.SetString("roleID", "100000");
  }
  std::string before = File::ReadText(PrefsPath()).value_or("?");
  // A crash mid-save: the new content reached its temporary file only.
  const std::string half = "{\"roleID\": \"99";
  ASSERT_TRUE(File::WriteTemporary(PrefsPath(), half.data(), half.size()));
  EXPECT_EQ(File::ReadText(PrefsPath()).value_or("?"), before);
  PreferenceStore prefs(PrefsPath());
  EXPECT_FALSE(prefs.LoadedCorrupt());
  EXPECT_EQ(prefs.GetString("roleID"), "100000");
}

TEST_F(PreferenceStoreTest, ACorruptFileIsKeptUntilTheNextRealSave) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"truncated", "{\"a\": 1, \"b\""},
      {"not an object", "[1, 2, 3]"},
      {"empty file", ""},
      {"binary", std::string("\0\xff\xfe", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File::Delete(PrefsPath() + ".corrupt");
    ASSERT_TRUE(File::WriteText(PrefsPath(), c.content));
    int errors = Errors();
    {
      PreferenceStore prefs(PrefsPath());
      EXPECT_TRUE(prefs.LoadedCorrupt());
      EXPECT_EQ(prefs.Count(), 0u);
      EXPECT_GT(Errors(), errors);
      EXPECT_TRUE(prefs.Save());  // nothing changed: the bad file stays as it is
    }
    EXPECT_EQ(File::ReadText(PrefsPath()).value_or("?"), c.content);
    EXPECT_FALSE(File::Exists(PrefsPath() + ".corrupt"));
    {
      PreferenceStore prefs(PrefsPath());
      prefs.SetInt("fresh", 1);
      EXPECT_TRUE(prefs.Save());
      EXPECT_FALSE(prefs.LoadedCorrupt());
    }
    EXPECT_EQ(File::ReadText(PrefsPath() + ".corrupt").value_or("?"), c.content);
    EXPECT_EQ(PreferenceStore(PrefsPath()).GetInt("fresh"), 1);
  }
}

TEST_F(PreferenceStoreTest, KeysOfUnknownTypesAreDroppedAndTheRestKept) {
  ASSERT_TRUE(File::WriteText(PrefsPath(), R"({"ok": 4, "flag": true, "list": [1], "big": 99999999999, "f": 2.5})"));
  int warnings = Warnings();
  PreferenceStore prefs(PrefsPath());
  EXPECT_FALSE(prefs.LoadedCorrupt());
  EXPECT_EQ(prefs.Count(), 2u);
  EXPECT_EQ(prefs.GetInt("ok"), 4);
  EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
  EXPECT_EQ(Warnings() - warnings, 3);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesInMemory) {
  PreferenceStore prefs(PathOf("gone/prefs.json"));
  prefs.SetInt("a", 1);
  int errors = Errors();
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_GT(Errors(), errors);
  ASSERT_TRUE(File::CreateDirectories(PathOf("gone")));
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PreferenceStore(PathOf("gone/prefs.json")).GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, PlayerPrefsForwardsToTheSharedStore) {
  engine::PlayerPrefs::Open(PrefsPath());
  engine::PlayerPrefs::SetInt("x", 2);
  engine::PlayerPrefs::SetFloat("y", 0.5f);
  engine::PlayerPrefs::SetString("z", "s");
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("x"));
  EXPECT_TRUE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::DeleteKey("x");
  engine::PlayerPrefs::Close();  // saves the delete
  engine::PlayerPrefs::Open(PrefsPath());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("x"));
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("y"), 0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("z"), "s");
  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Close();
  EXPECT_EQ(PreferenceStore(PrefsPath()).Count(), 0u);
}

}  // namespace
}  // namespace platformtest
