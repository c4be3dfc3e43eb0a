// A save whose slot file cannot be written (a folder stands in its place)
// never looks done: the player is told, the cell and the slot's summary keep
// the earlier save, and once the way is clear again the kept state reaches
// the disk and the cell follows.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "src/ui/UISample.h"
#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

class SaveFailureTest : public SaveLoadTest {
 protected:
  std::string SlotFile(int slot) const { return persistent + "/bytefiles/android/" + std::to_string(slot) + ".bytes"; }
  bool NoticeShown() const {
    avg::BaseUIForm* notice = fsm->GetUIForm("uisample");
    return notice && notice->transform() && notice->isActive();
  }
  std::string NoticeText() const {
    avg::BaseUIForm* notice = fsm->GetUIForm("uisample");
    engine::GameObject* text = notice && notice->transform() ? notice->transform()->Find("BG/Text") : nullptr;
    engine::Text* t = text ? text->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : std::string();
  }
};

TEST_F(SaveFailureTest, AFolderInTheSlotsPlaceKeepsTheCellAndTellsThePlayer) {
  ASSERT_TRUE(PlayToTheSecondLine());
  struct Case {
    const char* what;
    int slot;
    bool filledBefore;  // the slot holds an earlier save (overwrite asks first)
  };
  for (const Case& c : {Case{"an empty slot", 4, false}, Case{"a slot with an earlier save", 2, true}}) {
    SCOPED_TRACE(c.what);
    if (c.filledBefore) PutSummary(c.slot, "1", "The old line.");
    std::filesystem::create_directories(SlotFile(c.slot) + "/kept");
    ASSERT_TRUE(Open(0));
    ASSERT_NE(Cell(c.slot), nullptr);
    const std::string before = CellText(c.slot);
    const auto summaryBefore = Data()->GetSaveInfo(c.slot);

    Cell(c.slot)->OnBtnClick();
    if (c.filledBefore) {
      ASSERT_TRUE(RunUntil([&] { return DialogShown(); }));
      Answer(true);
    }
    ASSERT_TRUE(RunUntil([&] { return NoticeShown(); }, 300)) << "the player is told";
    EXPECT_EQ(NoticeText(), "This save could not be written.\nThe slot keeps its earlier save.");
    rt->RunFrames(5);
    EXPECT_EQ(CellText(c.slot), before) << "the cell keeps what it showed";
    EXPECT_EQ(Data()->GetSaveInfo(c.slot).has_value(), summaryBefore.has_value());
    if (summaryBefore) {
      EXPECT_EQ(Data()->GetSaveInfo(c.slot)->ShowText, "The old line.");
    }
    EXPECT_TRUE(std::filesystem::is_directory(SlotFile(c.slot) + "/kept")) << "the folder is kept";
    EXPECT_TRUE(Data()->SavePending(c.slot)) << "the state waits in memory";

    // The folder goes: the retry puts the kept save on the disk, and the
    // summary and the cell follow.
    std::filesystem::remove_all(SlotFile(c.slot));
    // The retry waits out its interval in real time (0.2 s, doubling).
    for (int i = 0; i < 1000 && Data()->SavePending(c.slot); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      rt->RunFrames(1);
    }
    ASSERT_FALSE(Data()->SavePending(c.slot));
    ASSERT_TRUE(Data()->GetSaveInfo(c.slot));
    EXPECT_EQ(Data()->GetSaveInfo(c.slot)->ShowText, kLine2);
    EXPECT_TRUE(CellText(c.slot).ends_with(std::string(kLine2) + "\n")) << CellText(c.slot);
    avg::UISample* notice = static_cast<avg::UISample*>(fsm->GetUIForm("uisample"));
    if (notice) notice->OnMaskClick();
    ui->CloseUIForm<avg::UISaveLoad>();
    rt->RunFrames(5);
  }
  EXPECT_EQ(log->Count("is a folder; it is kept"), 2) << "each folder is named once";
}

}  // namespace
}  // namespace saveloadtest
