// The preference values and switches, their change callbacks, the typing
// speed curve, and the per-line read state kept as runs in the preference
// store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "src/state/Setting.h"
#include "tests/support/TestSupport.h"

namespace {

using avg::Setting;
using engine::PlayerPrefs;
using ReadRun = Setting::ReadedSet::Run;
// These are the ends of the 32-bit range. Testing for a neighbour with last + 1 or first - 1 would
// overflow here, so several read-state cases place ids and runs exactly on them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Setting and PlayerPrefs are reached through static calls, so what one test stores or registers
// would still be there in the next. Each test therefore gets a store file of its own and starts
// and ends with a Reset.
class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeTempDir("setting");
    ASSERT_FALSE(root.empty());
    PlayerPrefs::Open(root + "/prefs.json");
    Setting::Reset();
  }
  void TearDown() override {
    Setting::Reset();
    PlayerPrefs::Close();
    std::error_code ec;
    // The overload taking an error_code reports a failed removal through ec instead of throwing
    // out of TearDown.
    std::filesystem::remove_all(root, ec);
  }
  // The stored runs of a key, loaded afresh.
  static std::vector<ReadRun> Stored(const std::string& runs) {
    // The text goes in under the key plus "_readed", the name the loader looks up for "k". The
    // cases thus exercise the parser itself and not a set built by hand.
    PlayerPrefs::SetString("k_readed", runs);
    return Setting::LoadReadedDict("k").Runs();
  }
  std::string root;
};

// --- Values and switches -----------------------------------------------------

TEST_F(SettingTest, ValuesAndSwitchesReadTheirDefaultsUntilStored) {
  EXPECT_EQ(Setting::GetValue("autoModeSpeed"), 100) << "a name never stored";
  EXPECT_EQ(Setting::GetValue("wordSpeed"), 50) << "the one value default";
  EXPECT_EQ(Setting::GetValue("installDataUse"), 100) << "no default of its own";
  EXPECT_TRUE(Setting::IsEnable("fastMode")) << "a switch never stored is on";
  EXPECT_TRUE(Setting::IsEnable("wordSpeed"));

  struct Case {
    int stored;
    bool on;
  };
  // Only an exact 1 counts as on. 2 and -1 are stored unchanged but read as off, so the switch is
  // not a plain test for nonzero.
  const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    Setting::SetEnable("roleFace", c.stored);
    EXPECT_EQ(Setting::IsEnable("roleFace"), c.on) << c.stored;
    // The fallback -99 is none of the stored numbers, so a key that was never written cannot pass
    // as a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("roleFace_enable", -99), c.stored);
  }
  // A stored 0 has to be told from a missing value, otherwise this would read as the default 50
  // again.
  Setting::SetValue("wordSpeed", 0);
  EXPECT_EQ(Setting::GetValue("wordSpeed"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("wordSpeed_value", -99), 0);
}

// The lower half rises at 28 per unit so that it meets the upper half at 20.
TEST_F(SettingTest, WordSpeedCurveIsContinuousAtTheMiddle) {
  struct Case {
    int value;
    float speed;
  };
  // Up to 50 the speed is 6 + 28 * value / 100, so 25 gives 6 + 7 = 13 and 50 gives 20. Above that
  // it is 20 + 0.8 * (value - 50), so 75 gives 40 and 99 gives 59.2. 100 does not follow the line
  // to 60 but jumps to 500. Values outside 0 to 100 act like the nearer end.
  const Case cases[] = {{0, 6.0f},    {25, 13.0f},  {50, 20.0f}, {51, 20.8f},  {75, 40.0f},
                        {99, 59.2f},  {100, 500.0f}, {-20, 6.0f}, {250, 500.0f}};
  for (const Case& c : cases) {
    Setting::SetValue("wordSpeed", c.value);
    EXPECT_NEAR(Setting::GetWordSpeed(), c.speed, 1e-4) << c.value;
  }
  // With the key gone the value falls back to 50, and 6 + 14 = 20.
  PlayerPrefs::DeleteKey("wordSpeed_value");
  EXPECT_NEAR(Setting::GetWordSpeed(), 20.0f, 1e-4) << "the default 50 types at the middle speed";
}

