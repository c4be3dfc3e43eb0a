// The talk commands: a line keeps its fields whatever they hold, its
// argument text escapes colons and still reads the older form, and the
// layout, position and window commands change the talk system and the stage
// state as the script creates or runs them.
#include <gtest/gtest.h>

#include <string>

#include "src/assets/GameSystemDefine.h"
#include "src/frame/GameEntry.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/talk/TalkPosAction.h"
#include "src/story/talk/TalkTypeAction.h"
#include "src/story/talk/TalkUIControAction.h"
#include "src/story/talk/TextCenterAction.h"
#include "tests/src/talk/TalkFixture.h"

namespace talktest {
namespace {

// A round trip: the three-value constructor builds the argument text, and the one-string
// constructor must read the same fields back from it. The cases put colons and the format's own
// keys inside the fields. "a texttype:2 inside the line" has type 0, so reading the key out of the
// content would give 2 and fail.
TEST(TalkLineText, FieldsSurviveTheirArgumentText) {
  struct Case {
    const char* name;
    const char* content;
    int type;
  } cases[] = {
      {"Aya", "Time: 10 o'clock", 1},
      {"Dr: K", "a texttype:2 inside the line", 0},
      {"", "a seltext:1 and a back\\slash", 2},
      {"Ren", "", -1},
      {"Ren", "ends with a colon:", 1},
  };
  for (const Case& c : cases) {
    avg::TalkAction direct(c.name, c.content, c.type);
    // The escaping belongs to args alone; the content field holds the text as it was given.
    EXPECT_EQ(direct.m_Content, c.content);
    avg::TalkAction read(direct.args);
    EXPECT_EQ(read.m_SpeakerName, c.name) << direct.args;
    EXPECT_EQ(read.m_Content, c.content) << direct.args;
    EXPECT_EQ(read.m_TalkType, c.type) << direct.args;
    // One case has "seltext:1" in its content, which must not count as the flag. The same words
    // appended outside the content, as below, must.
    EXPECT_FALSE(read.IsSelText()) << direct.args;
    avg::TalkAction question(direct.args + " seltext:1");  // as the batch marks a choice's question
    EXPECT_TRUE(question.IsSelText()) << direct.args;
    EXPECT_EQ(question.m_Content, c.content);
  }
}

// Unescaped text has no marks around the content, so the keys that follow have to end it. A type
// that is absent or no number reads as -1, and "texttype:x" still does not become part of the
// content.
TEST(TalkLineText, TheOlderUnescapedFormReadsAsBefore) {
  struct Case {
    const char* text;
    const char* name;
    const char* content;
    int type;
    bool sel;
  } cases[] = {
      {"name:A content:Hello world texttype:1", "A", "Hello world", 1, false},
      {"name:A content:Hi", "A", "Hi", -1, false},
      {"name:A content:Hi texttype:x", "A", "Hi", -1, false},
      {"name:B content:Pick one texttype:0 seltext:1", "B", "Pick one", 0, true},
  };
  for (const Case& c : cases) {
    avg::TalkAction line(c.text);
    EXPECT_EQ(line.m_SpeakerName, c.name) << c.text;
    EXPECT_EQ(line.m_Content, c.content) << c.text;
    EXPECT_EQ(line.m_TalkType, c.type) << c.text;
    EXPECT_EQ(line.IsSelText(), c.sel) << c.text;
    // The text is kept as it was read, not rewritten in the escaped form.
    EXPECT_EQ(line.args, c.text);
  }
}

// A missing name is reported once, but the content is still read, so the line stays usable.
TEST(TalkLineText, AMissingNameOrContentIsLogged) {
  testsupport::LogCapture log;
  avg::TalkAction line("content:only text");
  EXPECT_EQ(line.m_Content, "only text");
  EXPECT_EQ(log.Count("a line needs a name and a content"), 1);
}

class TalkCommandTest : public TalkTest {
 protected:
  // Returns the recorded argument text of one command kind. An empty string means that the kind
  // has no entry or an empty one, while "<no record>" means there is no record at all, so a test
  // expecting "" cannot pass on a missing record.
  std::string Recorded(avg::ENUM_SAVE_COMMAND kind) {
    avg::GameSaveDataCommandManager* commands = avg::GameEntry::GameCommandDataMgr();
    avg::GameSaveCommandData* record = commands ? commands->Record() : nullptr;
    if (!record) return "<no record>";
    auto it = record->CommandDic.find(kind);
    return it == record->CommandDic.end() ? "" : it->second;
  }
  void SetUp() override {
    TalkTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this check the setup
    // would go on with systems that may be null.
    if (HasFatalFailure()) return;
    avg::GameSaveDataCommandManager* commands = avg::GameEntry::GameCommandDataMgr();
    ASSERT_NE(commands, nullptr);
    commands->InitData();
  }
};

// The constructor does the work here: it sets the type and writes the record, so lines queued next
// already get the new type. Text that is no number leaves the earlier 2 in force.
TEST_F(TalkCommandTest, TheTalkTypeAppliesToTheLinesQueuedAfterItAtOnce) {
  avg::TalkTypeAction type("talktype:2");
  EXPECT_EQ(talk->m_TalkType, 2) << "already when the script creates it";
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TalkType), "talktype:2");
  avg::TalkTypeAction bad("talktype:x");
  EXPECT_EQ(talk->m_TalkType, 2);
  type.Do();
  EXPECT_EQ(Counted(), 1) << "running it only counts it";
}

