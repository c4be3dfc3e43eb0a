// Script nodes and the node store: the node form, what each kind records,
// the store's events, refreshing a line's node and the node a save writes,
// in the running main scene (the store snapshots the registry's stage
// record and save flags).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/frame/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/state/GameSelection.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace avg {
namespace {

using Strings = std::vector<std::string>;

// Writes a node and reads it back the way a slot does. WriteNode puts the type first but ReadNode
// starts after it, so the type is taken off here and handed out separately; the returned node's
// own NodeType does not come from the bytes.
GameScriptNode ReadBack(const GameScriptNode& node, ENUM_SCRIPTNODE_TYPE* type = nullptr) {
  GameDataWriter w;
  node.WriteNode(w);
  std::vector<std::uint8_t> bytes = w.TakeBytes();
  GameDataReader r(bytes);
  const std::int32_t t = r.ReadInt32();
  if (type) *type = static_cast<ENUM_SCRIPTNODE_TYPE>(t);
  GameScriptNode back;
  back.ReadNode(r);
  // Bytes left over would mean that the two sides disagree about the form even though the fields
  // happen to match.
  EXPECT_TRUE(r.AtEnd());
  return back;
}

TEST(ScriptNodeFormTest, ANodeReadsBackItsPositionStageAndFlags) {
  // The sample holds a command with two bars and a negative flag, the values most easily lost if
  // commands were split or numbers stored without a sign.
  ScriptNodeSnapshot snap{"chapter1", "main", {"TalkType|talktype:1", "Talk|a|b"}, {{"met", 1}, {"z", -4}}};
  GameScriptTextNode node(TalkLineSaveData{"Aya", "Hello", "v01", 5}, snap);
  EXPECT_EQ(node.NodeType, ENUM_SCRIPTNODE_TYPE::Talk);
  EXPECT_EQ(node.NodeIndex, 5);
  ASSERT_NE(node.TalkData(), nullptr);
  EXPECT_EQ(node.TalkData()->Content, "Hello");
  ENUM_SCRIPTNODE_TYPE type{};
  GameScriptNode back = ReadBack(node, &type);
  EXPECT_EQ(type, ENUM_SCRIPTNODE_TYPE::Talk);
  EXPECT_EQ(back.ScriptName, "chapter1");
  EXPECT_EQ(back.FuncName, "main");
  EXPECT_EQ(back.NodeIndex, 5);
  EXPECT_EQ(back.CommandList, snap.CommandList);
  EXPECT_EQ(back.FlagDic, snap.FlagDic);
  EXPECT_EQ(back.TalkData(), nullptr) << "the line itself is not written";
}

TEST(ScriptNodeFormTest, EachKindInitialisesItsTypeAndSequenceNumber) {
  ScriptNodeSnapshot snap{"s", "f", {"BGM|1"}, {{"k", 2}}};
  // The choice takes its sequence number from the last field of its own data, while the review
  // node is built from the snapshot alone and stays at 0.
  GameScriptSelNode sel(SelectionSaveData{{"yes", "no"}, 1, 9}, snap);
  EXPECT_EQ(sel.NodeType, ENUM_SCRIPTNODE_TYPE::Selection);
  EXPECT_EQ(sel.NodeIndex, 9);
  ASSERT_NE(sel.SelectionData(), nullptr);
  EXPECT_EQ(sel.SelectionData()->SelIndex, 1);
  GameScriptReviewNode review(snap);
  EXPECT_EQ(review.NodeType, ENUM_SCRIPTNODE_TYPE::Review);
  EXPECT_EQ(review.NodeIndex, 0);
  EXPECT_EQ(review.CommandList, snap.CommandList);
  GameEmptyNode empty;
  EXPECT_EQ(empty.NodeType, ENUM_SCRIPTNODE_TYPE::Empty);
  EXPECT_TRUE(empty.ScriptName.empty());
  EXPECT_TRUE(empty.FlagDic.empty());
  // An empty node writes counts of zero, so this covers a form with no commands and no flags
  // behind the counts.
  GameScriptNode noFlags = ReadBack(GameEmptyNode());
  EXPECT_TRUE(noFlags.FlagDic.empty());
  EXPECT_TRUE(noFlags.CommandList.empty());
}

TEST(ScriptNodeFormTest, CountsOfZeroOrLessReadAsEmptyAndALaterFlagWins) {
  // The bytes start at the script name and leave out the type, because ReadNode is called directly
  // and does not expect it.
  GameDataWriter w;
  w.WriteString("s");
  w.WriteString("f");
  w.WriteInt32(3);
  // A count of -1 must consume nothing more, so that the next number is read as the flag count. If
  // it were taken as a large unsigned number, the reader would run into the flags.
  w.WriteInt32(-1);  // commands
  w.WriteInt32(2);   // flags
  w.WriteString("a");
  w.WriteInt32(1);
  // The same name comes twice, with 1 and then 2. The map keeps one entry, and the later value has
  // to replace the earlier one.
  w.WriteString("a");
  w.WriteInt32(2);
  std::vector<std::uint8_t> bytes = w.TakeBytes();
  GameDataReader r(bytes);
  GameScriptNode node;
  node.ReadNode(r);
  EXPECT_TRUE(node.CommandList.empty());
  EXPECT_EQ(node.FlagDic, (std::map<std::string, int>{{"a", 2}}));
}

TEST(GameSelectionTest, TheMapReadsBackAndACountBelowOneReadsNothing) {
  GameSelection s;
  s.SelectionDic = {{"c1", true}, {"c2", false}};
  GameDataWriter w;
  s.Write(w);
  std::vector<std::uint8_t> bytes = w.TakeBytes();
  GameDataReader r(bytes);
  GameSelection back;
  back.Read(r);
  EXPECT_EQ(back.SelectionDic, s.SelectionDic);
  EXPECT_TRUE(back.GetSelection("c1"));
  EXPECT_FALSE(back.GetSelection("absent"));
  // Four FF bytes are -1, lowest byte first. The 0x42 behind them is there to be left alone, which
  // the remaining count of 1 confirms.
  const std::vector<std::uint8_t> minusOne = {0xFF, 0xFF, 0xFF, 0xFF, 0x42};
  GameDataReader r2(minusOne);
  GameSelection none;
  none.Read(r2);
  EXPECT_TRUE(none.SelectionDic.empty());
  EXPECT_EQ(r2.Remaining(), 1u) << "nothing more is read";
  // This is 2147483647, the largest positive count, with no entries behind it. The read has to end
  // in an error, not in an empty map that looks valid.
  const std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0x7F};
  GameDataReader r3(huge);
  EXPECT_THROW(none.Read(r3), GameDataReadError);
}

