/*
 * Checks that preferences keep their values and types across restarts and that a failing disk
 * neither loses them nor floods the log. Most tests build a store on a file in the temporary
 * folder, change it, let it go out of scope and open a second one, so the later reads come from
 * disk. Exact error counts work because the fixture zeroes them first. The retry tests call
 * SaveIfDue as a frame would and count write attempts, with a hand-moved clock where waiting
 * matters. The last test goes through the shared PlayerPrefs instead.
 */
#include <chrono>
#include <filesystem>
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
  // Plants a file under an exact name of the test's choosing, such as a leftover of an earlier
  // run. The error number is dropped; the result tells enough for an assertion.
  static bool WriteRaw(const std::string& path, const std::string& text) {
    int err = 0;
    return File::WriteSynced(path, text.data(), text.size(), err);
  }
  // A clock the test moves by hand.
  struct FakeClock {
    // Starts at the clock's zero point; time differences alone matter to the tests.
    std::chrono::steady_clock::time_point now{};
    void Advance(std::chrono::milliseconds by) { now += by; }
  };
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
  // Seven keys set before the explicit save and one after it.
  EXPECT_EQ(again.Count(), 8u);
  EXPECT_EQ(again.GetInt("roleID"), 100000);
  EXPECT_EQ(again.GetInt("negative"), -7);
  // Compared exactly: the text form must carry enough digits to give back the same float.
  EXPECT_EQ(again.GetFloat("autoModeSpeed"), 0.1f);
  EXPECT_EQ(again.GetFloat("whole"), 3.0f);  // stays a float, not an integer
  // The integer getter does not convert the 3.0, so the type has to survive in the file too.
  EXPECT_EQ(again.GetInt("whole", -1), -1);
  EXPECT_EQ(again.GetString("roleName"), "200000");
  EXPECT_EQ(again.GetString("utf8"), "名前 \"quoted\"\n");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetInt("afterSave"), 1);
  // Loading is not a change, so opening and closing a store causes no write.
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
  // Each key answers to the getter of its own type, and the other two give their fallback. The
  // fallbacks -1, -1.0 and "none" differ from the stored values, so the two outcomes cannot be
  // confused.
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
    // Deleted after the explicit save, so the change reaches the file through the destructor when
    // the block ends.
    prefs.DeleteKey("b");
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("b"));
  }
  {
    PreferenceStore prefs(PrefsPath());
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.DeleteAll();
    // Again left to the destructor; an empty store must overwrite the old file, or the keys would
    // return.
    EXPECT_EQ(prefs.Count(), 0u);
  }
  PreferenceStore prefs(PrefsPath());
  EXPECT_EQ(prefs.Count(), 0u);
}

TEST_F(PreferenceStoreTest, OnlyRealChangesMarkTheStoreDirty) {
  PreferenceStore prefs(PrefsPath());
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save());
  // The same value again is no change, and neither is deleting a missing key. A caller may repeat
  // both every frame without causing writes.
  prefs.SetInt("a", 1);
  prefs.DeleteKey("missing");
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_TRUE(prefs.Save());  // nothing to write
  prefs.SetInt("a", 2);
  EXPECT_TRUE(prefs.Dirty());
  // JSON has no form for NaN, so the value is refused at the setter and no key appears.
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
  // And an older run's uniquely named leftover.
  ASSERT_TRUE(WriteRaw(PrefsPath() + ".tmp-AbC123", half));
  EXPECT_EQ(File::ReadText(PrefsPath()).value_or("?"), before);
  // Opening reads the real file and removes both kinds of leftover. Had the half-written text been
  // taken up, the store would report a corrupt file.
  PreferenceStore prefs(PrefsPath());
  EXPECT_FALSE(prefs.LoadedCorrupt());
  EXPECT_EQ(prefs.GetString("roleID"), "100000");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"prefs.json"})) << "the leftovers go when the store opens";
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
    // Removes the copy kept by the case before, which would otherwise break the check that none
    // exists yet. In the first round there is nothing to delete, which counts as success.
    File::Delete(PrefsPath() + ".corrupt");
    ASSERT_TRUE(File::WriteText(PrefsPath(), c.content));
    int errors = Errors();
    {
      PreferenceStore prefs(PrefsPath());
      EXPECT_TRUE(prefs.LoadedCorrupt());
      EXPECT_EQ(prefs.Count(), 0u);
      EXPECT_GT(Errors(), errors);
      // Success here means that there was nothing to save. Neither this call nor the destructor
      // may replace the bad file, as a user might still rescue it.
      EXPECT_TRUE(prefs.Save());  // nothing changed: the bad file stays as it is
    }
    EXPECT_EQ(File::ReadText(PrefsPath()).value_or("?"), c.content);
    EXPECT_FALSE(File::Exists(PrefsPath() + ".corrupt"));
    {
      PreferenceStore prefs(PrefsPath());
      prefs.SetInt("fresh", 1);
      EXPECT_TRUE(prefs.Save());
      // After a real save the file is good again, so the mark is cleared; the old bytes stay
      // beside it under ".corrupt".
      EXPECT_FALSE(prefs.LoadedCorrupt());
    }
    EXPECT_EQ(File::ReadText(PrefsPath() + ".corrupt").value_or("?"), c.content);
    EXPECT_EQ(PreferenceStore(PrefsPath()).GetInt("fresh"), 1);
  }
}

