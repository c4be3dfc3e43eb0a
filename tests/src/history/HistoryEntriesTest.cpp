// The back-log's entries as the script-node store feeds them: one per node,
// the chosen answer marked, the voice button only on voiced lines, the jump
// button only on lines older than the newest, the 801-entry cap, and the
// selection and jump at either starting value of the run-time history index.
#include <string>
#include <vector>

#include "src/state/SelectionSaveData.h"
#include "tests/src/history/HistoryFixture.h"

namespace historytest {
namespace {

using avg::ENUM_HISTORYDATA_TYPE;

TEST_F(HistoryTest, ThreeLinesAndAChoiceGiveFourEntriesWithTheChosenAnswerMarked) {
  FeedAsStory();
  History()->ResetData();
  Nodes()->AddTextNode("", "The bell rang.", "", 1);
  Nodes()->AddTextNode("Zub", "Four bells.", "voice_zub_0002", 2);
  Nodes()->AddTextNode("  Garv ", "The tables are paper.", "", 3);
  Nodes()->AddSelNode({"Take the stranger across", "Ask the name first", "Wait for morning"}, 4, 1);

  struct Expected {
    ENUM_HISTORYDATA_TYPE type;
    const char* name;
    const char* content;
    const char* voice;
    int nodeId;
  };
  const std::vector<Expected> expected = {
      {ENUM_HISTORYDATA_TYPE::Text, "", "The bell rang.", "", 1},
      {ENUM_HISTORYDATA_TYPE::Text, "Zub", "Four bells.", "voice_zub_0002", 2},
      {ENUM_HISTORYDATA_TYPE::Text, "Garv", "The tables are paper.", "", 3},
      {ENUM_HISTORYDATA_TYPE::Selection, "", "  Take the stranger across\n->Ask the name first\n  Wait for morning\n", "", 4},
  };
  ASSERT_EQ(History()->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const avg::UIHistoryItemData& entry = History()->Entries()[static_cast<std::size_t>(i)];
    EXPECT_EQ(entry.Index, i) << "numbered from 0 after a reset";
    EXPECT_EQ(entry.DataType, expected[i].type);
    EXPECT_EQ(entry.NameText, expected[i].name) << "the speaker is trimmed";
    EXPECT_EQ(entry.ContentText, expected[i].content);
    EXPECT_EQ(entry.VoiceScriptName, expected[i].voice);
    EXPECT_EQ(entry.ScriptNodeID, expected[i].nodeId);
  }

  // A replaced choice node rewrites the last entry.
  avg::SelectionSaveData changed;
  changed.SelectionTextArr = {"Take the stranger across", "Ask the name first", "Wait for morning"};
  changed.SelIndex = 2;
  changed.Index = 4;
  Nodes()->UpdateScriptNode(3, avg::GameScriptSelNode(changed, Nodes()->Snapshot()));
  EXPECT_EQ(History()->Entries().back().ContentText,
            "  Take the stranger across\n  Ask the name first\n->Wait for morning\n");

  // The form: the newest entry (the choice) is selected, neither button shows.
  std::vector<std::string> voices;
  History()->VoicePlayer = [&voices](std::string_view voice) { voices.emplace_back(voice); };
  ASSERT_TRUE(Open());
  EXPECT_EQ(History()->CurSelectIndex(), 3);
  EXPECT_EQ(List()->TotalCount(), 4);
  EXPECT_FALSE(Shown(Form()->BtnVoice));
  EXPECT_FALSE(Shown(Form()->BtnJump));

  // Tapping each cell: (voice button, jump button) as the entry allows.
  struct Tapped {
    int cell;
    bool voice;
    bool jump;
  };
  for (const Tapped& t : {Tapped{1, true, true}, Tapped{0, false, true}, Tapped{2, false, true}, Tapped{3, false, false}}) {
    SCOPED_TRACE(t.cell);
    ASSERT_NE(Cell(t.cell), nullptr);
    Cell(t.cell)->OnBtnClick();
    EXPECT_EQ(History()->CurSelectIndex(), t.cell);
    EXPECT_EQ(Shown(Form()->BtnVoice), t.voice);
    EXPECT_EQ(Shown(Form()->BtnJump), t.jump);
    // Only the selected cell is drawn white; the others are grey.
    for (int c = 0; c < 4; ++c) {
      ASSERT_NE(Cell(c), nullptr);
      const bool selected = c == t.cell;
      ASSERT_TRUE(Cell(c)->Data());
      EXPECT_EQ(Cell(c)->Data()->IsSelected, selected) << "cell " << c;
      engine::Text* shown = Cell(c)->Data()->DataType == ENUM_HISTORYDATA_TYPE::Text ? Cell(c)->m_TextContent.Get()
                                                                                     : Cell(c)->m_SelectionContent.Get();
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->Owner().ActiveSelf());
      EXPECT_FLOAT_EQ(shown->GetColor().r, selected ? 1.0f : 0.5f) << "cell " << c;
    }
  }
  EXPECT_EQ(Cell(3)->m_SelectionContent->GetText(), History()->Entries().back().ContentText);
  EXPECT_FALSE(Cell(3)->m_TextName->Owner().ActiveSelf()) << "a choice shows no name";