struct Window {
  int refreshed = 0;
  void Refresh() { ++refreshed; }
};
// A plain function has no object to count in, so its calls are counted in a global, which a test
// must set to 0 before it registers the function.
int g_freeCalls = 0;
void FreeRefresh() { ++g_freeCalls; }

TEST_F(SettingTest, ACallbackRegisteredTwiceRunsOnceAtRegistrationAndOncePerChange) {
  Window w;
  auto fn = avg::SettingChangeFn::Bind<&Window::Refresh>(&w);
  Setting::WhenSettingChanged("DlgAlpha", fn);
  // This second delegate is built separately but has the same method and object, so it compares as
  // the same callback. It is neither stored again nor run, and the count stays at the 1 from the
  // first registration.
  Setting::WhenSettingChanged("DlgAlpha", avg::SettingChangeFn::Bind<&Window::Refresh>(&w));
  EXPECT_EQ(w.refreshed, 1);
  Setting::SetValue("DlgAlpha", 40);
  EXPECT_EQ(w.refreshed, 2);
  // Changing the switch notifies the same callbacks as changing the value, since both are
  // registered under the one name.
  Setting::SetEnable("DlgAlpha", 0);
  EXPECT_EQ(w.refreshed, 3);
  Setting::SetValue("bgSnd", 40);  // another name
  EXPECT_EQ(w.refreshed, 3);

  Window other;  // same method, other object: another callback
  Setting::WhenSettingChanged("DlgAlpha", avg::SettingChangeFn::Bind<&Window::Refresh>(&other));
  g_freeCalls = 0;
  Setting::WhenSettingChanged("DlgAlpha", avg::SettingChangeFn::Of(&FreeRefresh));
  Setting::WhenSettingChanged("DlgAlpha", avg::SettingChangeFn::Of(&FreeRefresh));
  // ApplySetting runs the callbacks without changing a value. w goes from 3 to 4, other from the 1
  // of its registration to 2, and the free function likewise from 1 to 2, its repeated
  // registration having added nothing.
  Setting::ApplySetting("DlgAlpha");
  EXPECT_EQ(w.refreshed, 4);
  EXPECT_EQ(other.refreshed, 2);
  EXPECT_EQ(g_freeCalls, 2);

  // Removal matches method and object together, so w stays at 4 while other, bound to the same
  // method, still follows the next change to 3.
  Setting::UnregistSettingChange("DlgAlpha", fn);
  Setting::SetValue("DlgAlpha", 10);
  EXPECT_EQ(w.refreshed, 4);
  EXPECT_EQ(other.refreshed, 3);

  Setting::Reset();  // the scene's callbacks end with it
  Setting::SetValue("DlgAlpha", 20);
  EXPECT_EQ(other.refreshed, 3);
}

TEST_F(SettingTest, CallbacksRunFromTheLatestRegisteredToTheFirst) {
  std::vector<int> order;
  struct Tagged {
    std::vector<int>* order;
    int tag;
    void Fire() { order->push_back(tag); }
  };
  Tagged a{&order, 1}, b{&order, 2}, c{&order, 3};
  for (Tagged* t : {&a, &b, &c}) Setting::WhenSettingChanged("x", avg::SettingChangeFn::Bind<&Tagged::Fire>(t));
  // Each registration already ran its callback once and left 1, 2, 3 here. Without the clear the
  // check would see six tags.
  order.clear();
  Setting::ApplySetting("x");
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  Setting::ApplySetting("nobody");  // nothing registered: nothing runs
  EXPECT_EQ(order.size(), 3u);
}

// --- Read state --------------------------------------------------------------

