/*
 * Checks the action counts from their text form up to listeners and storage. The text tests call
 * Write, Read and WritableKey directly. The rest share a fixture with a fresh folder, key file,
 * preference store and Runtime per test, because the recorder, the key path and the store are all
 * reached through static calls. Restart shows what reached the disk: it ends the run, opens the
 * store again and builds a new runtime, so counts seen afterwards were loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/prefs/ActionRecordText.h"
#include "src/core/prefs/KActionRecords.h"
#include "src/core/prefs/KCrypt.h"

namespace avg {
namespace {

using Records = ActionRecordText::Records;

// The bar closes a record rather than parting two, so the last record has one as well and no
// records give an empty text.
TEST(ActionRecordTextTest, WritesEveryRecordWithItsBar) {
  EXPECT_EQ(ActionRecordText::Write({{"Open", 2}, {"Open-3", 1}}), "Open:2|Open-3:1|");
  EXPECT_EQ(ActionRecordText::Write({{"Neg", -4}}), "Neg:-4|");
  EXPECT_EQ(ActionRecordText::Write({}), "");
}

// Pins how lenient reading is: which odd pieces still become records, and which are left out and
// handed back through skipped.
TEST(ActionRecordTextTest, ReadsAsTheLoaderDoes) {
  struct Case {
    const char* text;
    Records records;
    std::vector<std::string> skipped;
  };
  // In the second case the empty piece between two bars is ignored, b:x:2 has three fields and so
  // counts as b with 0, the blanks around c:3 are trimmed, and the later a:5 replaces the 1. A key
  // alone also gives 0. A piece of exactly two fields whose number is no int, such as bad:x or one
  // too large, is skipped instead of becoming 0.
  const Case cases[] = {
      {"Open:2|Open-3:1|", {{"Open", 2}, {"Open-3", 1}}, {}},
      {"a:1||b:x:2| c:3 |a:5|", {{"a", 5}, {"b", 0}, {"c", 3}}, {}},
      {"", {}, {}},
      {"|||", {}, {}},
      {"alone|", {{"alone", 0}}, {}},
      {"k: -7 |", {{"k", -7}}, {}},
      {"k:+7", {{"k", 7}}, {}},
      {"bad:x|good:1|", {{"good", 1}}, {"bad:x"}},
      {"big:99999999999|", {}, {"big:99999999999"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> skipped;
    EXPECT_EQ(ActionRecordText::Read(c.text, &skipped), c.records) << c.text;
    EXPECT_EQ(skipped, c.skipped) << c.text;
  }
  const Records two = {{"Open", 2}, {"Open-3", 1}};
  EXPECT_EQ(ActionRecordText::Read(ActionRecordText::Write(two)), two);
}

// A bar or colon would split the record when read, and blanks at either end would be trimmed away,
// so such keys would come back changed. Blanks inside a key and the empty key survive.
TEST(ActionRecordTextTest, KeysThatCannotReadBack) {
  for (const char* key : {"a|b", "a:b", " a", "a ", "a\t"}) EXPECT_FALSE(ActionRecordText::WritableKey(key)) << key;
  for (const char* key : {"Open", "Open-3", "", "a b"}) EXPECT_TRUE(ActionRecordText::WritableKey(key)) << key;
}

class ActionRecordsTest : public ::testing::Test {
 protected:
  // The key path and the store are set before the runtime is built, so whatever the recorder loads
  // or saves goes to this test's folder.
  void SetUp() override {
    KCrypt::SetKeyFilePath(folder.File("preference.key"));
    engine::PlayerPrefs::Open(folder.File("prefs.json"));
    rt = std::make_unique<engine::Runtime>();
  }
  // The runtime goes first because its end can still store unsaved counts, which needs the open
  // store and the key path. Clearing the path keeps it from leaking into the next test.
  void TearDown() override {
    rt.reset();
    engine::PlayerPrefs::Close();
    KCrypt::SetKeyFilePath({});
  }
  // A new run over the same folder: the recorder is made again and loads.
  void Restart() {
    // Ending the old run before the store is opened again lets its last save reach the file that
    // the new run loads.
    rt.reset();
    engine::PlayerPrefs::Open(folder.File("prefs.json"));
    rt = std::make_unique<engine::Runtime>();
  }
  avgtest::TempFolder folder;
  std::unique_ptr<engine::Runtime> rt;
};

// Mark adds one, so Mark and AddCount of 1 on the same key give 2. A second argument makes a key
// of its own, Open-3, and does not add to Open. Counts may go below zero: -2 and 1 give -1.
TEST_F(ActionRecordsTest, CountsAndStoredText) {
  KActionRecords::Mark("Open");
  KActionRecords::AddCount("Open", 1);
  KActionRecords::Mark("Open", "3");
  EXPECT_EQ(KActionRecords::GetCount("Open"), 2);
  EXPECT_EQ(KActionRecords::GetCount("Open", "3"), 1);
  EXPECT_EQ(KActionRecords::GetCount("Never"), 0);
  KActionRecords::AddCount("Down", -2);
  KActionRecords::AddCount("Down", 1);
  EXPECT_EQ(KActionRecords::GetCount("Down"), -1);
  KActionRecords* recorder = KActionRecords::Instance();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->Owner().Name(), "__ActionRecorder__");
  EXPECT_TRUE(recorder->IsDirty());
  ASSERT_TRUE(recorder->Save());
  EXPECT_FALSE(recorder->IsDirty());
  const std::string stored = engine::PlayerPrefs::GetString("ActionRecords");
  EXPECT_EQ(stored.find("Open"), std::string::npos);  // sealed
  // Read back through the crypt, the records stand in the order they were first counted, not
  // sorted: Down comes last.
  EXPECT_EQ(KActionRecords::Prefs().GetKey("ActionRecords", true), "Open:2|Open-3:1|Down:-1|");
}

// With no records Save still succeeds but leaves no entry behind, and loading without an entry
// must give an empty recorder.
TEST_F(ActionRecordsTest, NothingRecordedStoresNoEntry) {
  KActionRecords* recorder = KActionRecords::Instance();
  ASSERT_TRUE(recorder->Save());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ActionRecords"));
  Restart();
  EXPECT_TRUE(KActionRecords::Instance()->Records().empty());
}

TEST_F(ActionRecordsTest, ChangesSurviveQuitAndDestroy) {
  struct Case {
    const char* name;
    void (*end)(engine::Runtime&);
  };
  // Each entry is one way for a run to end. The last does nothing itself, because the Restart
  // after it drops the runtime, and that is the ending under test.
  const Case cases[] = {
      {"quit", [](engine::Runtime& rt) { rt.NotifyQuit(); }},
      {"destroy", [](engine::Runtime&) {
         engine::GameObject::DestroyImmediate(&KActionRecords::Instance()->Owner());
       }},
      {"run ends", [](engine::Runtime&) {}},
  };
  // Grows by one each round over the same folder, so the expected 1, 2 and 3 also prove that a run
  // adds to the counts it loaded instead of starting again from zero.
  int expected = 0;
  for (const Case& c : cases) {
    Restart();
    KActionRecords::Mark("Saved");
    ++expected;
    rt->RunFrames(3);  // far from the 500th frame
    c.end(*rt);
    Restart();
    EXPECT_EQ(KActionRecords::GetCount("Saved"), expected) << c.name;
  }
}

// The save is bracketed, not pinned to one frame: the count is still unsaved after 498 frames and
// stored after 500.
TEST_F(ActionRecordsTest, SavesOnEveryFiveHundredthFrame) {
  KActionRecords::Mark("Tick");
  KActionRecords* recorder = KActionRecords::Instance();
  rt->RunFrames(498);
  EXPECT_TRUE(recorder->IsDirty());
  rt->RunFrames(2);
  EXPECT_FALSE(recorder->IsDirty());
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("ActionRecords"));
}

TEST_F(ActionRecordsTest, ATamperedEntryIsRefusedAndStartsEmpty) {
  KActionRecords::Mark("Open");
  // Saving first gives a sealed entry to alter and leaves no change for the ending run to store
  // over it.
  ASSERT_TRUE(KActionRecords::Instance()->Save());
  std::string stored = engine::PlayerPrefs::GetString("ActionRecords");
  // Picks a letter that differs from the one there, so the text really changes while staying
  // within the Base64 letters.
  stored[stored.size() / 2] = stored[stored.size() / 2] == 'A' ? 'B' : 'A';
  engine::PlayerPrefs::SetString("ActionRecords", stored);
  // The altered text has to be in the file, since Restart opens the store from there.
  engine::PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(KActionRecords::GetCount("Open"), 0);
  // A plain text put in its place is refused too.
  engine::PlayerPrefs::SetString("ActionRecords", "Open:9|");
  engine::PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(KActionRecords::GetCount("Open"), 0);
}

// Reset touches the stored entry only. The counts stay in memory, so the next save writes Before
// again beside After.
TEST_F(ActionRecordsTest, ResetDeletesTheEntryButKeepsTheCounts) {
  KActionRecords::Mark("Before");
  KActionRecords* recorder = KActionRecords::Instance();
  ASSERT_TRUE(recorder->Save());
  recorder->Reset();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("ActionRecords"));
  KActionRecords::Mark("After");
  ASSERT_TRUE(recorder->Save());
  EXPECT_EQ(KActionRecords::Prefs().GetKey("ActionRecords", true), "Before:1|After:1|");
}

// The subtype is checked as well as the type, as both end up in the key. A refused key is dropped
// whole, not escaped or shortened.
TEST_F(ActionRecordsTest, KeysThatCannotBeWrittenAreRefused) {
  KActionRecords::Mark("Bad", "x|y");
  KActionRecords::Mark("Bad:z");
  EXPECT_TRUE(KActionRecords::Instance()->Records().empty());
}

// Follows one trigger through four listeners that run one after another. A routine listener holds
// the trigger until its routine ends, or not at all when it returns nullopt; a callback listener
// holds it until next is called.
TEST_F(ActionRecordsTest, ListenersRunInOrderAndWait) {
  std::vector<std::string> log;
  auto quick = std::make_shared<KActionRecords::GenRoutineFn>(
      [&](const std::string& type, const std::string& sub, int count) -> std::optional<engine::Routine> {
        log.push_back("quick " + type + "/" + sub + " " + std::to_string(count));
        return std::nullopt;
      });
  auto slow = std::make_shared<KActionRecords::GenRoutineFn>(
      [&](const std::string&, const std::string&, int) -> std::optional<engine::Routine> {
        // The log comes in as a parameter, not a capture. Parameters are copied into the
        // coroutine's frame, while captures live in this temporary lambda, which is gone by the
        // time the routine resumes after NextFrame.
        return [](std::vector<std::string>* log) -> engine::Routine {
          log->push_back("slow begins");
          co_await engine::NextFrame{};
          log->push_back("slow ends");
        }(&log);
      });
  // Keeps the waiting listener's next, so the test decides when the trigger may go on.
  std::function<void()> later;
  auto waiting = std::make_shared<KActionRecords::WaitCallbackFn>(
      [&](const std::string&, const std::string&, int count, std::function<void()> next) {
        log.push_back("wait " + std::to_string(count));
        later = next;
      });
  auto atOnce = std::make_shared<KActionRecords::WaitCallbackFn>(
      [&](const std::string&, const std::string&, int, std::function<void()> next) {
        log.push_back("at once");
        next();
      });
  KActionRecords::AddListener("Open", quick);
  KActionRecords::AddListener("Open", quick);  // once only
  KActionRecords::AddListener("Open", slow);
  KActionRecords::AddListener("Open", waiting);
  KActionRecords::AddListener("Open", atOnce);
  KActionRecords::AddListener("Open", KActionRecords::WaitCallbackDelegate());  // refused
  EXPECT_EQ(KActionRecords::GetDelegateCount("Open"), 4);

  // The trigger starts inside Mark: the first two listeners have already run before any frame.
  engine::RoutineHandle trigger = KActionRecords::Mark("Open");
  EXPECT_EQ(log, (std::vector<std::string>{"quick Open/ 1", "slow begins"}));
  rt->RunFrames(2);  // the slow routine ends, then the trigger goes on
  EXPECT_EQ(log, (std::vector<std::string>{"quick Open/ 1", "slow begins", "slow ends", "wait 1"}));
  rt->RunFrames(3);
  EXPECT_TRUE(trigger.Running());  // the listener has not called next
  // Releases the trigger. The two frames below give it time to reach the last listener and end.
  later();
  rt->RunFrames(2);
  EXPECT_EQ(log.back(), "at once");
  EXPECT_FALSE(trigger.Running());

  // Listeners are matched by their shared pointer, so the same objects must be passed again.
  // Taking slow and atOnce from the four leaves quick and waiting.
  KActionRecords::UnBind("Open", "", slow);
  KActionRecords::UnBind("Open", "", atOnce);
  KActionRecords::UnBind("Open", "", atOnce);  // absent: ignored
  EXPECT_EQ(KActionRecords::GetDelegateCount("Open"), 2);
}

// An event passes its number to listeners without counting it. The number also picks the key: 7
// reaches the listener on Hit with 7 and not the bare one, while -1 reaches the bare one with an
// empty subtype, hence the two blanks in its entry.
TEST_F(ActionRecordsTest, EventsNameTheirKeyAndLeaveCountsAlone) {
  std::vector<std::string> heard;
  auto listener = [&](const char* tag) {
    // The tag is captured by value because it is a parameter of the outer lambda and ends when
    // that returns.
    return std::make_shared<KActionRecords::WaitCallbackFn>(
        [&, tag](const std::string&, const std::string& sub, int count, std::function<void()> next) {
          heard.push_back(std::string(tag) + " " + sub + " " + std::to_string(count));
          next();
        });
  };
  auto bare = listener("bare");
  auto seven = listener("seven");
  KActionRecords::AddListener("Hit", bare);
  KActionRecords::AddListener("Hit", "7", seven);
  KActionRecords::Event("Hit", -1);
  KActionRecords::Event("Hit", 7);
  EXPECT_EQ(heard, (std::vector<std::string>{"bare  -1", "seven 7 7"}));
  EXPECT_EQ(KActionRecords::GetCount("Hit"), 0);
  // Once a quit is requested an event starts no trigger and returns an empty optional.
  rt->RequestQuit();
  EXPECT_FALSE(KActionRecords::Event("Hit", 1).has_value());
}

}  // namespace
}  // namespace avg
