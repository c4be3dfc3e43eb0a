// The save and load screens over the packed sample: which cells they show,
// what a cell says, the overwrite question, the no-data dialog, the chapter
// keys and the form's pool and icon lookup across showings.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/src/saveload/SaveLoadFixture.h"

namespace saveloadtest {
namespace {

using avg::ENUM_PROCESSTYPE;

TEST_F(SaveLoadTest, TheSaveScreenListsAllHundredSlotsNumberedOneToAHundred) {
  ASSERT_TRUE(Open(0));
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->TotalCount(), 100);
  EXPECT_EQ(Form()->ViewType(), 0);
  EXPECT_TRUE(Form()->m_SaveTextTransf->ActiveSelf());
  EXPECT_FALSE(Form()->m_LoadTextTransf->ActiveSelf());
  EXPECT_TRUE(Form()->m_ScrollBar->ActiveSelf());
  const std::vector<int> shown = List()->ShownIndices();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0);
  EXPECT_LT(shown.size(), 10u) << "only the cells in view exist";
  EXPECT_EQ(CellText(0), "Save1\nNo data") << "an empty slot: label, number, then the empty-slot text";
  EXPECT_TRUE(Cell(0)->Data()->isEmpty);
  EXPECT_EQ(Cell(0)->DataType, 0);
  // The list's far end: the last cell is slot 100.
  List()->SetVerticalNormalizedPosition(0);
  rt->RunFrames(2);
  ASSERT_NE(Cell(99), nullptr);
  EXPECT_EQ(CellText(99), "Save100\nNo data");
  EXPECT_EQ(Cell(99)->GetDataIndex(), 99);
  EXPECT_EQ(log->Count("[UISaveLoad] The template has no"), 0);
  EXPECT_EQ(log->Count("[SaveLoadItem] The cell template has no"), 0);
}

TEST_F(SaveLoadTest, AFilledSaveCellShowsNumberDateChapterAndLine) {
  const std::string date = PutSummary(2, "1", "The tide is out.");
  ASSERT_FALSE(date.empty());
  ASSERT_TRUE(Open(0));
  EXPECT_EQ(Cell(2)->Data()->ContentStr, "Save3\t\t\t" + date + "\nChapter 1 The Last Ferry\nThe tide is out.\n");
  EXPECT_EQ(CellText(2), "Save3      " + date + "\nChapter 1 The Last Ferry\nThe tide is out.\n")
      << "the font has no tab: each shows as two spaces";
  EXPECT_FALSE(Cell(2)->Data()->isEmpty);
  EXPECT_EQ(Cell(2)->Data()->IconName, "1");
  EXPECT_EQ(Cell(2)->Data()->BGName, "write_bg");
  EXPECT_NE(Cell(2)->m_Icon->GetSprite(), nullptr) << "the chapter's icon from the form's icon group";
  EXPECT_EQ(Cell(0)->Data()->IconName, "new");
  EXPECT_NE(Cell(0)->m_Icon->GetSprite(), nullptr) << "an empty slot shows chapter 0's icon";
  EXPECT_NE(Cell(0)->m_Icon->GetSprite(), Cell(2)->m_Icon->GetSprite());
}