TEST_F(SettingTest, ReadNumbersRoundTripAsRuns) {
  struct Case {
    std::vector<std::int32_t> ids;  // added in this order
    const char* text;
  };
  // In {5, 3, 4} the set holds 3:3 and 5:5 until 4 closes the gap and leaves 3:5. In the case with
  // the limits, kMax and kMax - 1 join, but kMin stays apart: the range does not wrap round from
  // its top to its bottom.
  const Case cases[] = {
      {{1, 2, 3, 7, 9, 10}, "1:3 7:7 9:10"},
      {{10, 9, 7, 3, 2, 1}, "1:3 7:7 9:10"},
      {{4}, "4:4"},
      {{4, 4, 4}, "4:4"},
      {{5, 3, 4}, "3:5"},  // the middle number joins two runs
      {{-2, -1, 0, 1}, "-2:1"},
      {{kMax, kMax - 1, kMin}, "-2147483648:-2147483648 2147483646:2147483647"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // Both the memory and the store are emptied, or the runs of the case before would be loaded
    // and mixed with this one's.
    Setting::Reset();
    PlayerPrefs::DeleteAll();
    // This question matters even for the case without ids: it alone puts the key into the set
    // list, which is why "readed_keys" names it below although no run was added.
    EXPECT_FALSE(Setting::IsReaded("story.lua:main", 0)) << "a first question enters the key";
    for (std::int32_t id : c.ids) Setting::SetReaded("story.lua:main", id);
    Setting::SaveReadedData();
    EXPECT_EQ(PlayerPrefs::GetString("readed_keys", "?"), "story.lua:main ") << c.text;
    EXPECT_EQ(PlayerPrefs::GetString("story.lua:main_readed", ""), c.text);
    EXPECT_EQ(PlayerPrefs::HasKey("story.lua:main_readed"), !c.ids.empty()) << "an empty set writes nothing";

    // Dropping the memory forces the checks below to rely on what was written to the store.
    Setting::Reset();
    Setting::LoadReadedData();
    const Setting::ReadedSet* set = Setting::FindReaded("story.lua:main");
    ASSERT_NE(set, nullptr) << c.text;
    EXPECT_EQ(set->ToText(), c.text);
    for (std::int32_t id : c.ids) EXPECT_TRUE(Setting::IsReaded("story.lua:main", id)) << id;
  }
}

TEST_F(SettingTest, IsReadedAnswersInsideRunsOnlyAndLoadsAnUnknownKey) {
  PlayerPrefs::SetString("readed_keys", "a ");
  PlayerPrefs::SetString("a_readed", "1:3 7:7 9:10");
  PlayerPrefs::SetString("late_readed", "5:6");  // not listed: loaded on its first question
  Setting::LoadReadedData();
  struct Case {
    const char* key;
    std::int32_t id;
    bool read;
  };
  // 4 and 8 lie in the gaps right beside a run, 3 and 10 are the last numbers of theirs. "never"
  // has nothing stored, yet asking about it enters it as an empty set.
  const Case cases[] = {{"a", 0, false}, {"a", 1, true},  {"a", 3, true},   {"a", 4, false},  {"a", 7, true},
                        {"a", 8, false}, {"a", 10, true}, {"a", 11, false}, {"a", kMin, false}, {"a", kMax, false},
                        {"late", 5, true}, {"late", 7, false}, {"never", 0, false}};
  for (const Case& c : cases) EXPECT_EQ(Setting::IsReaded(c.key, c.id), c.read) << c.key << " " << c.id;
  EXPECT_NE(Setting::FindReaded("late"), nullptr);

  // SetReaded on an unlisted stored key adds to what was stored.
  PlayerPrefs::SetString("more_readed", "1:2");
  // The stored 1:2 has to be loaded before 3 is added. Starting from an empty set would give 3:3,
  // and the next save would overwrite the older runs with it.
  Setting::SetReaded("more", 3);
  EXPECT_EQ(Setting::FindReaded("more")->ToText(), "1:3");
  Setting::SaveReadedData();
  // Keys are listed in the order they entered: "a" from the stored list, "late" and "never" by a
  // question, "more" by SetReaded.
  EXPECT_EQ(PlayerPrefs::GetString("readed_keys", ""), "a late never more ");
  EXPECT_EQ(PlayerPrefs::GetString("more_readed", ""), "1:3");
}

TEST_F(SettingTest, TheWholeNumberRangeIsOneRunAndCostsNothing) {
  PlayerPrefs::SetString("readed_keys", "all ");
  PlayerPrefs::SetString("all_readed", "0:2147483647");
  Setting::LoadReadedData();
  const Setting::ReadedSet* set = Setting::FindReaded("all");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Runs(), (std::vector<ReadRun>{{0, kMax}})) << "kept as one run, never expanded";
  EXPECT_TRUE(Setting::IsReaded("all", 0));
  EXPECT_TRUE(Setting::IsReaded("all", kMax));
  EXPECT_TRUE(Setting::IsReaded("all", 1234567));
  EXPECT_FALSE(Setting::IsReaded("all", -1));
  Setting::SetReaded("all", kMax);  // already read, nothing to add at the top
  Setting::SetReaded("all", -1);    // joins below
  Setting::SaveReadedData();
  EXPECT_EQ(PlayerPrefs::GetString("all_readed", ""), "-1:2147483647");

  // This run covers 2^32 numbers, a count that does not fit in 32 bits, so nothing may depend on a
  // run's length held in that width.
  EXPECT_EQ(Stored("-2147483648:2147483647"), (std::vector<ReadRun>{{kMin, kMax}}));
}

