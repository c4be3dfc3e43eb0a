// The older scene's save panel and back-log, built from the sample's own
// scene "Game": entry k is slot k-1 both ways, the new-save look, the
// question before an overwrite, the selection pulse, the fade before a load
// and the refusal of a damaged save; the back-log's entries for lines,
// choices and jumps back, built only once each, and the jump back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/canvas/Image.h"
#include "engine/canvas/Template.h"
#include "engine/canvas/Text.h"
#include "src/frame/MainScene.h"
#include "src/story/older/BackLogManager.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/older/SaveLoadUIManager.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

namespace fs = std::filesystem;
using avg::LoadAndSave;

// Loads the sample scene "Game" and finds the save panel and the back-log under AVGStageRoot, so
// the tests work on the scene's own objects. A test opens a list with Show, picks an entry with
// Tap, answers with SaveConfirm and leaves with Close, then reads the outcome from texts, active
// flags and slot files. The reload hook is replaced by a counter: a load is seen as one more
// reload while the stage and the panel stay alive to be examined.
class OlderScene : public OlderTest {
 protected:
  std::vector<engine::GameObject*> roots;
  avg::SaveLoadUIManager* panel = nullptr;
  avg::BackLogManager* backLog = nullptr;
  int reloads = 0;
  std::function<bool()> saveReload;