TEST_F(PreferenceStoreTest, KeysOfUnknownTypesAreDroppedAndTheRestKept) {
  // The number 99999999999 is beyond a 32-bit integer, whose maximum is 2147483647, so it is
  // dropped like the boolean and the list.
  ASSERT_TRUE(File::WriteText(PrefsPath(), R"({"ok": 4, "flag": true, "list": [1], "big": 99999999999, "f": 2.5})"));
  int warnings = Warnings();
  PreferenceStore prefs(PrefsPath());
  EXPECT_FALSE(prefs.LoadedCorrupt());
  EXPECT_EQ(prefs.Count(), 2u);
  EXPECT_EQ(prefs.GetInt("ok"), 4);
  EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
  // One warning for each of the three dropped keys; "ok" and "f" remain.
  EXPECT_EQ(Warnings() - warnings, 3);
}

TEST_F(PreferenceStoreTest, AFailedSaveKeepsTheChangesInMemory) {
  // The store opens without its folder and does not create it, so the first save must fail.
  PreferenceStore prefs(PathOf("gone/prefs.json"));
  prefs.SetInt("a", 1);
  int errors = Errors();
  EXPECT_FALSE(prefs.Save());
  // Staying dirty is what lets a later save write the value once the folder exists.
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_GT(Errors(), errors);
  ASSERT_TRUE(File::CreateDirectories(PathOf("gone")));
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(PreferenceStore(PathOf("gone/prefs.json")).GetInt("a"), 1);
}

// The frame hook saves through SaveIfDue every frame with changes: a failing
// save is attempted again only after a growing interval, or at once when the
// values change, and is logged once, never once per frame.
TEST_F(PreferenceStoreTest, AFailingSaveIsRetriedWithBackOffAndLoggedOnceThenRecovers) {
  using std::chrono::milliseconds;
  const std::string path = PathOf("gone/prefs.json");  // the folder is missing
  // Declared before the store, so it is destroyed after it: the store reads this clock through a
  // reference.
  FakeClock clock;
  PreferenceStore prefs(path);
  prefs.SetClock([&] { return clock.now; });
  prefs.SetInt("a", 1);
  // The first call makes the attempt and fails; the other 1,499 find the clock unmoved and do not
  // touch the disk.
  for (int frame = 0; frame < 1500; ++frame) EXPECT_FALSE(prefs.SaveIfDue());
  EXPECT_EQ(prefs.WriteAttempts(), 1u) << "no time passed, nothing changed: one attempt";
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(prefs.Failing());

  // The interval doubles from 0.2 s up to 30 s.
  milliseconds interval = PreferenceStore::kFirstRetry;
  // The waits run 200, 400, 800, 1600, 3200, 6400, 12800 and 25600 ms. The next doubling, 51200,
  // is cut to 30000, which the last two rounds use.
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const std::uint64_t before = prefs.WriteAttempts();
    // One millisecond short of the interval must not try, and the one after it must. This pins the
    // limit from both sides.
    clock.Advance(interval - milliseconds(1));
    EXPECT_FALSE(prefs.SaveIfDue());
    EXPECT_EQ(prefs.WriteAttempts(), before) << "not yet due";
    clock.Advance(milliseconds(1));
    EXPECT_FALSE(prefs.SaveIfDue());
    EXPECT_EQ(prefs.WriteAttempts(), before + 1) << "due";
    interval = std::min(interval * 2, PreferenceStore::kMaxRetry);
  }
  EXPECT_EQ(interval, PreferenceStore::kMaxRetry);

  // A change is worth an attempt at once, then the wait goes on.
  const std::uint64_t before = prefs.WriteAttempts();
  // The new value earns one attempt without any time passing. The second call sees no further
  // change and has to wait again.
  prefs.SetInt("a", 2);
  EXPECT_FALSE(prefs.SaveIfDue());
  EXPECT_FALSE(prefs.SaveIfDue());
  EXPECT_EQ(prefs.WriteAttempts(), before + 1);
  EXPECT_EQ(Errors(), 1) << "still the one line";

  // Mended: the next due attempt writes the kept values, said once.
  ASSERT_TRUE(File::CreateDirectories(PathOf("gone")));
  // The longest wait is enough to make an attempt due, whatever interval applies now.
  clock.Advance(PreferenceStore::kMaxRetry);
  EXPECT_TRUE(prefs.SaveIfDue());
  EXPECT_FALSE(prefs.Failing());
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Info).find("again"), std::string::npos);
  EXPECT_EQ(PreferenceStore(path).GetInt("a"), 2);
  // Recovery is reported as information, so the error count is still that of the first failure.
  EXPECT_EQ(Errors(), 1);
}