TEST_F(SaveLoadTest, TheLoadScreenListsOnlyTheFilledSlotsInSlotOrder) {
  PutSummary(9, "2", "Ten.");
  PutSummary(2, "1", "Three.");
  ToProcess(ENUM_PROCESSTYPE::HomeWorld);
  ASSERT_TRUE(Open(1));
  EXPECT_EQ(List()->TotalCount(), 2);
  EXPECT_EQ(List()->ShownIndices(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Saves()->GetLoadConvertDic(), (std::map<int, int>{{0, 2}, {1, 9}}));
  EXPECT_TRUE(CellText(0).starts_with("Save3  ")) << CellText(0);
  EXPECT_TRUE(CellText(1).starts_with("Save10  ")) << CellText(1);
  EXPECT_EQ(Cell(0)->DataType, 1);
  EXPECT_EQ(Cell(1)->GetDataIndex(), 9);
  EXPECT_TRUE(Form()->m_LoadTextTransf->ActiveSelf());
  EXPECT_FALSE(Form()->m_SaveTextTransf->ActiveSelf());
  EXPECT_FALSE(DialogShown());
  EXPECT_EQ(Form()->GetFormShowMode(), avg::UIFormShowMode::HideOther) << "at the title the title hides under it";
}

TEST_F(SaveLoadTest, AnEmptyLoadScreenShowsNoCellsAndTheNoDataDialog) {
  struct Case {
    const char* what;
    bool answer;
    bool screenStays;
  };
  for (const Case& c : {Case{"cancel keeps the empty screen", false, true}, Case{"yes closes it", true, false}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(1));
    ASSERT_TRUE(RunUntil([&] { return DialogShown(); }));
    EXPECT_EQ(DialogText(), "There are no saves to load yet.\nClose the load screen?")
        << "no slot was chosen: the dialog says there is nothing to load";
    EXPECT_EQ(List()->TotalCount(), 0);
    EXPECT_TRUE(List()->ShownIndices().empty());
    EXPECT_FALSE(Form()->m_ScrollBar->ActiveSelf());
    Answer(c.answer);
    rt->RunFrames(1);
    EXPECT_EQ(Form()->isActive(), c.screenStays);
    EXPECT_NE(Form(), nullptr) << "the dialog only closes the screen; it stays cached";
    if (c.screenStays) ui->CloseUIForm<avg::UISaveLoad>();
  }
  // Opened again after the dialog closed it: the cells show their icons.
  PutSummary(0, "2", "Back again.");
  ASSERT_TRUE(Open(1));
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_NE(Cell(0)->m_Icon->GetSprite(), nullptr);
  ui->CloseUIForm<avg::UISaveLoad>();
  ASSERT_TRUE(Open(0));
  EXPECT_NE(Cell(0)->m_Icon->GetSprite(), nullptr);
}

// The chapter key is the id in decimal, except 99, whose key is "099"; a
// summary whose script names no chapter shows neither name nor icon (not
// the empty slot's) and says so once.
TEST_F(SaveLoadTest, ChapterKeysAndTheFallbackForAnUnknownChapter) {
  const auto& dic = Saves()->ChapterDic();
  EXPECT_TRUE(dic.contains("099"));
  EXPECT_FALSE(dic.contains("99"));
  EXPECT_TRUE(dic.contains("0"));
  struct Case {
    const char* chapter;
    const char* name;
    const char* icon;
    int warnings;
  };
  const Case cases[] = {
      {"099", "Epilogue", "99", 0},
      {"2", "Chapter 2 The Far Shore", "2", 0},
      {"99", "", "", 1},
      {"prologue", "", "", 1},
      {"prologue", "", "", 0},  // said once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    const int before = log->Count("[SaveLoadSystem] No chapter");
    const std::string date = PutSummary(4, c.chapter, "A line.");
    const avg::SaveLoadItemData item = Saves()->GetSaveItemData(4);
    EXPECT_EQ(item.ContentStr, "Save5\t\t\t" + date + "\n" + c.name + "\nA line.\n");
    EXPECT_EQ(item.IconName, c.icon);
    EXPECT_EQ(log->Count("[SaveLoadSystem] No chapter") - before, c.warnings);
  }
}

// A save is known by its story script's name; every script of the sample
// has its chapter row, so each save's cell has a chapter name and a picture
// of its own (not the free slot's).
TEST_F(SaveLoadTest, EveryStoryScriptOfTheSampleHasAChapterNameAndIcon) {
  ASSERT_TRUE(Open(0));
  const std::string suffix = ".lua.bytes";
  std::vector<std::string> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(AVG_CONTENT_DIR "/loose/Lua/AVG/Story")) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(suffix)) continue;
    // The story's scripts are named by their chapter number; the older
    // driver's scenes (named by word) are not saved into these slots.
    const std::string script = name.substr(0, name.size() - suffix.size());
    if (std::all_of(script.begin(), script.end(), [](unsigned char c) { return std::isdigit(c); }))
      scripts.push_back(script);
  }
  ASSERT_FALSE(scripts.empty());
  const auto freeSlot = Form()->GetImgSpriteByName("new");
  ASSERT_NE(freeSlot, nullptr);
  std::set<const engine::Sprite*> pictures;
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    const auto it = Saves()->ChapterDic().find(script);
    ASSERT_NE(it, Saves()->ChapterDic().end()) << "the save-info table has no row for the script";
    EXPECT_FALSE(it->second.ItemName.empty());
    const auto picture = Form()->GetImgSpriteByName(it->second.ItemIconId);
    EXPECT_NE(picture, nullptr) << "icon key " << it->second.ItemIconId;
    EXPECT_NE(picture, freeSlot);
    pictures.insert(picture.get());
    PutSummary(5, script, "A line.");
    const avg::SaveLoadItemData item = Saves()->GetSaveItemData(5);
    EXPECT_NE(item.ContentStr.find("\n" + it->second.ItemName + "\n"), std::string::npos) << item.ContentStr;
  }
  EXPECT_EQ(pictures.size(), scripts.size()) << "each chapter has its own picture";
  EXPECT_EQ(log->Count("[SaveLoadSystem] No chapter"), 0);
}