  // The voice button replays the selected line's voice.
  Cell(1)->OnBtnClick();
  Form()->BtnVoice->Press();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0], "voice_zub_0002");
  Cell(0)->OnBtnClick();
  History()->OnHistoryVoicePlay();
  EXPECT_EQ(voices.size(), 1u) << "a line without a voice replays nothing";

  // The back button closes the form.
  Form()->BtnBack->Press();
  ASSERT_TRUE(RunUntil([&] { return !FormShown(); }, 60));
}

TEST_F(HistoryTest, NineHundredLinesKeep801EntriesAndTheOldestCellSelectsPositionZero) {
  FeedAsStory();
  History()->ResetData();
  for (int i = 1; i <= 900; ++i) Nodes()->AddTextNode("Zub", "Line " + std::to_string(i), "", i);
  EXPECT_EQ(History()->Count(), 801);
  EXPECT_EQ(History()->DroppedCount(), 99);
  EXPECT_EQ(History()->Entries().front().Index, 99);
  EXPECT_EQ(History()->Entries().front().ContentText, "Line 100");
  EXPECT_EQ(History()->Entries().back().Index, 899);
  EXPECT_EQ(Globals()->HistoryIndex, 899);

  ASSERT_TRUE(Open());
  EXPECT_EQ(List()->TotalCount(), 801);
  EXPECT_EQ(History()->CurSelectIndex(), 800);
  // The list opens at its end, with the newest line in view.
  ASSERT_NE(Cell(800), nullptr);
  EXPECT_EQ(Cell(800)->m_TextContent->GetText(), "Line 900");
  List()->RefillCells(0);
  ASSERT_NE(Cell(0), nullptr);
  Cell(0)->OnBtnClick();
  EXPECT_EQ(History()->CurSelectIndex(), 0);
  EXPECT_TRUE(Shown(Form()->BtnJump));

  // The jump reaches the node of that entry: the store's 100th node.
  RecordingTransfer transfer;
  History()->OnHistoryJumpConfirmSuccess();
  ASSERT_EQ(transfer.jumps.size(), 1u);
  EXPECT_EQ(transfer.jumps[0].NodeIndex, 100);
  EXPECT_EQ(History()->Count(), 801) << "the Review entry took the place of the oldest";
  EXPECT_EQ(History()->Entries().back().DataType, ENUM_HISTORYDATA_TYPE::Review);
}