// A folder where the file should be: named once at the start, kept, nothing
// written beside it, however many frames change the values; once it is gone
// the values are saved.
TEST_F(PreferenceStoreTest, AFolderInTheFilesPlaceIsNamedOnceKeptAndNeverWrittenBeside) {
  // The inner folder makes the obstacle non-empty, so losing it would show that something had been
  // cleared away.
  std::filesystem::create_directories(PrefsPath() + "/inner");
  {
    PreferenceStore prefs(PrefsPath());
    // The constructor logs this itself, before any save is asked for.
    EXPECT_EQ(Errors(), 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("is a folder"), std::string::npos);
    for (int frame = 0; frame < 1500; ++frame) {
      // Each frame brings a new value, which would normally call for an attempt at once. The
      // blocked path has to hold that back as well.
      prefs.SetInt("frame", frame);
      EXPECT_FALSE(prefs.SaveIfDue());
    }
    EXPECT_EQ(prefs.WriteAttempts(), 0u) << "no temporary file is ever written";
    EXPECT_EQ(Errors(), 1) << "one line in 1,500 frames";
    EXPECT_TRUE(std::filesystem::is_directory(PrefsPath() + "/inner")) << "the folder is kept";
    EXPECT_EQ(Entries(), (std::vector<std::string>{"prefs.json"}));
    std::filesystem::remove_all(PrefsPath());
    // Differs from the last value, 1499, so it counts as a change and is saved without waiting.
    prefs.SetInt("frame", 1500);
    EXPECT_TRUE(prefs.SaveIfDue());
  }
  EXPECT_EQ(PreferenceStore(PrefsPath()).GetInt("frame"), 1500);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(PreferenceStoreTest, PlayerPrefsForwardsToTheSharedStore) {
  engine::PlayerPrefs::Open(PrefsPath());
  engine::PlayerPrefs::SetInt("x", 2);
  engine::PlayerPrefs::SetFloat("y", 0.5f);
  engine::PlayerPrefs::SetString("z", "s");
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("x"));
  EXPECT_TRUE(engine::PlayerPrefs::Save());
  // Made after the explicit save, so Close is what must bring it to the file.
  engine::PlayerPrefs::DeleteKey("x");
  engine::PlayerPrefs::Close();  // saves the delete
  engine::PlayerPrefs::Open(PrefsPath());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("x"));
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("y"), 0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("z"), "s");
  engine::PlayerPrefs::DeleteAll();
  // Closing writes the emptied store and ends the shared store's use of this path before the
  // folder is removed.
  engine::PlayerPrefs::Close();
  EXPECT_EQ(PreferenceStore(PrefsPath()).Count(), 0u);
}

}  // namespace
}  // namespace platformtest