// Each cell keeps the list entry it was given and the record it shows; a
// load entry with no slot behind it leaves the record as it was.
TEST_F(SaveLoadTest, ACellsModelIsItsListEntryAndItsRecord) {
  PutSummary(3, "1", "Three.");
  PutSummary(8, "2", "Eight.");
  ToProcess(ENUM_PROCESSTYPE::HomeWorld);
  ASSERT_TRUE(Open(1));
  for (int entry : {0, 1}) {
    SCOPED_TRACE(entry);
    ASSERT_NE(Cell(entry), nullptr);
    const avg::SaveLoadSingleItemModel& model = Cell(entry)->Model();
    EXPECT_EQ(model.Index, entry);
    EXPECT_EQ(Cell(entry)->ItemIndex(), entry);
    ASSERT_TRUE(model.ItemData);
    EXPECT_EQ(model.ItemData->Index, entry == 0 ? 3 : 8) << "the slot behind the entry";
    EXPECT_EQ(model.ItemData->DataType, 1);
  }
  avg::SaveLoadItem* cell = Cell(1);
  cell->ScrollCellIndex(7);  // no eighth save
  EXPECT_EQ(cell->Model().Index, 7);
  ASSERT_TRUE(cell->Model().ItemData);
  EXPECT_EQ(cell->Model().ItemData->Index, 8) << "the cell keeps what it showed";
}

// The cells' pool is set up while the form shows and goes when it hides;
// without a template nothing is set up.
TEST_F(SaveLoadTest, TheCellPoolLivesWhileTheFormShows) {
  avg::SaveLoadItemPoolSystem* cells = Systems()->SaveLoadItemPoolSystem();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(avg::GameRegistry::Get<avg::SaveLoadItemPoolSystem>(), cells);
  EXPECT_FALSE(cells->IsReady());
  ASSERT_TRUE(Open(0));
  EXPECT_TRUE(cells->IsReady());
  for (int index : List()->ShownIndices()) {
    engine::GameObject* shown = List()->CellAt(index);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->LocalScale().x, 1.0f) << "cells come at unit scale";
  }
  ui->CloseUIForm<avg::UISaveLoad>();
  EXPECT_FALSE(cells->IsReady());
  EXPECT_FALSE(cells->InitPool(nullptr));
  EXPECT_FALSE(cells->IsReady());
  EXPECT_EQ(log->Count("[SaveLoadItemPoolSystem] No cell template"), 1);
}

TEST_F(SaveLoadTest, OverwritingAFilledSlotAsksFirstAndCancelKeepsTheOldSave) {
  PutSummary(2, "1", "The old line.");
  ASSERT_TRUE(Open(0));
  ASSERT_NE(Cell(2), nullptr);
  const std::string before = CellText(2);
  Saves()->OnSaveClick(Cell(2)->Data(), 2, nullptr);
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }));
  EXPECT_EQ(DialogText(), "Overwrite this save?");
  Answer(false);
  rt->RunFrames(1);
  EXPECT_EQ(CellText(2), before);
  ASSERT_TRUE(Data()->GetSaveInfo(2));
  EXPECT_EQ(Data()->GetSaveInfo(2)->ShowText, "The old line.");
}