// The run-time history index starts at 0 and the back-log's reset sets it to
// -1, so the first entry is numbered 1 before any reset and 0 after one.
// Either way the tapped entry is the one selected and jumped to.
TEST_F(HistoryTest, SelectionAndJumpHitTheTappedLineWhateverTheIndexStartedAt) {
  EXPECT_EQ(Globals()->HistoryIndex, 0) << "no story entered yet: never reset";
  FeedAsStory();
  struct Case {
    const char* what;
    bool reset;
    int firstIndex;
  };
  for (const Case& c : {Case{"before the first reset", false, 1}, Case{"after a reset", true, 0}}) {
    SCOPED_TRACE(c.what);
    History()->ResetData();
    Nodes()->ClearScriptNodeData();
    if (!c.reset) Globals()->HistoryIndex = 0;  // the state of a back-log never reset
    for (int i = 1; i <= 3; ++i) Nodes()->AddTextNode("Garv", "Line " + std::to_string(i), "", 10 + i);
    ASSERT_EQ(History()->Count(), 3);
    EXPECT_EQ(History()->Entries().front().Index, c.firstIndex);

    std::vector<std::pair<bool, bool>> buttons;
    const int token = History()->SubscribeRefreshHistoryButton(
        [&buttons](bool voice, bool jump) { buttons.emplace_back(voice, jump); });
    for (int position = 0; position < 3; ++position) {
      History()->OnHistoryItemClick(History()->Entries()[static_cast<std::size_t>(position)]);
      EXPECT_EQ(History()->CurSelectIndex(), position);
      ASSERT_TRUE(History()->GetHistoryItemData(position));
      EXPECT_TRUE(History()->GetHistoryItemData(position)->IsSelected);
      ASSERT_FALSE(buttons.empty());
      EXPECT_EQ(buttons.back(), std::make_pair(false, position < 2)) << "the newest line cannot be jumped to";
    }
    History()->UnsubscribeRefreshHistoryButton(token);

    History()->OnHistoryItemClick(History()->Entries()[1]);
    RecordingTransfer transfer;
    History()->OnHistoryJumpConfirmSuccess();
    ASSERT_EQ(transfer.jumps.size(), 1u);
    EXPECT_EQ(transfer.jumps[0].NodeIndex, 12) << "the second line's node";
    ASSERT_EQ(History()->Count(), 4);
    EXPECT_EQ(History()->Entries().back().DataType, ENUM_HISTORYDATA_TYPE::Review);
    EXPECT_EQ(History()->Entries().back().ContentText, "Review");
    EXPECT_EQ(History()->Entries().back().Index, c.firstIndex + 3);
    EXPECT_EQ(Nodes()->GetScriptNodeCount(), 4);
    EXPECT_EQ(History()->CurSelectIndex(), -1);
    // With nothing selected a confirmed jump does nothing.
    History()->OnHistoryJumpConfirmSuccess();
    EXPECT_EQ(transfer.jumps.size(), 1u);
    EXPECT_EQ(History()->Count(), 4);
  }
}

TEST_F(HistoryTest, DisplayFlagsAndTextsFollowTheSelection) {
  FeedAsStory();
  History()->ResetData();
  EXPECT_FALSE(History()->GetHistoryItemData(0));
  // An empty back-log opens with nothing selected and neither button.
  ASSERT_TRUE(Open());
  EXPECT_EQ(History()->CurSelectIndex(), -1);
  EXPECT_FALSE(Shown(Form()->BtnVoice));
  EXPECT_FALSE(Shown(Form()->BtnJump));
  ui->CloseUIForm<avg::UIHistory>();

  for (int i = 1; i <= 3; ++i) Nodes()->AddTextNode("Zub", "Line", "", i);
  struct Case {
    int selected;
    int position;
    bool isSelected, isTop, isDown;
  };
  for (const Case& c : {Case{0, 0, true, false, true}, Case{1, 1, true, true, true}, Case{2, 2, true, true, false},
                        Case{0, 1, false, false, false}}) {
    History()->OnHistoryItemClick(History()->Entries()[static_cast<std::size_t>(c.selected)]);
    std::optional<avg::UIHistoryItemData> data = History()->GetHistoryItemData(c.position);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->IsSelected, c.isSelected) << c.selected << "/" << c.position;
    EXPECT_EQ(data->IsTop, c.isTop) << c.selected << "/" << c.position;
    EXPECT_EQ(data->IsDown, c.isDown) << c.selected << "/" << c.position;
  }
  // Newest first, with the ends swapped.
  History()->OnHistoryItemClick(History()->Entries()[0]);
  std::vector<avg::UIHistoryItemData> newestFirst = History()->GetScrollDataList();
  ASSERT_EQ(newestFirst.size(), 3u);
  EXPECT_EQ(newestFirst.back().Index, 0);
  EXPECT_TRUE(newestFirst.back().IsSelected);
  EXPECT_TRUE(newestFirst.back().IsTop);
  EXPECT_FALSE(newestFirst.back().IsDown);
  EXPECT_EQ(avg::GameHistorySystem::ConvertHistoryIndex(0), 2);
  EXPECT_EQ(avg::GameHistorySystem::ConvertHistoryIndex(3), -1);

  avg::TalkLineSaveData line;
  line.SpeakerName = " Zub ";
  line.Content = "Four bells.";
  EXPECT_EQ(avg::GameHistorySystem::GetSpeakerNameAndText(line), "Zub\nFour bells.\n");
  line.SpeakerName = "";
  EXPECT_EQ(avg::GameHistorySystem::GetSpeakerNameAndText(line), "Four bells.\n");
  EXPECT_EQ(avg::GameHistorySystem::GetSelectionStr(nullptr), "");

  // Menus restricted: the back-log does not open.
  Globals()->IsRestrictMenu = true;
  History()->OpenHistoryView();
  rt->RunFrames(5);
  EXPECT_FALSE(FormShown());
}

}  // namespace
}  // namespace historytest