  void SetUp() override {
    OlderTest::SetUp();
    // A fatal assertion in the base's SetUp returns from that function only, so this check keeps
    // the steps below from running on a half-built fixture.
    if (HasFatalFailure()) return;
    avg::RegisterGameScenes(*rt);
    // The hook is shared by the whole test program. The old one is kept and put back in TearDown,
    // because the lambda below holds this fixture and must not outlive it.
    saveReload = LoadAndSave::ReloadScene();
    LoadAndSave::ReloadScene() = [this] {
      ++reloads;
      return true;
    };
    host.scripts["AVG/Story/testStory"] = [this] { Queue("wait", true); };
    std::ifstream in(fs::path(AVG_CONTENT_DIR) / "loose/Scenes/Game.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    WritePacked("Scenes/Game.scene.json", text.str());
    rt->LoadScene("Game");
    engine::GameObject* root = rt->ActiveScene().FindRoot("AVGStageRoot");
    ASSERT_NE(root, nullptr);
    roots = {root};
    Frames(2);
    stage = avg::AVGStage::instance;
    ASSERT_NE(stage, nullptr);
    panel = roots[0]->GetComponentInChildren<avg::SaveLoadUIManager>(true);
    backLog = roots[0]->GetComponentInChildren<avg::BackLogManager>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(backLog, nullptr);
  }
  void TearDown() override {
    LoadAndSave::ReloadScene() = saveReload;
    OlderTest::TearDown();
  }

  // k counts from 1, as the objects' names do. Null means that the list or the entry is missing,
  // which the tests use to prove that no such entry was built.
  engine::GameObject* Entry(const char* parents, int k) const {
    engine::GameObject* p = panel->Owner().FindDeep(parents);
    return p ? p->FindDeep("Entry" + std::to_string(k)) : nullptr;
  }
  static std::string TextOf(engine::GameObject* root, const char* name) {
    engine::GameObject* o = root ? root->FindDeep(name) : nullptr;
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  std::string Question() const { return TextOf(&panel->Owner(), "Savetext"); }
  // Calls the panel directly, without a pointer event. The entry must exist, since it is
  // dereferenced unchecked.
  void Tap(engine::GameObject* entry) { panel->Choose(entry->GetComponent<avg::SaveAndLoadDataUI>()); }
  // Reads the object's own flag, so a hidden parent makes no difference. A missing object counts
  // as not shown.
  static bool Shown(engine::GameObject* root, const char* name) {
    engine::GameObject* o = root ? root->FindDeep(name) : nullptr;
    return o && o->ActiveSelf();
  }
};

TEST_F(OlderScene, EntryKOfTheSavePanelIsSlotKMinusOneAndTheOthersShowTheNewSaveLook) {
  // Set before the saves, because entry 7's name line further down is made from these two values:
  // "Zub" and chapter 2.
  engine::PlayerPrefs::SetString("player_string", "Zub");
  engine::PlayerPrefs::SetString("chapter_string", "2");
  for (int slot : {0, 1, 6}) ASSERT_TRUE(LoadAndSave::Save(slot));
  panel->Show(avg::SaveLoad::Save);
  int filled = 0, empty = 0;
  for (int k = 1; k <= 50; ++k) {
    engine::GameObject* e = Entry("Saveparents", k);
    ASSERT_NE(e, nullptr) << k;
    auto* ui = e->GetComponent<avg::SaveAndLoadDataUI>();
    EXPECT_EQ(ui->Saveid, k - 1);
    // Slots 0, 1 and 6 were saved, which are entries 1, 2 and 7. The data flag and the two looks
    // have to agree for each entry.
    const bool has = k == 1 || k == 2 || k == 7;
    EXPECT_EQ(ui->HaveSaveData, has) << k;
    EXPECT_EQ(Shown(e, "SaveDataText"), has) << k;
    EXPECT_EQ(Shown(e, "NewSaveText"), !has) << k;
    (has ? filled : empty)++;
  }
  EXPECT_EQ(filled, 3);
  EXPECT_EQ(empty, 47);
  EXPECT_EQ(Entry("Saveparents", 51), nullptr);
  engine::GameObject* seven = Entry("Saveparents", 7);
  EXPECT_EQ(TextOf(seven, "SaveID"), "Save Data 7");
  EXPECT_EQ(TextOf(seven, "Name"), "Zub  第2章节");
  EXPECT_EQ(TextOf(seven, "NewSaveText"), "新建存档");

  // The last entry writes the last slot the list finds again.
  Tap(Entry("Saveparents", 50));
  // Entry 50 stands for slot 49, so a file for slot 50 would mean that the entry number itself was
  // used as the slot.
  panel->SaveConfirm();
  EXPECT_TRUE(fs::exists(LoadAndSave::SlotPath(49)));
  EXPECT_FALSE(fs::exists(LoadAndSave::SlotPath(50)));
  EXPECT_EQ(LoadAndSave::GetAllInfo().back().solt, 49);
  panel->Show(avg::SaveLoad::Load);
  EXPECT_NE(Entry("Loadparents", 50), nullptr) << "found again under its entry";
  EXPECT_NE(Entry("Loadparents", 1), nullptr) << "slot 0 is shown";
}

TEST_F(OlderScene, OverwritingAsksFirstAndASaveFillsItsEntry) {
  ASSERT_TRUE(LoadAndSave::Save(1));
  panel->Show(avg::SaveLoad::Save);
  // Entry 2 is slot 1, which is already saved, so the question is the one about overwriting.
  Tap(Entry("Saveparents", 2));
  EXPECT_EQ(Question(), "确认要覆盖资料吗？");
  EXPECT_TRUE(Shown(&panel->Owner(), "SaveConfirmationbox"));
  EXPECT_TRUE(Shown(&panel->Owner(), "ConfirmaOne"));
  EXPECT_FALSE(Shown(&panel->Owner(), "ConfirmaTwo"));
  panel->SaveConfirm();
  EXPECT_EQ(Question(), "已保存。");
  EXPECT_TRUE(Shown(&panel->Owner(), "ConfirmaTwo"));
  panel->Close();
  EXPECT_FALSE(Shown(&panel->Owner(), "SaveConfirmationbox"));

  // Slot 2 is still empty, so the plain question is asked. The entry fetched here has to change to
  // its filled look without another Show.
  engine::GameObject* three = Entry("Saveparents", 3);
  Tap(three);
  EXPECT_EQ(Question(), "确认要保存资料吗？");
  panel->SaveConfirm();
  EXPECT_EQ(Question(), "已保存。");
  EXPECT_TRUE(Shown(three, "SaveDataText"));
  EXPECT_TRUE(fs::exists(LoadAndSave::SlotPath(2)));
}

TEST_F(OlderScene, ASaveThatCannotBeWrittenSaysSoInTheBox) {
  // A folder standing where slot 3's file belongs makes the write fail on any platform.
  fs::create_directories(LoadAndSave::SlotPath(3));
  panel->Show(avg::SaveLoad::Save);
  Tap(Entry("Saveparents", 4));
  panel->SaveConfirm();
  EXPECT_NE(Question().find("保存失败"), std::string::npos) << Question();
  EXPECT_FALSE(Entry("Saveparents", 4)->GetComponent<avg::SaveAndLoadDataUI>()->HaveSaveData);
}

TEST_F(OlderScene, TheSelectedEntrysFramePulsesUntilAnotherIsSelected) {
  panel->Show(avg::SaveLoad::Save);
  engine::GameObject* one = Entry("Saveparents", 1);
  engine::GameObject* two = Entry("Saveparents", 2);
  Tap(one);
  // The frame belongs to entry 1 and is held across the second Tap, to see that choosing entry 2
  // hides it.
  auto* frame = one->FindDeep("SelectUI")->GetComponent<engine::Image>();
  EXPECT_TRUE(frame->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(frame->GetColor().a, 1.0f);
  Frames(21);  // 0.7 s at 30 frames a second
  EXPECT_LT(frame->GetColor().a, 0.1f);
  // 42 frames are 1.4 s, one whole pulse: alpha went from 1 to nearly 0 in the first half and is
  // back near 1 now.
  Frames(21);
  EXPECT_GT(frame->GetColor().a, 0.9f);
  Frames(10);
  EXPECT_LT(frame->GetColor().a, 0.9f) << "and on again";
  EXPECT_EQ(panel->CurrentData, one->GetComponent<avg::SaveAndLoadDataUI>());
  Tap(two);
  EXPECT_FALSE(frame->Owner().ActiveSelf());
  EXPECT_EQ(panel->CurrentData, two->GetComponent<avg::SaveAndLoadDataUI>());
}

TEST_F(OlderScene, ALoadAsksFadesToBlackForTwoSecondsAndThenRestoresTheSlot) {
  // Slots 2 and 9 leave gaps on purpose: the load list names its entries by slot, 3 and 10, and
  // not by their place in the list.
  ASSERT_TRUE(LoadAndSave::Save(2));
  ASSERT_TRUE(LoadAndSave::Save(9));
  panel->Show(avg::SaveLoad::Load);
  EXPECT_EQ(Entry("Loadparents", 1), nullptr) << "only the saves found";
  ASSERT_NE(Entry("Loadparents", 10), nullptr);
  Tap(Entry("Loadparents", 3));
  EXPECT_EQ(Question(), "确认要载入此保存资料吗？");
  panel->SaveConfirm();
  EXPECT_EQ(Question(), "已载入。");
  panel->Close();
  auto* mask = panel->Owner().FindDeep("mask")->GetComponent<engine::Image>();
  EXPECT_TRUE(mask->Owner().ActiveSelf());
  // 30 frames are 1 s, half of the fade. The 32 that follow bring it to 62, just past the 60
  // frames that two seconds take.
  Frames(30);
  EXPECT_EQ(reloads, 0) << "not before the screen is black";
  EXPECT_GT(mask->GetColor().a, 0.3f);
  Frames(32);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(LoadAndSave::LoadedSlot(), 2);
}

TEST_F(OlderScene, ADamagedSaveIsRefusedInTheBoxWithoutTheFade) {
  fs::create_directories(fs::path(LoadAndSave::SlotPath(4)).parent_path());
  // The leading line feed is an empty header. The file is well formed, but its trace names a
  // script that does not exist, and that name is looked for in the message.
  std::ofstream(LoadAndSave::SlotPath(4)) << "\nCallFile:ghost::0\n";
  panel->Show(avg::SaveLoad::Load);
  // The damaged slot still has its entry, so the refusal comes at the confirmation and not when
  // the list is built.
  Tap(Entry("Loadparents", 5));
  panel->SaveConfirm();
  EXPECT_NE(Question().find("ghost"), std::string::npos) << Question();
  panel->Close();
  EXPECT_FALSE(panel->Owner().FindDeep("mask")->ActiveSelf());
  // Longer than the 62 frames in which a good load reloads, so a late reload would be counted too.
  Frames(70);
  EXPECT_EQ(reloads, 0);
  EXPECT_FALSE(LoadAndSave::NeedRecover());
}

TEST_F(OlderScene, TheBackLogShowsLinesAndChoicesOnceEachAndAJumpBackAfterIt) {
  LoadAndSave::SaveDialogRecord("Zub", "The lantern is lit.");
  LoadAndSave::SaveDialogRecord("", "The ferry waits.");
  LoadAndSave::AddSelectionsRecord({"Walk", "Hurry", "Stay"});
  // The choices and the chosen index are stored by two calls but make one entry, hence three
  // entries from these four calls.
  LoadAndSave::AddChosenRecord(1);
  backLog->Show();
  backLog->Init();  // nothing new
  engine::GameObject* parents = backLog->Owner().FindDeep("parents");
  ASSERT_NE(parents, nullptr);
  ASSERT_EQ(parents->ChildCount(), 3u);
  EXPECT_EQ(TextOf(parents->Child(0), "Name"), "Zub");
  EXPECT_EQ(TextOf(parents->Child(0), "content"), "The lantern is lit.");
  auto* line = parents->Child(1)->GetComponent<avg::BackLogUI>();
  // The id is the record's index from 0, and SceneBack below jumps to that same index.
  EXPECT_EQ(line->DoalogID, 1);
  EXPECT_EQ(line->dialogRecordType, avg::DialogRecordType::Dialogue);
  engine::GameObject* answers = parents->Child(2)->FindDeep("Answers");
  ASSERT_NE(answers, nullptr);
  ASSERT_EQ(answers->ChildCount(), 3u);
  // The first child of each answer is its mark, active only on the chosen answer, index 1.
  for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(answers->Child(j)->Child(0)->ActiveSelf(), j == 1) << j;
  EXPECT_EQ(parents->Child(2)->GetComponent<avg::BackLogUI>()->Selections, 1);

  line->SceneBack();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(LoadAndSave::LoadedRecord(), 1);
  // The jump added a "Playback" record at index 3. The counting hook left the back-log alive, so
  // it has to append that one entry and keep the three it has.
  backLog->Renovate();
  ASSERT_EQ(parents->ChildCount(), 4u);
  EXPECT_EQ(parents->Child(3)->GetComponent<avg::BackLogUI>(), backLog->backLogUIs[3].Get());
  EXPECT_EQ(LoadAndSave::GetDialogRecords()[3].ToString(), "Playback");
}

}  // namespace
}  // namespace oldertest