// Nothing recorded yet: the save is refused, nothing is written and the
// cell keeps what it showed.
TEST_F(SaveLoadTest, ASaveWithoutARecordedLineIsRefusedAndTheCellKeepsItsText) {
  ASSERT_TRUE(Open(0));
  EXPECT_FALSE(Saves()->CanSave());
  const std::string before = CellText(3);
  int refreshed = 0;
  Saves()->OnSaveClick(Cell(3)->Data(), 3, [&](const avg::SaveLoadItemData&) { ++refreshed; });
  EXPECT_FALSE(DialogShown()) << "an empty slot asks nothing";
  EXPECT_EQ(refreshed, 0);
  EXPECT_EQ(CellText(3), before);
  EXPECT_FALSE(Data()->GetSaveInfo(3));
  EXPECT_FALSE(std::filesystem::exists(persistent + "/bytefiles/android/3.bytes"));
  EXPECT_FALSE(Cell(3)->m_BtnClick->Interactable()) << "the save cells show that saving is not possible";
}

TEST_F(SaveLoadTest, ALoadClickOutsideTheTitleAndTheStoryDoesNothing) {
  PutSummary(1, "1", "A line.");
  ASSERT_TRUE(Open(1));
  ASSERT_NE(Cell(0), nullptr);
  const int before = Process()->CurrentProcessType();
  ASSERT_NE(before, static_cast<int>(ENUM_PROCESSTYPE::HomeWorld));
  ASSERT_NE(before, static_cast<int>(ENUM_PROCESSTYPE::DramaWorld));
  Cell(0)->OnBtnClick();
  rt->RunFrames(1);
  EXPECT_TRUE(FormShown()) << "the form stays";
  EXPECT_EQ(Process()->CurrentProcessType(), before);
}

// Hidden, the form gives its cells back and its pool goes; shown again it
// sets the pool up anew, and the list's cells come from it.
TEST_F(SaveLoadTest, HidingRemovesThePoolAndTheIconLookup) {
  ASSERT_TRUE(Open(0));
  avg::ObjectPoolComponent* pools = avg::GameEntry::ObjectPool();
  EXPECT_TRUE(pools->IsRegistered(avg::ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_TRUE(static_cast<bool>(Saves()->ConvertIconFunc));
  ui->CloseUIForm<avg::UISaveLoad>();
  EXPECT_FALSE(pools->IsRegistered(avg::ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_FALSE(static_cast<bool>(Saves()->ConvertIconFunc));
  EXPECT_TRUE(List()->ShownIndices().empty());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Open(round % 2));
    ui->CloseUIForm<avg::UISaveLoad>();
  }
  rt->RunFrames(1);
  engine::GameObject* poolNode = pools->Owner().Parent()->Find("GameObjectPool/SaveLoadItemPool");
  ASSERT_NE(poolNode, nullptr);
  EXPECT_EQ(poolNode->ChildCount(), 0) << "no parked cell outlives its pool";
}

TEST_F(SaveLoadTest, TheBackButtonUnloadsTheForm) {
  ASSERT_TRUE(Open(0));
  rt->RunFrames(1);  // the sound companions hook their buttons when they start
  Form()->BtnReturn->Press();
  rt->RunFrames(1);
  EXPECT_EQ(Form(), nullptr);
  EXPECT_FALSE(avg::GameEntry::ObjectPool()->IsRegistered(avg::ENUM_POOLTYPE::SaveLoadItem));
}

}  // namespace
}  // namespace saveloadtest

namespace saveloadtest {
namespace {

// Offered always: without saves it opens the empty load screen with its
// dialog, over the title, which hides under it.
TEST_F(SaveLoadTest, TheTitlesContinueButtonOpensTheLoadScreen) {
  ToProcess(avg::ENUM_PROCESSTYPE::HomeWorld);
  ASSERT_TRUE(RunUntil([&] {
    avg::BaseUIForm* title = fsm->GetUIForm("uimain");
    return title && title->isActive() && fsm->IsPause();
  }, 300));
  rt->RunFrames(1);  // the sound companions hook their buttons when they start
  avg::BaseUIForm* title = fsm->GetUIForm("uimain");
  engine::GameObject* button = title->transform()->Find("BtnList/BtnContinue");
  ASSERT_NE(button, nullptr);
  button->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(RunUntil([&] { return FormShown() && fsm->IsPause(); }, 300));
  EXPECT_EQ(Form()->ViewType(), 1);
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }));
  EXPECT_FALSE(title->isActive()) << "the title hides under the load screen";
  Answer(true);
  rt->RunFrames(1);
  EXPECT_TRUE(title->isActive()) << "and comes back when it closes";
  EXPECT_EQ(log->Count("not available yet"), 0);
}

}  // namespace
}  // namespace saveloadtest