// ---- the store in the running scene -------------------------------------------

class NodeStoreTest : public storytest::HelperSceneTest {
 protected:
  GameScriptNodeDataManager* nodes = nullptr;
  GameSaveDataCommandManager* record = nullptr;
  GameDataSystem* data = nullptr;
  // The hook set in SetUp reads this member at each call, so a test can leave the story at any
  // point by changing it.
  bool inStory = true;
  // The handlers store copies, so these lists keep each node as it was at its event even after the
  // store replaces it.
  std::vector<GameScriptNode> added, replaced;

  void SetUp() override {
    storytest::HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    nodes = GameEntry::GameScriptNodeDataMgr();
    record = GameEntry::GameCommandDataMgr();
    data = GameEntry::GameDataManager();
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(data, nullptr);
    nodes->IsStoryProcess = [this] { return inStory; };
    nodes->ScriptPositionSource = [] { return ScriptPosition{"chapter1", "main"}; };
    // The handlers are appended and not assigned, so those the scene registered itself stay in
    // place and still run.
    nodes->AddNodeDataEvent.push_back([this](const GameScriptNode& n) { added.push_back(n); });
    nodes->UpdateNodeDataEvent.push_back([this](const GameScriptNode& n) { replaced.push_back(n); });
    // Stage record and play are emptied last, so the snapshots of a test hold only what the test
    // itself put in.
    record->InitData();
    data->CreateEmptySaveData();
  }
};

TEST_F(NodeStoreTest, ALineBecomesTheActiveRecordsNodeWithTheStageAndFlagsOfItsMoment) {
  // Flag and stage command are set before the line is added, because the node copies both at that
  // moment.
  data->SetSaveDataFlag("met", 1);
  record->AddCommandInfo(ENUM_SAVE_COMMAND::TalkType, "talktype:2");
  nodes->AddTextNode("Aya", "Hello", "v1", 4);
  ASSERT_EQ(nodes->GetScriptNodeCount(), 1);
  const GameScriptNode* node = nodes->GetScriptNode(0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ScriptName, "chapter1");
  EXPECT_EQ(node->NodeIndex, 4);
  EXPECT_EQ(node->CommandList, (Strings{"TalkType|talktype:2"}));
  EXPECT_EQ(node->FlagDic.at("met"), 1);
  ASSERT_EQ(added.size(), 1u);
  ASSERT_NE(data->GetSaveData(), nullptr);
  ASSERT_TRUE(data->GetSaveData()->NodeData.has_value());
  // Adding the node also moves the play's save data to it. The flags are checked next, since
  // replacing the node there must not drop them.
  EXPECT_EQ(data->GetSaveData()->NodeData->NodeIndex, 4) << "the save data follows the new node";
  EXPECT_EQ(data->GetSaveDataFlag("met"), 1) << "and keeps the flags";
  // An index past the end or below zero gives null, so callers can ask without checking the count
  // first.
  EXPECT_EQ(nodes->GetScriptNode(1), nullptr);
  EXPECT_EQ(nodes->GetScriptNode(-1), nullptr);
}