TEST_F(SettingTest, DamagedRunsAreSkippedWithOneLineAKey) {
  struct Case {
    const char* text;
    std::vector<ReadRun> kept;
    int damaged;  // 0: no error line
  };
  // A bad run is dropped whole and the sound ones around it stay: in "1:5 3:8 9:9" the 3:8 goes
  // without being trimmed to 6:8. ":4 4: :" holds three bad parts and still expects a single log
  // line.
  const Case cases[] = {
      {"1:3 7:7", {{1, 3}, {7, 7}}, 0},
      {"7:7 1:3", {{1, 3}, {7, 7}}, 0},  // out of order, but sound
      {"1:3 4:6", {{1, 6}}, 0},          // touching runs join
      {"  1:3   5:5 ", {{1, 3}, {5, 5}}, 0},
      {"1:3 x:4 5:5", {{1, 3}, {5, 5}}, 1},
      {"5", {}, 1},
      {"1:2:3", {}, 1},
      {":4 4: :", {}, 1},
      {"+1:2 1.5:2 0x1:2", {}, 1},
      {"3:1", {}, 1},                           // first above last
      {"1:5 3:8 9:9", {{1, 5}, {9, 9}}, 1},     // overlapping: the later run goes
      {"1:5 5:5", {{1, 5}}, 1},                 // a shared number is an overlap
      {"0:2147483648", {}, 1},                  // beyond 32 bits
      {"-2147483649:0", {}, 1},
      {"1:1\t2:2", {}, 1},                      // a tab is no separator
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    // The capture is made anew for each case, so the counts below start from zero.
    testsupport::LogCapture log;
    EXPECT_EQ(Stored(c.text), c.kept) << "\"" << c.text << "\"";
    EXPECT_EQ(log.Count("damaged run"), c.damaged ? 1 : 0) << "\"" << c.text << "\"";
    if (c.damaged) {
      EXPECT_EQ(log.Count("Read state \"k\""), 1) << c.text;
    }
  }
}

