// Loading a slot from the load screen: a slot that cannot be resumed is
// refused before anything is torn down (the title or the running play stays
// as it was, the active record with it) and the player is told; the
// replayed stage entries keep bars inside their texts.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/frame/processes/ProcessTransfer.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameSaveData.h"
#include "src/state/GameScriptNode.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/talk/TalkAction.h"
#include "src/ui/UISample.h"
#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

using avg::ENUM_PROCESSTYPE;
namespace fs = std::filesystem;

class LoadFlowTest : public SaveLoadTest {
 protected:
  std::string SlotPath(int slot) const { return persistent + "/bytefiles/android/" + std::to_string(slot) + ".bytes"; }
  void WriteSlot(int slot, const std::vector<std::uint8_t>& bytes) const {
    fs::create_directories(fs::path(SlotPath(slot)).parent_path());
    std::ofstream(SlotPath(slot), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
  }
  bool MessageShown() const {
    avg::BaseUIForm* popup = fsm->GetUIForm("uisample");
    return popup && popup->transform() && popup->isActive();
  }
  std::string MessageText() const {
    auto* popup = static_cast<avg::UISample*>(fsm->GetUIForm("uisample"));
    return popup && popup->TextContent ? popup->TextContent->GetText() : std::string();
  }
};

// Every damaged or missing slot file, at the title and in a running story:
// the load is refused with the message, the process and the active record
// stay, and nothing is torn down.
TEST_F(LoadFlowTest, ASlotThatCannotBeResumedLeavesTheTitleOrThePlayUntouched) {
  struct Case {
    const char* what;
    bool writeFile;
    std::vector<std::uint8_t> bytes;
  };
  // A whole slot file whose line names no story script.
  std::vector<std::uint8_t> noScript;
  {
    avg::GameSaveData record;
    record.FileName = "7";
    avg::GameScriptTextNode node;
    node.FuncName = "start";
    node.NodeIndex = 2;
    record.NodeData = node;
    avg::GameDataWriter writer;
    record.Write(writer);
    noScript.assign(writer.Bytes().begin(), writer.Bytes().end());
  }
  const std::vector<Case> cases = {
      {"file missing while its summary exists", false, {}},
      {"empty file", true, {}},
      {"a few stray bytes", true, {0x07, 0x00, 0x00}},
      {"a huge count", true, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"a line without its script", true, noScript},
  };
  std::vector<std::string> steps;
  avg::ProcessTransferSystem* transfers = Systems()->ProcessTransfer();
  transfers->onStep = [&steps](std::string_view step) { steps.emplace_back(step); };
  for (ENUM_PROCESSTYPE where : {ENUM_PROCESSTYPE::HomeWorld, ENUM_PROCESSTYPE::DramaWorld}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(where == ENUM_PROCESSTYPE::HomeWorld ? "title: " : "story: ") + c.what);
      ToProcess(where);
      ASSERT_EQ(Process()->CurrentProcessType(), static_cast<int>(where));
      Data()->CreateEmptySaveData();
      avg::GameSaveData* playing = Data()->GetSaveData();
      ASSERT_NE(playing, nullptr);
      playing->RoleName = "Playing";
      fs::remove(SlotPath(7));
      if (c.writeFile) WriteSlot(7, c.bytes);
      PutSummary(7, "1", "A line.");
      ASSERT_TRUE(Open(1));
      ASSERT_NE(Cell(0), nullptr);
      steps.clear();
      const int before = log->Count("cannot be loaded");
      Cell(0)->OnBtnClick();
      rt->RunFrames(2);
      EXPECT_EQ(Process()->CurrentProcessType(), static_cast<int>(where)) << "no transfer";
      EXPECT_EQ(log->Count("cannot be loaded") - before, 1) << "the reason is logged";
      ASSERT_NE(Data()->GetSaveData(), nullptr);
      EXPECT_EQ(Data()->GetSaveData()->RoleName, "Playing") << "the running play's record stays active";
      for (const std::string& step : steps)
        EXPECT_TRUE(step == "GameDataSystem.LoadData" || step == "CannotLoad") << "torn down: " << step;
      ASSERT_TRUE(RunUntil([&] { return MessageShown(); }, 300));
      EXPECT_EQ(MessageText(), "This save cannot be loaded.");
      ui->CloseUIForm<avg::UISample>();
    }
  }
  transfers->onStep = nullptr;
}

// A recorded line whose text holds a bar comes back whole: only the first
// bar of an entry separates the kind from its text.
TEST_F(LoadFlowTest, AReplayedEntryKeepsTheBarsOfItsText) {
  avg::AVGModule* story = avg::GameEntry::AVGModule();
  ASSERT_NE(story, nullptr);
  const auto rebuilt = avg::ProcessTransfer::RebuildPreActions(
      {"TalkType|talktype:2", "Talk|" + avg::TalkAction::ArgsOf("Aya", "left|right", 1)}, story->Actions());
  ASSERT_EQ(rebuilt.size(), 2u) << "the talk type and the line";
  const auto* line = dynamic_cast<const avg::TalkAction*>(rebuilt[1].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_Content, "left|right");
  EXPECT_EQ(line->m_SpeakerName, "Aya");
}

}  // namespace
}  // namespace saveloadtest