TEST_F(NodeStoreTest, OutsideTheStoryProcessNoLineOrChoiceIsRecorded) {
  inStory = false;
  nodes->AddTextNode("Aya", "Hello", "", 1);
  nodes->AddSelNode({"a", "b"}, 2, 0);
  // The refresh is tried as well as the two additions, since it comes in by another call and needs
  // the same check.
  nodes->UpdateTextNode("Aya", "Hello", "", 1);
  EXPECT_EQ(nodes->GetScriptNodeCount(), 0);
  EXPECT_TRUE(added.empty());
}

TEST_F(NodeStoreTest, StageChangesDuringALineLeaveOneNodeWithTheLatestSnapshot) {
  // The talk command's refresh, as the talk system wires it.
  record->OnRecordChanged = [this] { nodes->UpdateTextNode("Aya", "Hello", "", 3); };
  nodes->AddTextNode("Aya", "Hello", "v1", 3);
  // Each of the two commands fires the hook once, and the hook refreshes the node with number 3.
  // That makes two replacements and still one addition.
  record->AddCommandInfo(ENUM_SAVE_COMMAND::TalkType, "talktype:1");
  record->AddCommandInfo(ENUM_SAVE_COMMAND::TextPos, "ax:1 bx:2");
  // The hook is taken off before the counts are checked, so that later changes of the count could
  // come only from the direct calls below.
  record->OnRecordChanged = nullptr;
  ASSERT_EQ(nodes->GetScriptNodeCount(), 1);
  EXPECT_EQ(nodes->GetScriptNode(0)->CommandList, (Strings{"TalkType|talktype:1", "TextPos|ax:1 bx:2"}));
  EXPECT_EQ(nodes->GetScriptNode(0)->TalkData()->SpeakerVoiceScriptName, "") << "a refreshed node names no voice";
  EXPECT_EQ(replaced.size(), 2u);
  EXPECT_EQ(added.size(), 1u);
  // A sequence number no node carries changes nothing.
  nodes->UpdateTextNode("Aya", "Hello", "", 99);
  EXPECT_EQ(replaced.size(), 2u);
  nodes->ClearScriptNodeData();
  nodes->UpdateTextNode("Aya", "Hello", "", 3);
  EXPECT_EQ(replaced.size(), 2u) << "nor on an empty list";
}

TEST_F(NodeStoreTest, TheNodeToSaveIsTheLatestLineWithTheStageAsItIsNow) {
  EXPECT_FALSE(nodes->GetLastScriptNode().has_value()) << "no line: nothing to save";
  EXPECT_FALSE(nodes->HasTalkNode());
  nodes->AddSelNode({"a", "b"}, 1, 0);
  EXPECT_FALSE(nodes->GetLastScriptNode().has_value()) << "a choice carries no line";
  nodes->AddTextNode("Aya", "First", "", 2);
  nodes->AddTextNode("Ren", "Second", "", 5);
  // A choice and a review node now lie on top of the line, so the search for the node to save has
  // to go back past both kinds.
  nodes->AddSelNode({"yes", "no"}, 6, 1);
  nodes->AddScriptNode(GameScriptReviewNode(nodes->Snapshot()));
  // The story moved on to another function after the line.
  nodes->ScriptPositionSource = [] { return ScriptPosition{"chapter2", "next"}; };
  // Command and flag are added after the line was recorded. They must be in the node to save,
  // although the stored node was copied before they existed.
  record->AddCommandInfo(ENUM_SAVE_COMMAND::TalkType, "talktype:0");
  data->SetSaveDataFlag("later", 7);
  const int before = nodes->GetScriptNodeCount();
  // The result joins two moments: the script, function and number come from the stored line, the
  // commands and flags from now. It is a separate node, so the stored one is not changed by
  // asking.
  std::optional<GameScriptNode> toSave = nodes->GetLastScriptNode();
  ASSERT_TRUE(toSave.has_value());
  EXPECT_EQ(toSave->NodeType, ENUM_SCRIPTNODE_TYPE::Talk);
  EXPECT_EQ(toSave->NodeIndex, 5);
  EXPECT_EQ(toSave->TalkData()->Content, "Second");
  EXPECT_EQ(toSave->ScriptName, "chapter1") << "the line resumes where it was shown";
  EXPECT_EQ(toSave->FuncName, "main");
  EXPECT_EQ(toSave->CommandList, (Strings{"TalkType|talktype:0"})) << "the stage at the moment of saving";
  EXPECT_EQ(toSave->FlagDic.at("later"), 7);
  EXPECT_EQ(nodes->GetScriptNodeCount(), before) << "the list is unchanged";
}

TEST_F(NodeStoreTest, AHandlerThatThrowsEndsOnlyItsOwnCall) {
  // The throwing handler is put first, so the recording one runs after it. Had it been appended,
  // the test would pass even if an exception stopped the rest.
  nodes->AddNodeDataEvent.insert(nodes->AddNodeDataEvent.begin(),
                                 [](const GameScriptNode&) { throw std::runtime_error("bad handler"); });
  nodes->AddTextNode("Aya", "Hello", "", 1);
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(log->Count("bad handler"), 1);
}

}  // namespace
}  // namespace avg