// Positions are given for a screen 960 wide and scaled to the real one, so ax:12 becomes 12 * w /
// 960. The record keeps the unscaled argument text.
TEST_F(TalkCommandTest, PositionCommandsNeedBothIntegersAndAlwaysComplete) {
  const float w = static_cast<float>(avg::GameSystemDefine::SCREEN_WIDTH());
  avg::TalkPosAction pos("ax:12 bx:40");
  pos.Do();
  EXPECT_FLOAT_EQ(talk->TalkPosX(), 12 * w / 960);
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TextPos), "ax:12 bx:40");
  avg::TalkPosAction half("ax:99");
  half.Do();
  EXPECT_FLOAT_EQ(talk->TalkPosX(), 12 * w / 960) << "ax alone changes nothing";
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TextPos), "ax:12 bx:40");
  avg::TextCenterAction centre("ax:10 bx:3");
  centre.Do();
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TalkCenter), "ax:10 bx:3");
  // Three commands have run, and the one without bx is among them. It changes nothing but still
  // counts and completes, so a bad argument cannot hold up the batch.
  EXPECT_EQ(Counted(), 3);
  EXPECT_EQ(pos.state, avg::ActionState::Complete);
  EXPECT_EQ(half.state, avg::ActionState::Complete);

  // A text too long to live inside the string is read just the same.
  avg::TalkPosAction far("ax:480 bx:200 name:window");
  // Half of the reference width lands on half of the real width. The extra key has no effect on
  // the position, but stays in the recorded text.
  far.Do();
  EXPECT_FLOAT_EQ(talk->TalkPosX(), 480 * w / 960);
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TextPos), "ax:480 bx:200 name:window");
  avg::TextCenterAction wide("ax:10000 bx:20000");
  wide.Do();
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::TalkCenter), "ax:10000 bx:20000");
}

// The work is split between two moments: creating the command switches the text type at once, and
// running it updates the record. Opening writes the entry and closing empties it.
TEST_F(TalkCommandTest, OpeningAndClosingTheWindowSetTheTextTypeAndTheRecord) {
  avg::TextManager* text = avg::GameEntry::GameSystem()->TextTypeSystem();
  avg::TalkUIControAction open("control:1");
  EXPECT_EQ(text->GetTextType(), avg::TextType::Talk);
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::ControlTextUI), "") << "not recorded while the script queues";
  open.Do();
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::ControlTextUI), "control:1");
  avg::TalkUIControAction close("control:0");
  EXPECT_EQ(text->GetTextType(), avg::TextType::None);
  close.Do();
  EXPECT_EQ(Recorded(avg::ENUM_SAVE_COMMAND::ControlTextUI), "");
  EXPECT_EQ(Counted(), 2);
}

// The text carries what looks like a type of its own. The queued line must take type 2 from the
// talk system and keep "texttype:0" as plain words.
TEST_F(TalkCommandTest, ALineQueuedByTheScriptKeepsAColonInItsText) {
  avg::AVGModule* module = avg::GameEntry::AVGModule();
  ASSERT_NE(module, nullptr);
  talk->ChangeTalkType(2);
  talk->ShowTextPre("Aya", "Time: 10 texttype:0");
  const auto& pending = batches->PendingActions();
  ASSERT_EQ(pending.size(), 1u);
  // The cast gives null if the queued action is of another kind, which the check below catches
  // before the fields are read.
  const auto* line = dynamic_cast<const avg::TalkAction*>(pending[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_Content, "Time: 10 texttype:0");
  EXPECT_EQ(line->m_TalkType, 2);
}

}  // namespace
}  // namespace talktest