TEST_F(SettingTest, AKeyListedWithoutRunsLoadsEmptyAndEmptyListPartsAreIgnored) {
  // The spare spaces would yield empty names if the list were split at every space. Saving writes
  // the list back in its regular form, one space after each key.
  PlayerPrefs::SetString("readed_keys", "  a  b ");
  PlayerPrefs::SetString("b_readed", "2:2");
  Setting::LoadReadedData();
  ASSERT_NE(Setting::FindReaded("a"), nullptr);
  EXPECT_TRUE(Setting::FindReaded("a")->Empty());
  EXPECT_TRUE(Setting::IsReaded("b", 2));
  EXPECT_EQ(Setting::FindReaded(""), nullptr);
  Setting::SaveReadedData();
  EXPECT_EQ(PlayerPrefs::GetString("readed_keys", ""), "a b ");
}

TEST_F(SettingTest, SetReadedWithAnEmptyKeyIsLoggedAndRecorded) {
  testsupport::LogCapture log;
  Setting::SetReaded("", 3);
  EXPECT_EQ(log.Count("SetReaded field is null"), 1);
  EXPECT_TRUE(Setting::IsReaded("", 3));
}

TEST_F(SettingTest, AKeyWithASpaceIsNotSavedSinceItWouldReadBackAsOtherKeys) {
  testsupport::LogCapture log;
  Setting::SetReaded("good", 1);
  Setting::SetReaded("bad key", 1);
  // The key with a space is left out entirely, from the list and from the run texts, while "good"
  // is saved as usual.
  Setting::SaveReadedData();
  EXPECT_EQ(PlayerPrefs::GetString("readed_keys", ""), "good ");
  EXPECT_FALSE(PlayerPrefs::HasKey("bad key_readed"));
  EXPECT_EQ(log.Count("a key with a space"), 1);
}

TEST_F(SettingTest, ResetEmptiesTheMemoryButTheStoreKeepsWhatWasSaved) {
  Setting::SetReaded("s", 1);
  Setting::SaveReadedData();
  // In memory the run is now 1:2, but the store still holds 1:1, and that is all the load after
  // Reset brings back.
  Setting::SetReaded("s", 2);  // never saved
  Setting::Reset();
  EXPECT_EQ(Setting::FindReaded("s"), nullptr);
  Setting::LoadReadedData();
  EXPECT_TRUE(Setting::IsReaded("s", 1));
  EXPECT_FALSE(Setting::IsReaded("s", 2));
}

// The set works without the preference store, so this test needs no fixture.
TEST(ReadedSetTest, AddRunJoinsNeighboursAndRefusesOverlaps) {
  struct Case {
    std::vector<ReadRun> added;
    std::vector<ReadRun> expected;
    std::vector<bool> accepted;
  };
  // A refused run leaves the set as it was, even when it covers an existing run completely, as 0:9
  // does over 2:3. A run whose first is above its last, such as 4:2, is refused too. In the last
  // case kMax + 1 must not wrap to kMin and join the two ends.
  const Case cases[] = {
      {{{1, 2}, {3, 4}}, {{1, 4}}, {true, true}},
      {{{3, 4}, {1, 2}}, {{1, 4}}, {true, true}},
      {{{1, 2}, {5, 6}, {3, 4}}, {{1, 6}}, {true, true, true}},
      {{{1, 2}, {6, 7}, {4, 4}}, {{1, 2}, {4, 4}, {6, 7}}, {true, true, true}},
      {{{1, 5}, {0, 1}}, {{1, 5}}, {true, false}},
      {{{1, 5}, {5, 9}}, {{1, 5}}, {true, false}},
      {{{1, 5}, {2, 3}}, {{1, 5}}, {true, false}},
      {{{2, 3}, {0, 9}}, {{2, 3}}, {true, false}},
      {{{4, 2}}, {}, {false}},
      {{{kMax, kMax}, {kMin, kMin}}, {{kMin, kMin}, {kMax, kMax}}, {true, true}},
  };
  for (const Case& c : cases) {
    Setting::ReadedSet set;
    for (std::size_t i = 0; i < c.added.size(); ++i)
      EXPECT_EQ(set.AddRun(c.added[i].first, c.added[i].last), c.accepted[i]) << i;
    EXPECT_EQ(set.Runs(), c.expected) << set.ToText();
  }
}

}  // namespace
